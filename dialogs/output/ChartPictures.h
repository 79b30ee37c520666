#pragma once
// Chart pictures of the result windows: the four picture kinds (1 enhanced
// metafile, 2 placeable metafile, 3 bitmap, 4 progressive JPEG) on the
// clipboard and in files, the kind belonging to a file name, and the save
// question every "Save Plot" command asks. A file is written whole or not at
// all; one that cannot be written raises chart::PictureFileError.
#include <string>

#include "chart/Chart.h"

namespace pellucor::output {

// The JPEG of a chart: its on-screen size drawn on a bitmap, encoded in
// colour, progressive, quality 90.
inline constexpr int kJpegQuality = 90;
std::string ChartToJpeg(chart::TCustomChart& chart);

// Clipboard: 1 enhanced metafile, 2 metafile, 3 bitmap, 4 the bitmap of the
// JPEG picture. Other kinds do nothing. A clipboard that cannot be opened
// raises ChartException.
void CopyChartToClipboard(int kind, chart::TCustomChart& chart);
// File: 1 .emf, 2 .wmf, 3 .bmp, 4 .jpg content under `fileName` as given.
// False for any other kind (nothing written).
bool SaveChartToFile(const std::string& fileName, int kind, chart::TCustomChart& chart);

// ".emf", ".wmf", ".bmp", ".jpg" for kinds 1 to 4, else "".
std::string PictureExtension(int kind);
// The kind of a file name by its extension (".jpeg" too, any case); 0 when
// it names none of the four.
int PictureKindOfFile(const std::string& fileName);

// The save dialog's filter of the result windows (four kinds, then All).
inline constexpr const char* kSavePictureFilter =
    "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;Bitmaps (*.bmp);;JPEG Image File (*.jpg);;"
    "All (*.jpg *.jpeg *.bmp *.emf *.wmf)";

// "Save plot with this filename?" with `proposed` as the caption: Yes saves
// under it in SavePlotFormat; No opens the save dialog in the pictures
// folder with the filter of SavePlotFormat, and a file chosen there is saved
// in the kind its extension names, or, named without an extension, in the
// kind of the filter chosen; a name of no picture kind, and a name without
// an extension under "All" (which names no kind), is refused with a message
// that says so. Only a saved picture makes its kind SavePlotFormat and its folder
// PicsFolder. A file that cannot be written is reported in a message box
// and leaves the earlier file of that name as it was; the result says
// whether a picture was written.
bool AskAndSavePlot(const std::string& proposed, chart::TCustomChart& chart);

// Runs `body` with the chart's panel white, giving its colour back after it
// however it ends.
class WhitePanel {
public:
    explicit WhitePanel(chart::TCustomChart& chart, bool keep = false);
    ~WhitePanel();
    WhitePanel(const WhitePanel&) = delete;
    WhitePanel& operator=(const WhitePanel&) = delete;

private:
    chart::TCustomChart& chart_;
    chart::TColor before_;
};

}  // namespace pellucor::output
