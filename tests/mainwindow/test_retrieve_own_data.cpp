// Retrieve Parameters through the main window shows saved results with the
// data they were computed from, or says why not: the data file kept inside
// or outside the program folder, history files written before, a data file
// renamed and a new measurement saved under its name, results without a
// history file, and a data file with a line the reader skips.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SavedResults.h"
#include "core/TextHelpers.h"
#include "dialogs/fit/TParForm.h"
#include "mainwindow/MainRoadFixture.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;
namespace fs = std::filesystem;

namespace {

const Rcr kCell{8.0, 1.0e-5, 250.0};
// The same cell some time later: its charge-transfer resistance has grown.
const Rcr kCellLater{8.0, 1.0e-5, 265.0};
const Rcr kOther{30.0, 5.0e-6, 80.0};

class RetrieveOwnDataTest : public MainRoadTest {
protected:
    // R(CR) `c` at WriteRcrData's 40 frequencies, each part moved by 0.5 %
    // of |Z| times a number of a fixed sequence begun by `seed`; with
    // `skippedLine`, a line that holds a number but no point after the tenth
    // point.
    static void WriteNoisyRcr(const fs::path& p, const Rcr& c, unsigned seed, bool skippedLine = false) {
        fs::create_directories(p.parent_path());
        std::ofstream out(p);
        out.precision(10);
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 32767.5 - 1.0;
        };
        for (int k = 0; k < 40; ++k) {
            const double f = 1e5 * std::pow(10.0, -k / 6.0);
            const auto z = c.Z(f);
            const double re = z.real() + 0.005 * std::abs(z) * next();
            const double im = z.imag() + 0.005 * std::abs(z) * next();
            out << std::scientific << f << ' ' << re << ' ' << im << "\n";
            if (skippedLine && k == 9) out << "pause 2\n";
        }
    }

    void Open(TMainForm& f, const fs::path& data) {
        services.fileDialogs.AnswerOpen(data.string());
        f.Open1Click();
        ASSERT_TRUE(State().Run.DataLoaded) << data;
    }

    // Opens `data`, fits R(CR) and saves the results; returns the parameter file.
    fs::path FitAndSave(TMainForm& f, const fs::path& data) {
        Open(f, data);
        FitRcr(f, true);
        modal.runner.whileOpen = nullptr;
        const fs::path par = root / "par" / (data.stem().string() + ", R(CR).par");
        EXPECT_TRUE(fs::is_regular_file(par)) << par;
        return par;
    }

    // Opens `data` and fits R(CR) to it without saving: other results in memory.
    void OtherResultsInMemory(TMainForm& f, const fs::path& data) {
        Open(f, data);
        FitRcr(f, false);
        modal.runner.whileOpen = nullptr;
        ASSERT_TRUE(State().Run.ResultsComputed);
    }

    void Retrieve(TMainForm& f, const fs::path& par) {
        services.messages.clear();
        services.fileDialogs.AnswerOpen(par.string());
        f.RetrieveParsClick();
    }

    // A program folder `folder` with the R(CR) fit of kCell's data file
    // cell.txt in its data folder saved; `data` is that file.
    fs::path SavedFitOfCell(const std::string& folder, fs::path& data, bool skippedLine = false) {
        MakeProgramFolder(folder);
        data = root / "data" / "cell.txt";
        WriteNoisyRcr(data, kCell, 1, skippedLine);
        return FitAndSave(StartLumarest(), data);
    }

    TMainForm& NewSession() {
        form.reset();
        ResetProgramState();
        ResetWindows();
        return StartLumarest();
    }

    static fs::path HistoryOf(const fs::path& root, const fs::path& par) {
        return root / "hist" / (par.stem().string() + ".hst");
    }

    static std::vector<std::string> LinesOf(const fs::path& p) {
        std::vector<std::string> lines;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
        std::ofstream out(p, std::ios::binary);
        for (const std::string& l : lines) out << l << "\n";
    }

    // The chi-squared line of a parameter file: its text and value.
    static std::string ChiSquaredText(const fs::path& par) {
        for (const std::string& line : LinesOf(par))
            if (line.find("= chi squared") != std::string::npos) return line.substr(0, line.find(' '));
        return "";
    }

    // What the program shows of its data and results.
    struct Shown {
        std::string dataFile, openName, caption, results;
        int points = 0;
        bool computed = false;
        double chiSq = 0, zReal1 = 0;
        std::vector<double> ln;
        std::vector<std::string> endTexts;
        std::string chiText;
        bool operator==(const Shown&) const = default;
    };
    Shown Now(TMainForm& f) {
        const ProgramState& s = State();
        Shown n;
        n.dataFile = s.Files.DataFileName;
        n.openName = f.OpenDialog1FileName;
        n.caption = f.windowTitle().toStdString();
        n.results = s.Files.ResultsFileName;
        n.points = s.Spectrum.PointCount;
        n.computed = s.Run.ResultsComputed;
        n.chiSq = s.Fit.ChiSq;
        n.zReal1 = s.Spectrum.ZReal[1];
        for (int i = 1; i <= 3; ++i) {
            n.ln.push_back(s.Params.LnValue[i]);
            n.endTexts.push_back(Windows().Par->EndText(i));
        }
        n.chiText = Windows().Par->ChiSqText();
        return n;
    }

    // The results of `par` are shown with the data file `data`: no message,
    // the data read from that file, the saved values and chi-squared (four
    // digits) shown.
    void ExpectRetrievedWith(TMainForm& f, const fs::path& par, const fs::path& data) {
        EXPECT_TRUE(services.messages.transcript().empty()) << services.messages.transcript()[0].text;
        EXPECT_EQ(State().Files.DataFileName, data.string());
        EXPECT_EQ(f.OpenDialog1FileName, data.string());
        EXPECT_EQ(State().Spectrum.PointCount, 40);
        EXPECT_TRUE(State().Run.ResultsComputed);
        EXPECT_NEAR(ChiSquareAsSaved() / std::stod(ChiSquaredText(par)), 1.0, 1e-3);
        const std::vector<double> ends = ParEndValues(ReadText(par));
        ASSERT_EQ(ends.size(), 3u);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(std::exp(State().Params.LnValue[i]) / ends[static_cast<size_t>(i - 1)], 1.0, 1e-3) << i;
    }

    // Nothing was retrieved, after one message that says so.
    void ExpectNothingRetrieved(TMainForm& f, const Shown& before, const std::string& says) {
        const auto& t = services.messages.transcript();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].caption, OtherDataCaption);
        EXPECT_NE(t[0].text.find(says), std::string::npos) << t[0].text;
        EXPECT_NE(t[0].text.find("Nothing was retrieved."), std::string::npos) << t[0].text;
        EXPECT_EQ(Now(f), before);
    }
};

}  // namespace

// The history file names the data file whole when it lies outside the
// program folder: Retrieve reads that file, also where the program folder
// holds a file at the place the short form would name (a folder beside it
// with a name as long as its own), and where the short form names nothing.
TEST_F(RetrieveOwnDataTest, TheResultsDataAreFoundInsideAndOutsideTheProgramFolder) {
    const fs::path out = PELLUCOR_TEST_OUTPUT_DIR;
    struct Case {
        const char* what;
        fs::path folder;
    } cases[] = {
        {"inside", ""},
        {"beside it, a name as long", out / "retrieve_own_twin"},
        {"elsewhere", out / "retrieve_own_elsewhere" / "measurements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        ResetProgramState();
        ResetWindows();
        MakeProgramFolder("retrieve_own_prog");
        ASSERT_EQ(root.string().size(), (out / "retrieve_own_twin").string().size());
        const bool inside = c.folder.empty();
        const fs::path data = (inside ? root : c.folder) / "data" / "cell.txt";
        if (!inside) fs::remove_all(c.folder);
        WriteNoisyRcr(data, kCell, 1);
        // What the short form of the path would name: other data.
        if (!inside) WriteNoisyRcr(root / "data" / "cell.txt", kOther, 9);
        TMainForm& f = StartLumarest();
        const fs::path par = FitAndSave(f, data);
        const std::vector<std::string> history = LinesOf(HistoryOf(root, par));
        ASSERT_GE(history.size(), 3u);
        EXPECT_EQ(history[2], inside ? std::string(".../data/cell.txt") : data.string());

        WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
        OtherResultsInMemory(f, root / "data" / "other.txt");
        Retrieve(f, par);
        ExpectRetrievedWith(f, par, data);

        // And in a new session, without data.
        TMainForm& g = NewSession();
        Retrieve(g, par);
        ExpectRetrievedWith(g, par, data);
    }
}

// History files written before kept the data file's path cut after as many
// characters as the program folder has, wherever it lay. Where that names
// another file, the recomputation shows it is not the results' data; where
// it names none, nothing else is read; and with the results' own data
// loaded they are retrieved.
TEST_F(RetrieveOwnDataTest, HistoryFilesWrittenBeforeStillRead) {
    const fs::path out = PELLUCOR_TEST_OUTPUT_DIR;
    struct Case {
        const char* what;
        fs::path folder;
        const char* says;
    } cases[] = {
        {"names the program folder's file", out / "retrieve_old_twin", "were not computed from the data"},
        {"names no file", out / "retrieve_old_elsewhere" / "measurements", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        ResetProgramState();
        ResetWindows();
        MakeProgramFolder("retrieve_old_prog");
        fs::remove_all(c.folder);
        const fs::path data = c.folder / "data" / "cell.txt";
        WriteNoisyRcr(data, kCell, 1);
        WriteNoisyRcr(root / "data" / "cell.txt", kOther, 9);
        TMainForm& f = StartLumarest();
        const fs::path par = FitAndSave(f, data);
        std::vector<std::string> history = LinesOf(HistoryOf(root, par));
        history[2] = ShortDisplayPath(root.string(), data.string());
        WriteLines(HistoryOf(root, par), history);
        const std::string var = ReadText(root / "covars" / "cell, R(CR).var");

        WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
        OtherResultsInMemory(f, root / "data" / "other.txt");
        const Shown before = Now(f);
        Retrieve(f, par);
        ExpectNothingRetrieved(f, before, c.says);
        // The refit of other data wrote nothing under the results' name.
        EXPECT_EQ(ReadText(root / "covars" / "cell, R(CR).var"), var);

        Open(f, data);
        Retrieve(f, par);
        ExpectRetrievedWith(f, par, data);
    }
}

// A data file renamed and a new measurement saved under its name: the
// history file names that file, whose data are not the results'. Nothing
// is retrieved, whether other data or the new measurement are loaded, or
// none; the message gives both chi-squared values.
TEST_F(RetrieveOwnDataTest, ANewMeasurementUnderTheOldNameIsNotTakenForTheResultsData) {
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        form.reset();
        ResetProgramState();
        ResetWindows();
        MakeProgramFolder("retrieve_renamed");
        const fs::path folder = inside ? root / "data" : fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "retrieve_renamed_data";
        if (!inside) fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path data = folder / "cell.txt";
        WriteNoisyRcr(data, kCell, 1);
        TMainForm& f = StartLumarest();
        const fs::path par = FitAndSave(f, data);
        const std::string saved = ChiSquaredText(par);
        const std::string var = ReadText(root / "covars" / "cell, R(CR).var");
        fs::rename(data, folder / "cell first.txt");
        WriteNoisyRcr(data, kCellLater, 2);

        WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
        OtherResultsInMemory(f, root / "data" / "other.txt");
        Shown before = Now(f);
        Retrieve(f, par);
        ExpectNothingRetrieved(f, before, "the file saved " + saved);
        EXPECT_NE(services.messages.transcript()[0].text.find(StoredPath(root.string(), data.string())),
                  std::string::npos);

        Open(f, data);
        before = Now(f);
        Retrieve(f, par);
        ExpectNothingRetrieved(f, before, "the file saved " + saved);

        TMainForm& g = NewSession();
        before = Now(g);
        Retrieve(g, par);
        ExpectNothingRetrieved(g, before, "the file saved " + saved);
        EXPECT_FALSE(State().Run.DataLoaded);
        // The refit of the new measurement wrote nothing under the results' name.
        EXPECT_EQ(ReadText(root / "covars" / "cell, R(CR).var"), var);
    }
}

// Results copied without their history file belong to the data they are
// named after: retrieved with those data when they are the results' own,
// not when a new measurement has taken that name.
TEST_F(RetrieveOwnDataTest, ResultsWithoutAHistoryFileAreCheckedAgainstTheDataOfTheirName) {
    fs::path data;
    const fs::path par = SavedFitOfCell("retrieve_no_history", data);
    fs::remove(HistoryOf(root, par));

    TMainForm& g = NewSession();
    Open(g, data);
    Retrieve(g, par);
    ExpectRetrievedWith(g, par, data);

    WriteNoisyRcr(data, kCellLater, 2);
    TMainForm& h = NewSession();
    Open(h, data);
    const Shown before = Now(h);
    Retrieve(h, par);
    ExpectNothingRetrieved(h, before, "the file saved " + ChiSquaredText(par));
}

// The saved chi-squared decides, within its rounding: the file as saved is
// recomputed; a chi-squared a unit of its last digit away is still within
// what the rounding of the saved values allows, and the results are shown as
// saved; one 5 % away is another data set's.
TEST_F(RetrieveOwnDataTest, TheSavedChiSquaredDecidesWithinItsRounding) {
    fs::path data;
    const fs::path par = SavedFitOfCell("retrieve_rounding", data);
    TMainForm& f = *form;
    const std::string text = ReadText(par);
    const std::string saved = ChiSquaredText(par);
    const double chi = std::stod(saved);
    auto withChi = [&](double value) {
        char line[32];
        std::snprintf(line, sizeof line, "%.3e", value);
        std::string t = text;
        t.replace(t.find(saved), saved.size(), line);
        std::ofstream(par, std::ios::binary) << t;
        return std::string(line);
    };
    const double unit = std::pow(10.0, std::floor(std::log10(chi))) * 1e-3;

    Retrieve(f, par);
    ExpectRetrievedWith(f, par, data);

    const std::string offByAUnit = withChi(chi + unit);
    Retrieve(f, par);
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_TRUE(State().Run.ResultsComputed);
    // As saved: the file's values and chi-squared.
    const std::vector<double> ends = ParEndValues(text);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(std::exp(State().Params.LnValue[i]) / ends[static_cast<size_t>(i - 1)], 1.0, 1e-12) << i;
    EXPECT_DOUBLE_EQ(State().Fit.ChiSq / State().Fit.ChiSqDof, std::stod(offByAUnit));

    withChi(chi * 1.05);
    const Shown before = Now(f);
    Retrieve(f, par);
    ExpectNothingRetrieved(f, before, "were not computed from the data");
}

// A data file with a line the reader skips: its note is shown once for one
// Retrieve that reads the file.
TEST_F(RetrieveOwnDataTest, TheReadersNoteIsShownOnceForARetrieve) {
    fs::path data;
    const fs::path par = SavedFitOfCell("retrieve_note", data, /*skippedLine=*/true);
    TMainForm& f = *form;
    WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
    OtherResultsInMemory(f, root / "data" / "other.txt");
    Retrieve(f, par);
    const auto& t = services.messages.transcript();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].text.find("skipped"), std::string::npos) << t[0].text;
    EXPECT_EQ(State().Files.DataFileName, data.string());
    EXPECT_TRUE(State().Run.ResultsComputed);
}
