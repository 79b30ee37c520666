#pragma once
// Pictures of windows compared pixel for pixel with pictures stored in
// tests/data (see StoredFiles.h for where a test leaves what it got). A
// picture is only the same from run to run on the same drawing conditions:
// the offscreen platform at 96 dots per inch and one device pixel per pixel,
// the Fusion style and the one font the pictures were taken with, which
// PictureConditions sets for as long as it lives.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QStyle>

#include <filesystem>
#include <sstream>
#include <string>

#include "StoredFiles.h"

namespace pellucor::testing_support {

class PictureConditions {
public:
    PictureConditions() : kept_(QApplication::font()) {
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    ~PictureConditions() { QApplication::setFont(kept_); }
    PictureConditions(const PictureConditions&) = delete;
    PictureConditions& operator=(const PictureConditions&) = delete;

    // Success when the platform draws as it did when the pictures were
    // taken; otherwise what differs (a picture would differ for that alone).
    static ::testing::AssertionResult Met() {
        std::ostringstream why;
        if (QGuiApplication::platformName() != "offscreen")
            why << " platform " << QGuiApplication::platformName().toStdString() << " (QT_QPA_PLATFORM=offscreen)";
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            if (s->logicalDotsPerInch() != 96) why << " " << s->logicalDotsPerInch() << " dots per inch";
            if (s->devicePixelRatio() != 1) why << " device pixel ratio " << s->devicePixelRatio();
        }
        if (QApplication::style()->name() != "fusion")
            why << " style " << QApplication::style()->name().toStdString();
        if (why.str().empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the pictures are stored as drawn on the offscreen platform at 96 dpi, "
                                                "one device pixel per pixel, in the Fusion style; here:"
                                             << why.str();
    }

private:
    QFont kept_;
};

// Where a test leaves the picture of the differences between a stored
// picture and the one it got: the pixels that differ red over a faded copy
// of the new picture.
inline std::string DiffPath(const std::string& relative) {
    return std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/diff/" + relative;
}

// Success when the picture stored under `relative` has the size of `shot`
// and every pixel the same. Otherwise `shot` is left as the actual file, with
// a picture of the differences when the sizes agree, and the message says
// how many pixels differ, within which rectangle, and where both pictures are.
inline ::testing::AssertionResult SameAsStoredPicture(const std::string& relative, const QImage& shot) {
    const QImage now = shot.convertToFormat(QImage::Format_ARGB32);
    QImage stored;
    const bool have = stored.load(QString::fromStdString(StoredPath(relative)));
    if (have) stored = stored.convertToFormat(QImage::Format_ARGB32);
    long differing = 0;
    QRect where;
    QImage diff;
    if (have && stored.size() == now.size()) {
        diff = now.copy();
        for (int y = 0; y < now.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(stored.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
            for (int x = 0; x < now.width(); ++x) {
                if (a[x] != b[x]) {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                    d[x] = qRgb(255, 0, 0);
                } else {
                    const int grey = 192 + qGray(b[x]) / 4;
                    d[x] = qRgb(grey, grey, grey);
                }
            }
        }
        if (differing == 0) {
            ForgetActual(relative);
            return ::testing::AssertionSuccess();
        }
    }
    const std::string actual = ActualPath(relative);
    std::filesystem::create_directories(std::filesystem::path(actual).parent_path());
    now.save(QString::fromStdString(actual), "PNG");
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!have) {
        failure << StoredPath(relative) << " is missing or no picture";
    } else if (stored.size() != now.size()) {
        failure << StoredPath(relative) << " is " << stored.width() << " x " << stored.height() << " pixels, the window "
                << now.width() << " x " << now.height();
    } else {
        const std::string diffFile = DiffPath(relative);
        std::filesystem::create_directories(std::filesystem::path(diffFile).parent_path());
        diff.save(QString::fromStdString(diffFile), "PNG");
        failure << differing << " pixels differ from " << StoredPath(relative) << ", within " << where.width() << " x "
                << where.height() << " at (" << where.x() << ", " << where.y() << "); the differences in red: "
                << diffFile;
    }
    return failure << "\nThe picture the test got is " << actual
                   << "; if the change is meant, tests/update_expected.sh takes it as the stored picture.";
}

}  // namespace pellucor::testing_support
