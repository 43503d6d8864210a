#pragma once
// "Data.lif": the small XML text that tells Keenframe it runs as a filter,
// which image to open and where to write the processed one. Every line ends
// with CR LF; values are escaped ("&", "<", ">"), so a folder holding such
// characters still gives a well-formed file.

#include <string>

#include "plugins/common/host_api.h"

namespace kfpi {

// Collects the text and writes it in one piece.
class CLifWriter {
public:
    ~CLifWriter() { Close(); }
    bool Open(const std::string& path);
    void OpenTag(const char* name, bool lineEnd);
    void CloseTag(const char* name);
    void Element(const char* name, const std::string& value);
    void Element(const char* name, unsigned value);
    bool Flush();
    void Close();
    const std::string& Text() const { return text_; }
    // Starts a text without a file (for the text alone).
    void Begin();

private:
    int file_ = -1;
    std::string text_;
};

std::string EscapeXml(const std::string& value);
// "EXPORT", "FILTER" or "UNKNOWN".
const char* PluginKindText(int kind);
// The whole description for an exchange folder and image kind.
std::string DescriptionText(int kind, const std::string& folder, bool pfm);
// Writes folder/"Data.lif" into the filter's exchange folder (prepared
// without emptying). 0, or -50 on any failure.
OSErr WriteDescription(int kind, bool pfm, std::string* descriptionPath);

// "Unknown.<ext>" and "Unknown_Processed.<ext>".
std::string FilterImageName(bool pfm);
std::string FilterResultName(bool pfm);

}  // namespace kfpi
