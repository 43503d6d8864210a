/*
 * Builds the XML description of one exchange in memory and writes it to disk in one go.
 * DescriptionText and WriteDescription share appendBody, so the returned text and the file have
 * the same layout. For a file the order is Open, the elements, Flush, Close; Close discards the
 * text without writing it.
 */
#include "plugins/common/lif.h"

#include "plugins/common/exchange.h"
#include "plugins/common/piutil.h"

namespace kfpi {

namespace {
constexpr const char* kLineEnd = "\r\n";
}

std::string EscapeXml(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    // Each input character is looked at once, so the "&" of an entity just appended is not escaped
    // again. Quotes pass unchanged, which suits element text but not attribute values.
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

const char* PluginKindText(int kind) { return kind == 0 ? "EXPORT" : kind == 1 ? "FILTER" : "UNKNOWN"; }

void CLifWriter::Begin() {
    text_ = "<?xml version=\"1.0\"?>";
    text_ += kLineEnd;
}

bool CLifWriter::Open(const std::string& path) {
    // Reusing a writer drops its earlier file and any text not flushed.
    Close();
    file_ = OpenForWriting(path);
    if (file_ < 0) {
        file_ = -1;
        return false;
    }
    Begin();
    return true;
}

void CLifWriter::OpenTag(const char* name, bool lineEnd) {
    if (!name) throw kError;
    text_ += '<';
    text_ += name;
    text_ += '>';
    if (lineEnd) text_ += kLineEnd;
}

void CLifWriter::CloseTag(const char* name) {
    if (!name) throw kError;
    text_ += "</";
    text_ += name;
    text_ += '>';
    text_ += kLineEnd;
}

void CLifWriter::Element(const char* name, const std::string& value) {
    // No line end here, as it would become part of the value.
    OpenTag(name, false);
    text_ += EscapeXml(value);
    CloseTag(name);
}

void CLifWriter::Element(const char* name, unsigned value) { Element(name, std::to_string(value)); }

bool CLifWriter::Flush() {
    // Empty text succeeds if a file is open. The text is kept after writing, so a second Flush
    // would write it again.
    if (file_ < 0 || text_.empty()) return file_ >= 0;
    return WriteExactly(file_, text_.data(), text_.size());
}

void CLifWriter::Close() {
    CloseFile(&file_);
    text_.clear();
}

std::string FilterImageName(bool pfm) { return std::string("Unknown.") + ExchangeExtension(pfm); }
std::string FilterResultName(bool pfm) { return std::string("Unknown_Processed.") + ExchangeExtension(pfm); }

namespace {
void appendBody(CLifWriter& w, int kind, const std::string& folder, bool pfm) {
    w.OpenTag("General", true);
    w.Element("SourceApplication", std::string("Photoshop"));
    w.Element("PluginType", std::string(PluginKindText(kind)));
    w.Element("ImageCount", 1u);
    w.Element("ImportPath", folder);
    w.Element("SourcePath", std::string("NA"));
    w.OpenTag("ImageList", true);
    w.Element("Image0000", FilterImageName(pfm));
    w.CloseTag("ImageList");
    w.Element("ExportPath", folder);
    w.Element("ExportImage", FilterResultName(pfm));
    w.CloseTag("General");
}
}  // namespace

std::string DescriptionText(int kind, const std::string& folder, bool pfm) {
    CLifWriter w;
    w.Begin();
    appendBody(w, kind, RemoveTrailingSlash(folder), pfm);
    return w.Text();
}

OSErr WriteDescription(int kind, bool pfm, std::string* descriptionPath) {
    std::string folder;
    if (!PrepareExchangeFolder(kFilterFolder, false, &folder)) return paramErr;
    const std::string path = JoinPath(folder, "Data.lif");
    // StartKeenframe puts the same limit on its argument, so a path accepted here is not refused
    // there for its length.
    if (path.size() >= kPathField) return paramErr;
    CLifWriter w;
    if (!w.Open(path)) return paramErr;
    appendBody(w, kind, folder, pfm);
    // A short write would leave a cut description that the program cannot
    // read: report it rather than start the program on it.
    const bool written = w.Flush();
    // Closed before the path is handed out, so the program never opens a file this writer still
    // holds.
    w.Close();
    if (!written) return paramErr;
    if (descriptionPath) *descriptionPath = path;
    return noErr;
}

}  // namespace kfpi
