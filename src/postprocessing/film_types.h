// The film-type file: named film looks, each 25 values, that the
// post-processing pipeline's film-type stage applies before or after the
// operator stack. The file ships in the program folder's "settings/".
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "pipeline/pipeline_services.h"

namespace kfpp {

// At most this many film types are taken from the file.
constexpr int kMaxFilmTypes = 512;

using FilmTypeRecord = std::array<float, kfpipeline::kFilmTypeValues>;

// The attribute names in record order.
extern const char* const kFilmTypeAttributes[kfpipeline::kFilmTypeValues];
// The record whose every stage leaves the image unchanged: what a missing
// or unreadable attribute reads as.
FilmTypeRecord NeutralFilmType();

struct SFilmTypeFile {
    // One combo row per taken entry in file order; a separator row has
    // separator set and no record.
    struct SRow {
        QString name;
        bool separator = false;
    };
    std::vector<SRow> rows;
    // One record per non-separator row, in order (the row's film-type code
    // is its index here).
    std::vector<FilmTypeRecord> types;
    bool opened = false;
};

// Reads a film-type file. Every `operator` element at any depth is an entry,
// taken when `visible` is exactly "1" and `version` is at most 200; a name
// that contains "Separator" makes a separator. Writes the log line
// "filmtypes: " with the taken names; a parse error gives one log line.
SFilmTypeFile ReadFilmTypeFile(const QString& path);

// Where the film-type file is: the program folder's "settings/" first, the
// working folder's "settings/" when the program folder has none.
QString FilmTypeFilePath(const QString& programFolder, const QString& workingFolder);

}  // namespace kfpp
