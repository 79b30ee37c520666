#pragma once
// Where each text of a drawing lies: the box of its cell from the position,
// the alignment and the rotation in force when it was written, measured as
// the device measures it. Read from a recording (recordState on: fonts and
// alignments are in it) or from a bitmap device that writes its texts down
// as it paints them with real fonts. For tests of texts that must keep apart.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gfx/PainterDevice.h"
#include "platform/gfx/RecordingDevice.h"

namespace pellucor::chart {

struct TextBox {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

inline std::ostream& operator<<(std::ostream& os, const TextBox& b) {
    return os << "\"" << b.text << "\" [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

// The box of a text of `width` by `height` (ascent above the baseline)
// written at (x, y) with `align` (TA_ flags) and `escapement` (tenths of a
// degree, counter-clockwise).
inline TextBox BoxOfText(const std::string& text, int x, int y, int align, int escapement, int width, int height,
                         int ascent) {
    using namespace platform;
    double u0 = 0, v0 = 0;
    if ((align & TA_CENTER) == TA_CENTER) u0 = -width / 2;
    else if (align & TA_RIGHT) u0 = -width;
    if ((align & TA_BASELINE) == TA_BASELINE) v0 = -ascent;
    else if (align & TA_BOTTOM) v0 = -height;
    const double a = escapement / 10.0 * 3.14159265358979323846 / 180.0;
    const double ux = std::cos(a), uy = -std::sin(a);  // along the text
    const double vx = std::sin(a), vy = std::cos(a);   // from its top down
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (double u : {u0, u0 + width})
        for (double v : {v0, v0 + height}) {
            const double px = x + u * ux + v * vx, py = y + u * uy + v * vy;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    return {text, static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)),
            static_cast<int>(std::lround(maxX)), static_cast<int>(std::lround(maxY))};
}

// The texts of a recording made with recordState on, in the device's fixed
// cell (half the font height a character, the font height high).
inline std::vector<TextBox> TextBoxes(const platform::RecordingDevice& d) {
    std::vector<TextBox> out;
    int align = platform::TA_LEFT | platform::TA_TOP;
    int height = 16, escapement = 0;
    for (const std::string& c : d.calls) {
        std::istringstream in(c);
        std::string op;
        in >> op;
        if (op == "SetTextAlign") {
            in >> align;
        } else if (op == "SelectFont") {
            // "SelectFont <name> <height> <escapement> <orientation>": the name may hold blanks.
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            if (words.size() >= 3) {
                const int h = std::stoi(words[words.size() - 3]);
                height = h == 0 ? 16 : std::abs(h);
                escapement = std::stoi(words[words.size() - 2]);
            }
        } else if (op == "TextOut") {
            int x = 0, y = 0;
            in >> x >> y;
            std::string text;
            std::getline(in, text);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            const int w = static_cast<int>(text.size()) * height / 2;
            out.push_back(BoxOfText(text, x, y, align, escapement, w, height, height * 4 / 5));
        }
    }
    return out;
}

// A bitmap drawn with real fonts that writes down the box of every text.
class TextBoxImage {
public:
    TextBoxImage(int width, int height)
        : image_(std::make_unique<QImage>(width, height, QImage::Format_RGB32)) {
        image_->fill(Qt::white);
        device_ = std::make_unique<Device>(image_.get(), boxes);
    }
    platform::DrawDevice* Device_() { return device_.get(); }
    QImage Image() {
        device_->Flush();
        return *image_;
    }
    std::vector<TextBox> boxes;

private:
    class Device final : public platform::PainterDevice {
    public:
        Device(QImage* image, std::vector<TextBox>& boxes) : PainterDevice(image, true), boxes_(boxes) {}
        void TextOut(int x, int y, const std::string& text) override {
            platform::Size e;
            if (!text.empty() && GetTextExtent(text, e))
                boxes_.push_back(BoxOfText(text, x, y, GetTextAlign(), CurrentFont().escapement, e.cx, e.cy,
                                           GetTextMetrics().ascent));
            PainterDevice::TextOut(x, y, text);
        }

    private:
        std::vector<TextBox>& boxes_;
    };
    std::unique_ptr<QImage> image_;
    std::unique_ptr<Device> device_;
};

}  // namespace pellucor::chart
