#pragma once
#include <FreeImage.h>
namespace kfdec {
enum class EReport { Note, MissingData, WrongPixels };
// What one message of the decoding libraries says about the picture being decoded.
EReport ClassifyDecoderMessage(FREE_IMAGE_FORMAT type, const char* message);
}
