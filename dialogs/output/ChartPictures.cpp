/*
 * Turns a chart into picture files or clipboard contents by a kind number from 1 to 4, and runs
 * the save question around it. Kinds 1 to 3 are left to the chart's own methods; kind 4 draws the
 * chart on a bitmap and encodes it here with libjpeg, and the clipboard decodes those bytes again
 * so that it shows the picture with its JPEG losses. A failed save travels as an exception up to
 * AskAndSavePlot, which turns it into a message box and leaves the stored format and folder alone.
 */
#include "dialogs/output/ChartPictures.h"

#include <QImage>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

#include "chart/ChartOutput.h"
#include "chart/ChartProcs.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/gfx/PictureFile.h"

namespace pellucor::output {

namespace {

// libjpeg reports errors through a callback that must not return: it jumps
// back here, and the error becomes an exception after libjpeg has cleaned up.
struct JpegError {
    // Must stay the first member: libjpeg knows only a pointer to this part, and OnJpegError casts
    // it back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

std::string EncodeJpeg(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c{};
    JpegError err{};
    c.err = jpeg_std_error(&err.mgr);
    // jpeg_std_error fills in the whole table, so this handler goes in after it; the default one
    // would end the process.
    err.mgr.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before jpeg_create_compress, because that call can already raise an error. Destroying c
    // is allowed even then: it was zeroed at its declaration, and libjpeg skips a structure that
    // has no memory manager yet.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        throw chart::PictureFileError(std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(image.width());
    c.image_height = static_cast<JDIMENSION>(image.height());
    c.input_components = 3;  // colour, 24 bits a pixel
    c.in_color_space = JCS_RGB;
    // Needs in_color_space from above and overwrites the coding settings, so quality, transform
    // and progression have to follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, kJpegQuality, TRUE);
    c.dct_method = JDCT_ISLOW;  // the most exact transform: best quality
    c.optimize_coding = TRUE;
    jpeg_simple_progression(&c);  // progressive coding (SOF2)
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are fetched one
        // by one because QImage pads them to 4 bytes: 101 pixels are 303 bytes, stored as 304. The
        // const_cast only suits libjpeg's signature; the row is read, not written.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The buffer and its size describe the finished picture only after jpeg_finish_compress.
    // libjpeg allocated the memory with malloc, so it is copied and then given back with free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// The picture a JPEG file shows, decoded by libjpeg (with smoothing of the
// upsampled colour planes), for the clipboard's bitmap.
QImage DecodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct d{};
    JpegError err{};
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    // Declared ahead of setjmp so that the jump does not pass over its construction.
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        throw chart::ChartException(std::string("JPEG decoding failed: ") + err.message);
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    // Reading the header sets defaults for these fields and jpeg_start_decompress acts on them, so
    // they are set in between. RGB output gives the 3 bytes a pixel that Format_RGB888 stores. The
    // output size used for the image is settled by the start call.
    d.out_color_space = JCS_RGB;
    d.do_fancy_upsampling = TRUE;
    d.do_block_smoothing = TRUE;
    jpeg_start_decompress(&d);
    image = QImage(static_cast<int>(d.output_width), static_cast<int>(d.output_height), QImage::Format_RGB888);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(d.output_scanline));
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return image;
}

void WriteOrRaise(const std::string& fileName, const std::string& bytes) {
    std::string error;
    if (!platform::WritePictureFile(fileName, bytes, error)) throw chart::PictureFileError(error);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::string ChartToJpeg(chart::TCustomChart& chart) {
    const chart::TRect r{0, 0, chart.Width, chart.Height};
    const auto bitmap = chart::ChartCreateBitmap(chart.Output(), chart::clWhite, r);
    return EncodeJpeg(bitmap->Image());
}

void CopyChartToClipboard(int kind, chart::TCustomChart& chart) {
    switch (kind) {
        case 1: chart.CopyToClipboardMetafile(true); break;
        case 2: chart.CopyToClipboardMetafile(false); break;
        case 3: chart.CopyToClipboardBitmap(); break;
        case 4: {
            const QImage shown = DecodeJpeg(ChartToJpeg(chart));
            if (!platform::Clipboard().SetFormats({{platform::kMimeBmp, platform::EncodeBmp(shown)},
                                                   {platform::kMimePng, platform::EncodePng(shown)}}))
                throw chart::ChartException("Cannot open clipboard");
            break;
        }
        default: break;
    }
}

bool SaveChartToFile(const std::string& fileName, int kind, chart::TCustomChart& chart) {
    switch (kind) {
        case 1: chart.SaveToMetafileEnh(fileName); return true;
        case 2: chart.SaveToMetafile(fileName); return true;
        case 3: chart.SaveToBitmapFile(fileName); return true;
        case 4: WriteOrRaise(fileName, ChartToJpeg(chart)); return true;
        default: return false;
    }
}

std::string PictureExtension(int kind) {
    switch (kind) {
        case 1: return ".emf";
        case 2: return ".wmf";
        case 3: return ".bmp";
        case 4: return ".jpg";
        default: return "";
    }
}

int PictureKindOfFile(const std::string& fileName) {
    const std::string name = FileNameOfPath(fileName);
    // The last dot counts, and only within the file name: "plot.v2.JPG" gives ".jpg" and kind 4,
    // "plot" gives 0.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    const std::string ext = Lower(name.substr(dot));
    if (ext == ".emf") return 1;
    if (ext == ".wmf") return 2;
    if (ext == ".bmp") return 3;
    if (ext == ".jpg" || ext == ".jpeg") return 4;
    return 0;
}

bool AskAndSavePlot(const std::string& proposed, chart::TCustomChart& chart) {
    ProgramState& s = State();
    std::string name = proposed;
    int kind = s.Options.SavePlotFormat;
    bool chosenInDialog = false;
    if (platform::ShowMessage("Save plot with this filename?", StoredPath(s.Folders.AppFolder, proposed),
                              platform::MsgButtons::YesNo) !=
        platform::MsgResult::Yes) {
        platform::FileDialogRequest req;
        req.title = "Save plot";
        req.initialDir = s.Folders.PicsFolder;
        req.fileName = proposed;
        req.filter = kSavePictureFilter;
        // Filter positions equal the kinds, with 5 for "All"; a stored value outside 1 to 5 falls
        // back to 1. A kind without an extension proposes "emf", and substr(1) takes the dot off
        // the others.
        req.filterIndex = kind >= 1 && kind <= 5 ? kind : 1;
        req.defaultSuffix = PictureExtension(kind).empty() ? "emf" : PictureExtension(kind).substr(1);
        const auto chosen = platform::services().fileDialogs->SaveFileWithFilter(req);
        if (!chosen) return false;
        name = chosen->path;
        // The kind is the one the chosen name says; a name without an
        // extension takes the kind of the filter it was chosen under. A name
        // of another kind, or none under "All", would be saved as nothing,
        // so it is refused instead.
        kind = PictureKindOfFile(name);
        const bool bare = FileNameOfPath(name).find('.') == std::string::npos;
        // "plot" chosen under filter 3 is saved as a bitmap; "plot.txt" has an extension of no
        // kind and stays at 0 whatever the filter.
        if (kind == 0 && bare && chosen->filterIndex >= 1 && chosen->filterIndex <= 4) kind = chosen->filterIndex;
        if (kind == 0) {
            platform::ShowMessage(
                "\"" + FileNameOfPath(name) +
                    (bare ? "\" has no extension, and \"All\" names no picture format: add .emf, .wmf, .bmp or "
                            ".jpg to the name, or choose one of the four formats."
                          : "\" is no picture file name: use .emf, .wmf, .bmp or .jpg."),
                "Plot not saved", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
            return false;
        }
        chosenInDialog = true;
    }
    // Only the Yes answer can arrive here without a usable kind, when SavePlotFormat is outside 1
    // to 4; after the dialog the kind is already one of the four.
    if (PictureExtension(kind).empty()) {
        platform::ShowMessage("Choose a picture format (.emf, .wmf, .bmp or .jpg) to save the plot.",
                              "Plot not saved", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    try {
        if (!SaveChartToFile(name, kind, chart)) return false;
    } catch (const std::exception& e) {
        platform::ShowMessage("The plot could not be saved as " + StoredPath(s.Folders.AppFolder, name) + ": " + e.what(),
                              "Plot not saved", platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    // The picture format and the pictures folder follow a saved plot only:
    // after a failed save the next proposal is where the last picture went.
    if (chosenInDialog) {
        s.Options.SavePlotFormat = kind;
        s.Folders.PicsFolder = WithTrailingBackslash(FolderOfPath(name));
    }
    return true;
}

// The colour is read before it is changed. With `keep` the panel is not whitened, but the
// destructor still sets the colour found here. The chart is held by reference and must outlive
// this object.
WhitePanel::WhitePanel(chart::TCustomChart& chart, bool keep) : chart_(chart), before_(chart.Color) {
    if (!keep) chart_.SetColor(chart::clWhite);
}

WhitePanel::~WhitePanel() { chart_.SetColor(before_); }

}  // namespace pellucor::output
