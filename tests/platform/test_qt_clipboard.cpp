// The desktop clipboard: a picture goes on in every format given, a PNG
// among them also as an image; texts as plain text.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/QtClipboard.h"
#include "platform_gfx/GuiTestEnvironment.h"

namespace pellucor::platform::qt {
namespace {

TEST(QtClipboard, MetafileAndPictureAreOfferedTogether) {
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "PNG"));
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.SetFormats({{kMimeEmf, std::string("\x01\x00\x00\x00 EMF", 8)},
                                      {kMimePng, std::string(png.constData(), static_cast<size_t>(png.size()))}}));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(kMimeEmf), QByteArray("\x01\x00\x00\x00 EMF", 8));
    ASSERT_TRUE(mime->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(7, 5));

    ASSERT_TRUE(clipboard.SetText("R(CR)"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "R(CR)");
}

// What another program copied is read back by format; a picture it offered
// only as an image comes back as PNG, so the document window can paste it.
TEST(QtClipboard, FormatsAreReadBackAndAnImageOnlyPictureAsPng) {
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.SetFormats({{kMimeWmf, std::string("WMF\0bytes", 9)}}));
    EXPECT_EQ(clipboard.Data(kMimeWmf), std::string("WMF\0bytes", 9));
    EXPECT_EQ(clipboard.Data(kMimeEmf), "");

    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(img);
    const std::string png = clipboard.Data(kMimePng);
    const QImage back = QImage::fromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(6, 4));
    EXPECT_EQ(back.pixel(5, 3), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace pellucor::platform::qt
