/*
 * Moves clipboard content between the program's byte strings and Qt's QMimeData, fetching the
 * clipboard anew on each call. Without a clipboard the writers return false and the readers an
 * empty string, which a reader's caller cannot tell from a missing format.
 */
#include "platform/qt/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace pellucor::platform::qt {

bool QtClipboard::SetFormats(const std::vector<ClipboardFormat>& formats) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    // One object carries all the formats, since each setMimeData replaces what was there; an empty
    // list therefore leaves nothing to paste.
    auto* mime = new QMimeData;
    for (const ClipboardFormat& f : formats) {
        const QByteArray bytes(f.data.data(), static_cast<qsizetype>(f.data.size()));
        mime->setData(QString::fromStdString(f.mimeType), bytes);
        if (f.mimeType == kMimePng) {
            const QImage img = QImage::fromData(bytes, "PNG");
            // Bytes that do not decode as PNG stay offered under their type, only without the
            // image.
            if (!img.isNull()) mime->setImageData(img);
        }
    }
    cb->setMimeData(mime);  // the clipboard owns it
    return true;
}

bool QtClipboard::SetText(const std::string& text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    cb->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

std::string QtClipboard::Text() const {
    const QClipboard* cb = QGuiApplication::clipboard();
    return cb ? cb->text().toStdString() : std::string();
}

std::string QtClipboard::Data(const std::string& mimeType) const {
    const QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* mime = cb ? cb->mimeData() : nullptr;
    if (!mime) return {};
    const QString type = QString::fromStdString(mimeType);
    // Stored bytes win over the image below, so a PNG from SetFormats comes back unchanged, not
    // encoded again.
    if (mime->hasFormat(type)) {
        const QByteArray bytes = mime->data(type);
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    if (mimeType == kMimePng && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A null image or a failed encoding ends in the empty result.
        if (!image.isNull() && image.save(&buffer, "PNG"))
            return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return {};
}

}  // namespace pellucor::platform::qt
