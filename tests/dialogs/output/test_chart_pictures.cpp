// Chart pictures: the four kinds in files and on the clipboard, checked by
// their signatures and rendered by other programs against the chart's own
// bitmap; the kind of a file name; the save question and its refusals.
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>

#include "ModalPerson.h"
#include "OutputTest.h"
#include "chart/ChartOutput.h"
#include "dialogs/output/ChartPictures.h"
#include "platform/qt/QtServices.h"

namespace pellucor::output::testing {
namespace {

namespace fs = std::filesystem;
using chart::testing::FindLandmarks;
using chart::testing::Landmarks;
using chart::testing::OutputChart;

// The cast to unsigned char keeps bytes from 0x80 up from coming out negative. `at` throws when
// the offset lies past the end, so a file that is too short fails the test instead of being read
// beyond its last byte.
unsigned Byte(const std::string& b, size_t i) { return static_cast<unsigned char>(b.at(i)); }
// Puts the lowest byte first whatever the machine's own byte order: the bytes D7 CD C6 9A give
// 0x9AC6CDD7, and 01 00 00 00 give 1. The metafile and bitmap headers below store their numbers
// this way; the lengths in a JPEG stream run the other way round.
unsigned Le32(const std::string& b, size_t i) {
    return Byte(b, i) | Byte(b, i + 1) << 8 | Byte(b, i + 2) << 16 | Byte(b, i + 3) << 24;
}

// The markers of a JPEG stream up to its scan data, and the first
// quantisation table in zigzag order.
struct JpegMarkers {
    // The second byte of each marker, in stream order, without the 0xFF before it.
    std::vector<unsigned> markers;
    // Stays empty when the header has no table segment, which the check for 64 entries then
    // catches before an entry is indexed.
    std::vector<unsigned> firstTable;
};
// Walks the segments from offset 2, past the two bytes that start the picture. A segment's length
// is stored high byte first and counts its own two bytes but not the marker's, so the next one
// starts at i + 2 + len: from offset 2 with length 16, at 20. The walk also ends at a byte other
// than 0xFF, or with fewer than four bytes left.
JpegMarkers ReadJpegMarkers(const std::string& b) {
    JpegMarkers m;
    size_t i = 2;
    while (i + 4 <= b.size() && Byte(b, i) == 0xFF) {
        const unsigned marker = Byte(b, i + 1);
        m.markers.push_back(marker);
        const size_t len = Byte(b, i + 2) << 8 | Byte(b, i + 3);
        // The entries start five bytes in: two of marker, two of length and one holding the
        // table's precision and number. Reading one byte per entry fits the 8-bit tables; a 16-bit
        // table would need two. Tables after the first are passed over.
        if (marker == 0xDB && m.firstTable.empty())
            for (size_t k = 0; k < 64; ++k) m.firstTable.push_back(Byte(b, i + 5 + k));
        // Scan data has no segment lengths to step by, so the walk cannot go on past it. The
        // marker has been recorded by then, so 0xDA is the last entry of a complete header.
        if (marker == 0xDA) break;  // the first scan: the header ends here
        i += 2 + len;
    }
    return m;
}

bool Has(const std::vector<unsigned>& v, unsigned x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Positions of the chart's lines as fractions of the picture's size.
struct Relative {
    // Measured from the top and from the left edge, 0 to 1 for lines that were found.
    double blueY, redX;
};
// Fractions make pictures of different pixel sizes comparable: a blue line at row 100 of 400 and
// one at row 50 of 200 both give 0.25. The casts are needed because whole-number division would
// give 0 for both.
Relative RelativeOf(const QImage& img) {
    const Landmarks m = FindLandmarks(img);
    return {static_cast<double>(m.blueY) / img.height(), static_cast<double>(m.redX) / img.width()};
}

class ChartPicturesTest : public OutputTest {
protected:
    OutputChart out;
    // Draws the chart anew on white over its whole rectangle at each call. This is the reference
    // for the saved and copied pictures, so the tests need no fixed line positions and follow a
    // change in the chart's layout.
    QImage Bitmap() {
        return chart::ChartCreateBitmap(out.chart.Output(), chart::clWhite, out.chart.GetRectangle())->Image();
    }
};

TEST_F(ChartPicturesTest, EachKindIsWrittenWithItsSignature) {
    const int w = out.chart.Width, h = out.chart.Height;
    for (int kind = 1; kind <= 4; ++kind) {
        const std::string file = Path("plot" + PictureExtension(kind));
        ASSERT_TRUE(SaveChartToFile(file, kind, out.chart)) << kind;
        const std::string b = ReadBytes(file);
        // Stops here on a stub of a file: the checks below read up to offset 43 and count back
        // from the end, and a length over 100 keeps those offsets inside the data.
        ASSERT_GT(b.size(), 100u) << kind;
        switch (kind) {
            case 1:  // EMR_HEADER, then " EMF" at offset 40
                EXPECT_EQ(Le32(b, 0), 1u);
                EXPECT_EQ(b.substr(40, 4), " EMF");
                break;
            case 2:  // the placeable metafile's key
                EXPECT_EQ(Le32(b, 0), 0x9AC6CDD7u);
                break;
            case 3:
                EXPECT_EQ(b.substr(0, 2), "BM");
                // The length in the header must be that of the whole file. Width and height follow
                // at 18 and 22, after the 14-byte file header and the 4-byte size that opens the
                // information header. The height has to be positive, as in a bitmap stored bottom
                // row first; a top-down one has it negative and would fail.
                EXPECT_EQ(Le32(b, 2), b.size());
                EXPECT_EQ(static_cast<int>(Le32(b, 18)), w);
                EXPECT_EQ(static_cast<int>(Le32(b, 22)), h);
                break;
            case 4: {
                // The first two and last two bytes are the JPEG start and end markers, so a stream
                // cut short, or one with bytes after its end, fails here even if a reader would
                // still show it.
                EXPECT_EQ(Byte(b, 0), 0xFFu);
                EXPECT_EQ(Byte(b, 1), 0xD8u);
                EXPECT_EQ(Byte(b, b.size() - 2), 0xFFu);
                EXPECT_EQ(Byte(b, b.size() - 1), 0xD9u);
                const JpegMarkers m = ReadJpegMarkers(b);
                EXPECT_TRUE(Has(m.markers, 0xC2)) << "progressive frame (SOF2)";
                EXPECT_FALSE(Has(m.markers, 0xC0)) << "no baseline frame";
                // Quality 90 scales the standard luminance table by 20 %:
                // (16*20+50)/100 = 3, (11*20+50)/100 = 2, (12*20+50)/100 = 2,
                // and its largest entry (121 at zigzag 63: 99) to 20.
                ASSERT_EQ(m.firstTable.size(), 64u);
                // These entries pin the quality setting. For qualities of 50 and up the usual
                // scaling is 200 - 2 * quality percent, so 90 gives 20. Another quality would
                // change the numbers though the picture still opened.
                EXPECT_EQ(m.firstTable[0], 3u);
                EXPECT_EQ(m.firstTable[1], 2u);
                EXPECT_EQ(m.firstTable[2], 2u);
                EXPECT_EQ(m.firstTable[63], 20u);
                break;
            }
        }
    }
    // A kind outside 1 to 4 is answered with false and leaves no file; a file that cannot be
    // written raises an exception instead, as a later test checks.
    EXPECT_FALSE(SaveChartToFile(Path("plot.xyz"), 5, out.chart));
    EXPECT_FALSE(fs::exists(Path("plot.xyz")));
}

TEST_F(ChartPicturesTest, RenderedElsewhereTheyShowTheChart) {
    const Relative expected = RelativeOf(Bitmap());
    // Without these two guards a line missing from the reference, or lying at its very edge, could
    // agree with one equally missing from the saved picture, and the comparisons below would prove
    // nothing.
    ASSERT_GT(expected.blueY, 0.1);
    ASSERT_GT(expected.redX, 0.1);
    // JPEG and BMP, decoded by Qt's own readers.
    for (int kind : {3, 4}) {
        const std::string file = Path("seen" + PictureExtension(kind));
        // The result is not looked at here: a save that failed shows up as a null image two lines
        // further on.
        SaveChartToFile(file, kind, out.chart);
        QImage img(QString::fromStdString(file));
        ASSERT_FALSE(img.isNull()) << kind;
        EXPECT_EQ(img.width(), out.chart.Width);
        EXPECT_EQ(img.height(), out.chart.Height);
        const Relative r = RelativeOf(img);
        // Two pixels of play, written as a fraction: 0.005 for a picture 400 pixels high. JPEG
        // blurs thin lines a little, so an exact match cannot be asked for.
        EXPECT_NEAR(r.blueY, expected.blueY, 2.0 / img.height()) << kind;
        EXPECT_NEAR(r.redX, expected.redX, 2.0 / img.width()) << kind;
    }
    // The placeable metafile played by libwmf into a PNG.
    const std::string wmf = Path("seen.wmf"), png = Path("seen-wmf.png");
    SaveChartToFile(wmf, 2, out.chart);
    // The quotes keep spaces in the paths from splitting the arguments. The program's output is
    // thrown away, so its exit status and the PNG it leaves are what tells success from failure.
    const std::string cmd = "wmf2gd -t png -o '" + png + "' '" + wmf + "' >/dev/null 2>&1";
    // A missing converter ends in the failure below and does not skip the check. That failure is
    // not fatal, so the enhanced metafile after it is still tried.
    if (std::system(cmd.c_str()) == 0 && fs::exists(png)) {
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        // The PNG may have another pixel format, so it is brought to 32-bit colour before the
        // lines are looked for. Its size is the player's choice, so the tolerance is a fixed 2 %
        // of the picture and not a count of pixels.
        const Relative r = RelativeOf(img.convertToFormat(QImage::Format_RGB32));
        EXPECT_NEAR(r.blueY, expected.blueY, 0.02);
        EXPECT_NEAR(r.redX, expected.redX, 0.02);
    } else {
        ADD_FAILURE() << "wmf2gd could not play the metafile";
    }
    // The enhanced metafile converted to SVG: the axis titles are in it.
    const std::string emf = Path("seen.emf"), svg = Path("seen.svg");
    SaveChartToFile(emf, 1, out.chart);
    // The search below works because the converter keeps text as characters in the SVG. Finding
    // "Ohm" shows that the metafile holds the axis titles as text and not as drawn lines.
    const std::string cmd2 = "emf2svg-conv -i '" + emf + "' -o '" + svg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd2.c_str()), 0);
    EXPECT_NE(ReadBytes(svg).find("Ohm"), std::string::npos);
}

TEST_F(ChartPicturesTest, ClipboardHoldsEachKind) {
    // Kinds 3 and 4 are both looked up as a bitmap: a chart copied as JPEG reaches the clipboard
    // in the bitmap format.
    struct Case {
        int kind;
        const char* mime;
    } cases[] = {{1, platform::kMimeEmf}, {2, platform::kMimeWmf}, {3, platform::kMimeBmp}, {4, platform::kMimeBmp}};
    for (const auto& c : cases) {
        // Kinds 3 and 4 share one format, so the bitmap left by kind 3 would satisfy the check for
        // kind 4 if it were not cleared first.
        clipboard.formats.clear();
        CopyChartToClipboard(c.kind, out.chart);
        const std::string data = clipboard.Data(c.mime);
        ASSERT_FALSE(data.empty()) << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(data.substr(40, 4), " EMF");
        }
        if (c.kind == 2) {
            EXPECT_EQ(Le32(data, 0), 0x9AC6CDD7u);
        }
        if (c.kind >= 3) {
            QImage img;
            ASSERT_TRUE(img.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size())));
            EXPECT_EQ(img.width(), out.chart.Width);
            const Relative r = RelativeOf(img), e = RelativeOf(Bitmap());
            EXPECT_NEAR(r.blueY, e.blueY, 2.0 / img.height()) << c.kind;
        }
    }
    // An unknown kind must leave the clipboard alone, not empty it or write nothing into it, so
    // the count of writes is compared and not the contents.
    const int writes = clipboard.writes;
    CopyChartToClipboard(5, out.chart);
    EXPECT_EQ(clipboard.writes, writes);
    // Set at the end because the refusal stays on for later copies. The copy has to pass the
    // failure on as an exception.
    clipboard.refuse = true;
    EXPECT_THROW(CopyChartToClipboard(4, out.chart), chart::ChartException);
}

TEST_F(ChartPicturesTest, AFileThatCannotBeWrittenRaisesAndLeavesNothing) {
    for (int kind = 1; kind <= 4; ++kind) {
        // The folder is not made beforehand, and saving is not expected to make it. With the kinds
        // themselves valid, the path alone causes the exception.
        const std::string file = Path("missing folder/plot" + PictureExtension(kind));
        EXPECT_THROW(SaveChartToFile(file, kind, out.chart), chart::PictureFileError) << kind;
        EXPECT_FALSE(fs::exists(file));
    }
}

// The extension counts in either case, and jpg and jpeg are the same kind. It is what follows the
// last dot of the name itself: "dir.jpg/a" gives 0 because its dot belongs to the folder, and
// "a.jpg.txt" gives 0 because txt comes last. Dots in folders, commas and brackets do no harm. 0
// stands for no picture kind.
TEST(PictureKinds, KindOfAFileName) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"a.emf", 1}, {"dir.x/a.WMF", 2}, {"a, R(CR)N.bmp", 3}, {"a.jpg", 4}, {"a.JPEG", 4},
                 {"a.png", 0}, {"a", 0},          {"dir.jpg/a", 0},       {"a.jpg.txt", 0}};
    for (const auto& c : cases) EXPECT_EQ(PictureKindOfFile(c.name), c.kind) << c.name;
}

TEST_F(ChartPicturesTest, SaveQuestionAndDialog) {
    ProgramState& s = State();
    const std::string proposed = Path("pics/cell7, R(CR)N.emf");
    // On Yes the kind comes from SavePlotFormat and not from the proposed name: format 5 is
    // refused although the name ends in .emf. On No the chosen name decides, so format 1 with
    // p.bmp gives a bitmap and moves the format to 3.
    struct Case {
        const char* name;
        int format;
        bool yes;
        // Empty stands for a cancelled dialog on No; on Yes no dialog answer is given and the
        // field is unused.
        std::optional<std::string> chosen;
        const char* written;  // file expected, or null
        int formatAfter;
        size_t boxes;         // boxes after the question
    } cases[] = {
        {"yes saves the proposed name", 1, true, std::nullopt, "pics/cell7, R(CR)N.emf", 1, 0},
        {"no, a bitmap chosen", 1, false, Path("elsewhere/p.bmp"), "elsewhere/p.bmp", 3, 0},
        {"no, JPEG in any case", 2, false, Path("pics/p.JPG"), "pics/p.JPG", 4, 0},
        {"no, a name of no picture kind", 1, false, Path("pics/p.png"), nullptr, 1, 1},
        {"no, cancelled", 1, false, std::nullopt, nullptr, 1, 0},
        {"yes with a format of no kind", 5, true, std::nullopt, nullptr, 5, 1},
    };
    // Saving does not make folders, so this one has to exist before the bitmap case chooses a name
    // in it.
    fs::create_directories(folder / "elsewhere");
    for (const auto& c : cases) {
        services.messages.clear();
        // Files of earlier cases go first, so a file found afterwards was written by the case at
        // hand.
        for (const char* f : {"pics/cell7, R(CR)N.emf", "elsewhere/p.bmp", "pics/p.JPG", "pics/p.png"})
            fs::remove(folder / f);
        s.Options.SavePlotFormat = c.format;
        s.Folders.PicsFolder = Path("pics/");
        // Answers have to be in place before the call, which asks its questions while it runs. The
        // file dialog gets one on No, the branch that opens it.
        services.messages.Answer(c.yes ? platform::MsgResult::Yes : platform::MsgResult::No);
        if (!c.yes) services.fileDialogs.AnswerSave(c.chosen);
        const bool saved = AskAndSavePlot(proposed, out.chart);
        EXPECT_EQ(saved, c.written != nullptr) << c.name;
        ASSERT_GE(services.messages.transcript().size(), 1u) << c.name;
        EXPECT_EQ(services.messages.transcript()[0].text, "Save plot with this filename?") << c.name;
        // Inside the program folder, as every path is shown.
        EXPECT_EQ(services.messages.transcript()[0].caption, ".../pics/cell7, R(CR)N.emf") << c.name;
        EXPECT_EQ(services.messages.transcript().size(), 1 + c.boxes) << c.name;
        if (c.written) {
            ASSERT_TRUE(fs::exists(folder / c.written)) << c.name;
            const std::string b = ReadBytes(folder / c.written);
            const int kind = PictureKindOfFile(c.written);
            // Bitmaps and JPEGs are known by their first two bytes, an enhanced metafile by the
            // four at offset 40, since its file begins with a record number.
            const std::string head = kind == 3 ? b.substr(0, 2) : kind == 4 ? b.substr(0, 2) : b.substr(40, 4);
            EXPECT_EQ(head, kind == 3 ? std::string("BM") : kind == 4 ? std::string("\xFF\xD8") : std::string(" EMF"))
                << c.name;
            // A save moves the pictures folder to that of the written file, with a slash at the
            // end: choosing elsewhere/p.bmp turns pics/ into elsewhere/.
            const std::string pics = c.yes ? Path("pics/") : (folder / c.written).parent_path().string() + "/";
            EXPECT_EQ(s.Folders.PicsFolder, pics) << c.name;
            EXPECT_EQ(s.Options.SavePlotFormat, c.formatAfter) << c.name;
        }
        EXPECT_FALSE(fs::exists(folder / "pics/p.png")) << c.name;
        // Repeated outside the branch for the cases that write nothing, where the format must stay
        // as it was: 1 after the refused .png name and after the cancelled dialog, 5 after the
        // refused format.
        EXPECT_EQ(s.Options.SavePlotFormat, c.formatAfter) << c.name;
    }
    // The last case is a refusal, so the folder is still the one set at its start.
    EXPECT_EQ(s.Folders.PicsFolder, Path("pics/"));
}

TEST_F(ChartPicturesTest, AFailedSaveIsReportedAndTheFolderFollowsOnlyASave) {
    // Yes on the proposed name, and a name chosen in the dialog, each in a
    // folder that cannot take the file: reported, nothing written, and the
    // pictures folder and the picture format stay where the last picture went.
    struct Case {
        const char* name;
        bool yes;
        // On Linux, /proc accepts no new files even from a privileged user, so the last case fails
        // wherever the tests run, where a folder with its permissions removed might not. That name
        // has no extension, so filter 4 makes it a JPEG.
        std::string target;
        int filter;
    } cases[] = {
        {"yes", true, Path("gone/plot.emf"), 0},
        {"no, a bitmap in a missing folder", false, Path("gone/plot.bmp"), 0},
        {"no, a JPEG by its filter in a folder that takes no files", false, "/proc/plot", 4},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        State().Options.SavePlotFormat = 1;
        State().Folders.PicsFolder = Path("pics/");
        services.messages.Answer(c.yes ? platform::MsgResult::Yes : platform::MsgResult::No);
        if (!c.yes) services.fileDialogs.AnswerSave(c.target, c.filter);
        // On Yes the bad path is the proposed name itself. On No the proposal is a good one, and
        // the bad path comes from the dialog.
        EXPECT_FALSE(AskAndSavePlot(c.yes ? c.target : Path("pics/plot.emf"), out.chart)) << c.name;
        // The question and then the report: the write error is caught inside the call and turned
        // into a box and a false result, so the caller sees no exception.
        ASSERT_EQ(services.messages.transcript().size(), 2u) << c.name;
        EXPECT_EQ(services.messages.transcript()[1].caption, "Plot not saved") << c.name;
        EXPECT_FALSE(fs::exists(c.target)) << c.name;
        EXPECT_EQ(State().Folders.PicsFolder, Path("pics/")) << c.name;
        EXPECT_EQ(State().Options.SavePlotFormat, 1) << c.name;
    }
}

// The save dialog opens with the filter of the picture format, and a name
// typed there without an extension is saved in the kind of the filter it
// was chosen under; a name's own extension still decides.
TEST_F(ChartPicturesTest, TheFilterChosenDecidesTheKindOfANameWithoutExtension) {
    ProgramState& s = State();
    struct Case {
        const char* name;
        const char* chosen;
        int filter;       // 0: the one the dialog opened with
        const char* head; // what the file starts with (BMP and JPEG) or holds at 40 (EMF)
        int formatAfter;
    } cases[] = {
        {"JPEG filter, no extension", "pics/p1", 4, "\xFF\xD8", 4},
        {"bitmap filter, no extension", "pics/p2", 3, "BM", 3},
        {"opened filter kept, no extension", "pics/p3", 0, " EMF", 1},
        {"the extension over the filter", "pics/p4.bmp", 4, "BM", 3},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        // Leaves this case's request as the sole one, which the count and the index 0 below rely
        // on.
        services.fileDialogs.requests.clear();
        s.Options.SavePlotFormat = 1;
        services.messages.Answer(platform::MsgResult::No);
        services.fileDialogs.AnswerSave(Path(c.chosen), c.filter);
        EXPECT_TRUE(AskAndSavePlot(Path("pics/plot.emf"), out.chart)) << c.name;
        ASSERT_EQ(services.fileDialogs.requests.size(), 1u) << c.name;
        // Filters are numbered like the picture kinds, from 1, so format 1 must open the dialog on
        // filter 1.
        EXPECT_EQ(services.fileDialogs.requests[0].filterIndex, 1) << c.name;
        // Read under exactly the name the dialog gave: saving adds no extension of its own to
        // "pics/p1". The desktop dialog adds one before it hands the name over, as the next test
        // shows.
        const std::string b = ReadBytes(folder / c.chosen);
        ASSERT_GT(b.size(), 44u) << c.name;
        const std::string head = c.formatAfter == 1 ? b.substr(40, 4) : b.substr(0, std::string(c.head).size());
        EXPECT_EQ(head, c.head) << c.name;
        EXPECT_EQ(s.Options.SavePlotFormat, c.formatAfter) << c.name;
    }
    // Under "All" a name without an extension names no kind: refused.
    services.messages.clear();
    services.messages.Answer(platform::MsgResult::No);
    // The format is 3 at this point, left by the last case, so the refusal also shows that the
    // stored format does not step in for a missing kind.
    services.fileDialogs.AnswerSave(Path("pics/p5"), 5);
    EXPECT_FALSE(AskAndSavePlot(Path("pics/plot.emf"), out.chart));
    EXPECT_FALSE(fs::exists(folder / "pics/p5"));
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_EQ(services.messages.transcript()[1].caption, "Plot not saved");
}

// The desktop's save dialog: a bare name typed under "All" is refused
// whatever kind was saved before, in either order of an EMF and a BMP save;
// under a kind's own filter it takes that kind's extension.
TEST_F(ChartPicturesTest, ABareNameUnderAllIsRefusedWhateverWasSavedBefore) {
    ProgramState& s = State();
    platform::qt::QtFileDialogs desktopDialogs;
    // A copy with one member replaced: the file dialogs become the real ones while the question
    // and the boxes still go to the scripted messages.
    platform::Services withDesktop = platform::services();
    withDesktop.fileDialogs = &desktopDialogs;
    platform::InstallServices(withDesktop);
    // "Save plot with this filename?" No, then the dialog: the filter picked
    // (1 to 5) and a bare name typed.
    auto save = [&](int filter, const char* typed) {
        bool done = false;
        testing_support::ModalPerson person([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Acts once and on the file dialog alone: other modal windows, and a second call for
            // the same one, are passed over.
            if (!dialog || done) return;
            done = true;
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(types, nullptr);
            ASSERT_NE(name, nullptr);
            types->setCurrentIndex(filter - 1);
            // Setting the index from code does not send the signals of a choice made by hand. The
            // dialog changes its filter on those, so they are sent here; otherwise it would keep
            // the filter it opened with.
            emit types->activated(filter - 1);
            emit types->textActivated(types->itemText(filter - 1));
            name->setText(typed);
            // Queued, so the dialog closes from its event loop after this callback has returned
            // and not while the callback is still using it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        services.messages.Answer(platform::MsgResult::No);
        return AskAndSavePlot(Path("pics/plot.emf"), out.chart);
    };
    struct Order {
        const char* name;
        int first;  // the filter of the save before: 1 EMF, 3 BMP
        const char* extension;
    } orders[] = {{"after an EMF save", 1, ".emf"}, {"after a BMP save", 3, ".bmp"}};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        services.messages.clear();
        // Starts from the other format, 3 before an EMF save and 1 before a bitmap save, so the
        // check after the first save sees a real change.
        s.Options.SavePlotFormat = o.first == 1 ? 3 : 1;
        s.Folders.PicsFolder = Path("pics/");
        const std::string before = std::string("before") + std::to_string(o.first);
        ASSERT_TRUE(save(o.first, before.c_str()));
        EXPECT_TRUE(fs::exists(folder / "pics" / (before + o.extension)));
        EXPECT_EQ(s.Options.SavePlotFormat, o.first);
        const std::string bare = std::string("bare") + std::to_string(o.first);
        EXPECT_FALSE(save(5, bare.c_str()));
        // Looks for the bare name and for the name with each kind's extension, since a wrong
        // fallback could write under one of these.
        for (const char* ext : {"", ".emf", ".wmf", ".bmp", ".jpg"})
            EXPECT_FALSE(fs::exists(folder / "pics" / (bare + ext))) << ext;
        // Two questions, one for each save, and then the refusal.
        ASSERT_EQ(services.messages.transcript().size(), 3u);
        EXPECT_EQ(services.messages.transcript()[2].caption, "Plot not saved");
        EXPECT_EQ(services.messages.transcript()[2].text,
                  "\"" + bare + "\" has no extension, and \"All\" names no picture format: add .emf, .wmf, .bmp or "
                                 ".jpg to the name, or choose one of the four formats.");
        EXPECT_EQ(s.Options.SavePlotFormat, o.first);
    }
}

TEST_F(ChartPicturesTest, WhitePanelGivesTheColourBackHoweverItEnds) {
    // The starting colour differs from white, so both the change and its return can be seen. The
    // exception leaves the inner scope, and the guard's destructor has run before the handler is
    // entered.
    out.chart.Color = chart::clBtnFace;
    try {
        WhitePanel white(out.chart);
        EXPECT_EQ(out.chart.Color, chart::clWhite);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(out.chart.Color, chart::clBtnFace);
}

}  // namespace
}  // namespace pellucor::output::testing
