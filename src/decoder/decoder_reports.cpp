// The decoding libraries tell of trouble in messages only: libjpeg gives the
// rest of a picture whose data ran out as grey and libpng leaves its rows
// unfilled, each with nothing but a warning. Their words, read here, decide
// whether the picture that came out is the file's.
#include "decoder/decoder_reports.h"

#include <cctype>
#include <string>

namespace kfdec {

namespace {

std::string lowered(const char* message) {
    std::string text(message);
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool mentions(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

// Reports that say the picture's data ran out (or broke off) before the
// picture did.
bool reportsMissingData(FREE_IMAGE_FORMAT type, const std::string& text) {
    if (type == FIF_JPEG)
        return mentions(text, "premature end") || mentions(text, "instead of rst") || mentions(text, "huffman") ||
               mentions(text, "corrupt jpeg data: bad");
    if (type == FIF_PNG)
        return mentions(text, "not enough image data") || mentions(text, "read error") || mentions(text, "too few") ||
               mentions(text, "unexpected end");
    return false;
}

}  // namespace

EReport ClassifyDecoderMessage(FREE_IMAGE_FORMAT type, const char* message) {
    if (!message) return EReport::Note;
    const std::string text = lowered(message);
    if (reportsMissingData(type, text)) return EReport::MissingData;
    return EReport::Note;
}

}  // namespace kfdec
