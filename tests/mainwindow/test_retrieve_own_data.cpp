// Retrieve Parameters through the main window shows saved results with the
// data they were computed from, or says why not: the data file kept inside
// or outside the program folder, history files written before, a data file
// renamed and a new measurement saved under its name, results without a
// history file, and a data file with a line the reader skips.
#include <QCheckBox>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SavedResults.h"
#include "mainwindow/plots/MainPlots.h"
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
    // R(CR) `c` at `points` frequencies from 100 kHz down, six to a decade
    // (WriteRcrData's 40 unless said), moved down by `shift` decades; each
    // part moved by 0.5 % of |Z| times a number of a fixed sequence begun by
    // `seed`; with `skippedLine`, a line that holds a number but no point
    // after the tenth point; point `outlier` (from 1) moved by 8 % of |Z|.
    static void WriteNoisyRcr(const fs::path& p, const Rcr& c, unsigned seed, bool skippedLine = false,
                              int points = 40, double shift = 0.0, int outlier = 0) {
        fs::create_directories(p.parent_path());
        std::ofstream out(p);
        out.precision(10);
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 32767.5 - 1.0;
        };
        for (int k = 0; k < points; ++k) {
            const double f = 1e5 * std::pow(10.0, -k / 6.0 - shift);
            const auto z = c.Z(f);
            const double off = k + 1 == outlier ? 0.08 * std::abs(z) : 0.0;
            const double re = z.real() + 0.005 * std::abs(z) * next() + off;
            const double im = z.imag() + 0.005 * std::abs(z) * next() - off;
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

    // Closes the main window and forgets the session: what the next start
    // shows comes from the files alone.
    void Afresh() {
        form.reset();
        ResetProgramState();
        ResetWindows();
    }

    TMainForm& NewSession() {
        Afresh();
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
    void ExpectRetrievedWith(TMainForm& f, const fs::path& par, const fs::path& data, int points = 40) {
        EXPECT_TRUE(services.messages.transcript().empty()) << services.messages.transcript()[0].text;
        EXPECT_EQ(State().Files.DataFileName, data.string());
        EXPECT_EQ(f.OpenDialog1FileName, data.string());
        EXPECT_EQ(State().Spectrum.PointCount, points);
        EXPECT_TRUE(State().Run.ResultsComputed);
        EXPECT_NEAR(ChiSquareAsSaved() / std::stod(ChiSquaredText(par)), 1.0, 1e-3);
        const std::vector<double> ends = ParEndValues(ReadText(par));
        ASSERT_EQ(ends.size(), 3u);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(std::exp(State().Params.LnValue[i]) / ends[static_cast<size_t>(i - 1)], 1.0, 1e-3) << i;
    }

    // The results are shown recomputed with the data file `data`, after one
    // note that these differ from the data the results were computed from.
    void ExpectRecomputedWithNote(const fs::path& par, const fs::path& data, const std::string& says) {
        const auto& t = services.messages.transcript();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].caption, DifferentDataCaption);
        EXPECT_NE(t[0].text.find(says), std::string::npos) << t[0].text;
        EXPECT_NE(t[0].text.find("where the file saved " + ChiSquaredText(par)), std::string::npos) << t[0].text;
        EXPECT_EQ(State().Files.DataFileName, data.string());
        EXPECT_TRUE(State().Run.ResultsComputed);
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
        Afresh();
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
// characters as the program folder has, wherever it lay, and listed no
// frequencies. Where that names another file, it is recomputed with a note
// that it differs from the results' data; where it names none, nothing else
// is read; and with the results' own data loaded they are retrieved.
TEST_F(RetrieveOwnDataTest, HistoryFilesWrittenBeforeStillRead) {
    const fs::path out = PELLUCOR_TEST_OUTPUT_DIR;
    struct Case {
        const char* what;
        fs::path folder;
        bool refused;
        const char* says;
    } cases[] = {
        {"names the program folder's file", out / "retrieve_old_twin", false, "were computed from data that differ"},
        {"names no file", out / "retrieve_old_elsewhere" / "measurements", true, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        MakeProgramFolder("retrieve_old_prog");
        fs::remove_all(c.folder);
        const fs::path data = c.folder / "data" / "cell.txt";
        WriteNoisyRcr(data, kCell, 1);
        WriteNoisyRcr(root / "data" / "cell.txt", kOther, 9);
        TMainForm& f = StartLumarest();
        const fs::path par = FitAndSave(f, data);
        std::vector<std::string> history = LinesOf(HistoryOf(root, par));
        history[2] = ShortDisplayPath(root.string(), data.string());
        const auto list = std::find_if(history.begin(), history.end(), [](const std::string& l) {
            return l.rfind(" Frequencies fitted", 0) == 0;
        });
        ASSERT_NE(list, history.end());
        history.erase(list, history.end());
        WriteLines(HistoryOf(root, par), history);
        const std::string var = ReadText(root / "covars" / "cell, R(CR).var");

        WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
        OtherResultsInMemory(f, root / "data" / "other.txt");
        const Shown before = Now(f);
        Retrieve(f, par);
        if (c.refused) {
            ExpectNothingRetrieved(f, before, c.says);
            // The refit of other data wrote nothing under the results' name.
            EXPECT_EQ(ReadText(root / "covars" / "cell, R(CR).var"), var);
        } else {
            ExpectRecomputedWithNote(par, root / "data" / "cell.txt", c.says);
        }

        Open(f, data);
        Retrieve(f, par);
        ExpectRetrievedWith(f, par, data);
    }
}

// A data file renamed and a new measurement saved under its name: the
// history file names that file, at the frequencies the results were fitted
// to. It may be the results' data with values changed, and is recomputed
// with a note that gives both chi-squared values, whether other data or the
// new measurement are loaded, or none.
TEST_F(RetrieveOwnDataTest, ANewMeasurementUnderTheOldNameIsRecomputedWithANote) {
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        Afresh();
        MakeProgramFolder("retrieve_renamed");
        const fs::path folder = inside ? root / "data" : fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "retrieve_renamed_data";
        if (!inside) fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path data = folder / "cell.txt";
        WriteNoisyRcr(data, kCell, 1);
        TMainForm& f = StartLumarest();
        const fs::path par = FitAndSave(f, data);
        fs::rename(data, folder / "cell first.txt");
        WriteNoisyRcr(data, kCellLater, 2);

        WriteNoisyRcr(root / "data" / "other.txt", kOther, 5);
        OtherResultsInMemory(f, root / "data" / "other.txt");
        Retrieve(f, par);
        ExpectRecomputedWithNote(par, data, "were computed from data that differ from " + StoredPath(root.string(), data.string()));

        Open(f, data);
        Retrieve(f, par);
        ExpectRecomputedWithNote(par, data, "were computed from data that differ");

        TMainForm& g = NewSession();
        Retrieve(g, par);
        ExpectRecomputedWithNote(par, data, "were computed from data that differ");
        EXPECT_TRUE(State().Run.DataLoaded);
        // The recomputation is the new measurement's.
        EXPECT_NEAR(std::exp(State().Params.LnValue[3]) / kCellLater.rp, 1.0, 2e-2);
    }
}

// Results copied without their history file belong to the data they are
// named after: retrieved with those data when they are the results' own,
// recomputed with a note when a new measurement has taken that name.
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
    Retrieve(h, par);
    ExpectRecomputedWithNote(par, data, "were computed from data that differ");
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
    Retrieve(f, par);
    ExpectRecomputedWithNote(par, data, "were computed from data that differ");
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(std::exp(State().Params.LnValue[i]) / ends[static_cast<size_t>(i - 1)], 1.0, 1e-3) << i;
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

namespace {

// LR(QR)(QR) of a battery cell in ohms: L, R0, Q1 (Yo, n), R1, Q2 (Yo, n), R2.
std::complex<double> BatteryZ(const std::vector<double>& p, double f) {
    const std::complex<double> jw(0.0, 2.0 * M_PI * f);
    auto cpe = [&](double yo, double n) { return yo * std::pow(jw, n); };
    return jw * p[0] + p[1] + 1.0 / (cpe(p[2], p[3]) + 1.0 / p[4]) + 1.0 / (cpe(p[5], p[6]) + 1.0 / p[7]);
}

// A cell without inductance: fitted with LR(QR)(QR), its inductance runs to zero.
const std::vector<double> kBattery = {0.0, 0.008, 5.0, 0.9, 0.004, 300.0, 0.7, 0.010};

class RetrieveFittedDataTest : public RetrieveOwnDataTest {
protected:
    // Deletes data row `row` as a person does: a click on its measured point
    // in the Bode plot, then "Delete Selected Point".
    void DeleteRow(TMainForm& f, int row) {
        f.Replot(2);
        mainwindow::MainPlots& plots = Chart().Plots();
        int index = -1;
        for (int i = 0; i < plots.Series(1).Count(); ++i)
            if (plots.RowOfPoint(1, i) == row) index = i;
        ASSERT_GE(index, 0);
        chart::TCustomChart& c = plots.Chart();
        c.OnMouseDown(&c, chart::mbLeft, {}, 200, 150);
        c.OnClickSeries(&c, &plots.Series(1), index, chart::mbLeft, {}, 200, 150);
        f.DeleteSelectedPoint1Click();
    }

    // kBattery at 41 points from 10 kHz to 10 mHz, each part moved by 0.5 %
    // of |Z| by a fixed sequence.
    fs::path WriteBattery(const std::string& file) {
        const fs::path p = root / "data" / file;
        std::ofstream out(p);
        out.precision(10);
        unsigned seed = 3;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 32767.5 - 1.0;
        };
        for (int k = 0; k <= 40; ++k) {
            const double fr = 1e4 * std::pow(10.0, -k / 6.66666666667);
            const auto z = BatteryZ(kBattery, fr);
            out << std::scientific << fr << ' ' << z.real() + 0.005 * std::abs(z) * next() << ' '
                << z.imag() + 0.005 * std::abs(z) * next() << "\n";
        }
        return p;
    }

    // The chi-squared sum of the LR(QR)(QR) values `p` with the data in
    // memory (modulus weighting), worked out here, per points less `less`:
    // the parameters and one in a parameter file, the free parameters in the
    // parameter window.
    static double BatteryChiSquare(const std::vector<double>& p, int less) {
        const SpectrumBlock& sp = State().Spectrum;
        double sum = 0.0;
        for (int k = 1; k <= sp.PointCount; ++k) {
            const auto calc = BatteryZ(p, sp.Frequency[k]);
            const std::complex<double> measured(sp.ZReal[k], -sp.ZImag[k]);
            sum += std::norm(calc - measured) / std::norm(calc);
        }
        return sum / (sp.PointCount - less);
    }

    // Every parameter file below the program folder's par folder retrieved
    // in a new session: its own data are read for it, and it is never
    // refused; `asSaved`: without a word, at the saved chi-squared.
    void RetrieveEverySavedResult(bool asSaved = false) {
        int retrieved = 0;
        for (const auto& e : fs::recursive_directory_iterator(root / "par")) {
            if (e.path().extension() != ".par") continue;
            SCOPED_TRACE(e.path().string());
            TMainForm& g = NewSession();
            Retrieve(g, e.path());
            for (const auto& m : services.messages.transcript()) EXPECT_NE(m.caption, OtherDataCaption) << m.text;
            EXPECT_TRUE(State().Run.DataLoaded);
            EXPECT_TRUE(State().Run.ResultsComputed);
            if (asSaved) {
                EXPECT_TRUE(services.messages.transcript().empty()) << services.messages.transcript()[0].text;
                EXPECT_NEAR(ChiSquareAsSaved() / std::stod(ChiSquaredText(e.path())), 1.0, 1e-3);
            }
            ++retrieved;
        }
        EXPECT_GT(retrieved, 0);
    }
};

}  // namespace

// Results fitted after "Delete Selected Point" removed an outlier: the data
// file opened again holds the point once more, and the results are
// recomputed with it after a note that says so; the data saved again after
// the deletion are the results' own and are retrieved as saved. Either way,
// and in a new session, nothing is refused.
TEST_F(RetrieveFittedDataTest, ResultsFittedAfterAPointWasDeletedAreRetrieved) {
    struct Case {
        const char* what;
        bool savedAgain;
    } cases[] = {{"the data file opened again", false}, {"the data saved again and opened", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        MakeProgramFolder("retrieve_deleted_point");
        const fs::path data = root / "data" / "cell.txt";
        WriteNoisyRcr(data, kCell, 1, false, 40, 0.0, /*outlier=*/12);
        TMainForm& f = StartLumarest();
        Open(f, data);
        DeleteRow(f, 12);
        ASSERT_EQ(State().Spectrum.PointCount, 39);
        FitRcr(f, true);
        modal.runner.whileOpen = nullptr;
        const fs::path par = root / "par" / "cell, R(CR).par";
        ASSERT_TRUE(fs::is_regular_file(par));
        fs::path back = data;
        if (c.savedAgain) {
            services.messages.Answer(platform::MsgResult::Yes);  // Save with this filename?
            f.SaveImpedaneData1Click();
            back = State().Files.DataFileName;
            ASSERT_NE(back, data);
            ASSERT_TRUE(fs::is_regular_file(back));
        }

        TMainForm& g = NewSession();
        Open(g, back);
        Retrieve(g, par);
        if (c.savedAgain) {
            EXPECT_EQ(State().Spectrum.PointCount, 39);
            ExpectRetrievedWith(g, par, back, 39);
        } else {
            EXPECT_EQ(State().Spectrum.PointCount, 40);
            ExpectRecomputedWithNote(par, data, "were fitted to 39 of the 40 points");
            // The outlier is fitted too: the recomputation's chi-squared is larger.
            EXPECT_GT(ChiSquareAsSaved(), 2.0 * std::stod(ChiSquaredText(par)));
        }
        for (int i = 1; i <= 3; ++i) {
            const double want[] = {kCell.rs, kCell.c, kCell.rp};
            EXPECT_NEAR(std::exp(State().Params.LnValue[i]) / want[i - 1], 1.0, 0.05) << i;
        }
        RetrieveEverySavedResult();
    }
}

// Data that cannot be the data the results were fitted to: fewer points than
// were fitted, or other frequencies (however many). The same cell measured
// there gives the saved chi-squared again, but nothing is retrieved.
TEST_F(RetrieveFittedDataTest, DataThatCannotBeTheResultsDataAreRefused) {
    struct Case {
        const char* what;
        int points;
        double shift;
        const char* says;
    } cases[] = {
        {"fewer points than were fitted", 30, 0.0, "they were fitted to 40 points, these data hold 30"},
        {"other frequencies", 40, 1.0 / 12.0, "at frequencies these data do not hold"},
        {"more points, at other frequencies", 60, 1.0 / 12.0, "at frequencies these data do not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        fs::path data;
        const fs::path par = SavedFitOfCell("retrieve_not_theirs", data);
        WriteNoisyRcr(data, kCell, 1, false, c.points, c.shift);
        TMainForm& g = NewSession();
        Open(g, data);
        const Shown before = Now(g);
        Retrieve(g, par);
        ExpectNothingRetrieved(g, before, c.says);
    }
}

// A fit that drives the inductance of LR(QR)(QR) to zero, or holds it there:
// the values shown and saved are those whose chi-squared is shown and saved
// (the inductance was shown as e^-15, 0.3 uH, which at 10 kHz quadruples the
// chi-squared), and their Retrieve on their own data is not refused.
TEST_F(RetrieveFittedDataTest, AnInductanceAtZeroIsShownAndKeptAsTheFitHadIt) {
    struct Case {
        const char* what;
        bool fixed;
    } cases[] = {{"free from 1E-32", false}, {"fixed at 1E-32", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        MakeProgramFolder("retrieve_no_inductance");
        const fs::path data = WriteBattery("battery.txt");
        TMainForm& f = StartLumarest();
        Open(f, data);
        ChooseModelThenFill("LR(QR)(QR)", &fitwin::TCDCForm::RadioButton2, true, [&c](fitwin::TParForm& p) {
            const char* start[] = {"1E-32", "0.008", "5", "0.9", "0.004", "300", "0.7", "0.01"};
            for (int i = 1; i <= 8; ++i) p.StartEdits[i]->setText(start[i - 1]);
            p.FixedBoxes[1]->setChecked(c.fixed);
            p.InitCheckBox->setChecked(true);
        });
        services.messages.Answer(platform::MsgResult::Yes);  // Want to save results?
        services.messages.Answer(platform::MsgResult::Yes);  // Save results with this filename?
        f.Model1Click();
        modal.runner.whileOpen = nullptr;
        ASSERT_TRUE(State().Run.ResultsComputed);
        const fs::path par = root / "par" / "battery, LR(QR)(QR).par";
        ASSERT_TRUE(fs::is_regular_file(par));

        // What the window shows, and what the file keeps.
        std::vector<double> shown;
        for (int i = 1; i <= 8; ++i) shown.push_back(std::stod(Windows().Par->EndText(i)));
        EXPECT_LE(shown[0], 1e-9);
        const double shownChi = std::stod(Windows().Par->ChiSqText());
        EXPECT_NEAR(BatteryChiSquare(shown, c.fixed ? 7 : 8) / shownChi, 1.0, 0.01);
        const std::vector<double> kept = ParEndValues(ReadText(par));
        ASSERT_EQ(kept.size(), 8u);
        EXPECT_NEAR(BatteryChiSquare(kept, 9) / std::stod(ChiSquaredText(par)), 1.0, 0.01);

        TMainForm& g = NewSession();
        Open(g, data);
        Retrieve(g, par);
        EXPECT_TRUE(services.messages.transcript().empty()) << services.messages.transcript()[0].text;
        EXPECT_TRUE(State().Run.ResultsComputed);
        EXPECT_NEAR(ChiSquareAsSaved() / std::stod(ChiSquaredText(par)), 1.0, 1e-3);
        RetrieveEverySavedResult(true);
    }
}

// Results of several circuits fitted from automatic start values to two
// spectra through the main window, saved, and each retrieved on its own data
// in a new session: never refused, and recomputed to the saved chi-squared.
TEST_F(RetrieveFittedDataTest, EveryResultSavedIsRetrievedOnItsOwnData) {
    MakeProgramFolder("retrieve_every_result");
    const fs::path cell = root / "data" / "cell.txt";
    WriteNoisyRcr(cell, kCell, 1);
    const fs::path battery = WriteBattery("battery.txt");
    TMainForm& f = StartLumarest();
    for (const fs::path& data : {cell, battery}) {
        for (const char* code : {"R(CR)", "R(QR)", "R(CR)(CR)", "LR(QR)(QR)"}) {
            SCOPED_TRACE(data.filename().string() + " " + code);
            Open(f, data);
            ChooseModel(code, &fitwin::TCDCForm::RadioButton2);
            services.messages.Answer(platform::MsgResult::Yes);  // Want to save results?
            services.messages.Answer(platform::MsgResult::Yes);  // Save results with this filename?
            f.Model1Click();
            modal.runner.whileOpen = nullptr;
        }
    }
    RetrieveEverySavedResult(true);
}
