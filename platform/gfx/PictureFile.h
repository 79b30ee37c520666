#pragma once
// Picture files are written whole or not at all, as every other file
// (platform/WholeFile.h): a failed write, flush or close never leaves a
// truncated picture under the target's name, nor replaces the earlier one.
#include <string>

class QImage;

namespace pellucor::platform {

// False with a reason in error when the file cannot be created, written or
// put in place.
bool WritePictureFile(const std::string& fileName, const std::string& bytes, std::string& error);

// The picture in the bitmap file format (24 bits per pixel) or as PNG.
std::string EncodeBmp(const QImage& image);
std::string EncodePng(const QImage& image);

}  // namespace pellucor::platform
