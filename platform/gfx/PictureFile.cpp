#include "platform/gfx/PictureFile.h"

#include "platform/WholeFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace pellucor::platform {

bool WritePictureFile(const std::string& fileName, const std::string& bytes, std::string& error) {
    // The same writer as every other file: a failed flush to the disk or a
    // failed close leaves the old picture in place and is reported.
    return ReplaceFileWhole(fileName, bytes, &error, true);
}

namespace {
std::string Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    // Room for an uncompressed picture at once, not grown line by line.
    bytes.reserve(static_cast<qsizetype>(image.width()) * image.height() * 3 + 1024);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return {};
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
}  // namespace

std::string EncodeBmp(const QImage& image) { return Encode(image.convertToFormat(QImage::Format_RGB32), "bmp"); }
std::string EncodePng(const QImage& image) { return Encode(image, "png"); }

}  // namespace pellucor::platform
