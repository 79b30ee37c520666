// The Tools menu's exports, the conversion of constant-phase elements, the
// pseudocapacitance calculator, and a click on a plotted point followed by
// "Delete Selected Point".
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>

#include "core/CircuitCode.h"
#include "core/ExportTables.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "ShownWhole.h"
#include "dialogs/input/TCPEForm.h"
#include "dialogs/input/THeaderForm.h"
#include "platform/Clipboard.h"
#include "mainwindow/MainRoadFixture.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using pellucor::testing_support::MainRoadTest;
using pellucor::testing_support::ReadText;
using pellucor::testing_support::Rcr;
using pellucor::testing_support::RowsOf;
namespace fs = std::filesystem;

namespace {

using Cx = std::complex<double>;

// R1 in series with (Q parallel R2), written out here: Y_Q = Y0 (jw)^n.
Cx RqrZ(double f, double r1, double y0, double n, double r2) {
    const double w = 2 * M_PI * f;
    // std::pow on a complex base takes the principal value, so (jw)^n has modulus w^n and phase n
    // times 90 degrees; n = 1 gives the jwY0 of a plain capacitor.
    const Cx yq = y0 * std::pow(Cx(0, w), n);
    // Admittances add within the parallel pair. With 0 < n <= 1 the result runs from r1 at high
    // frequencies, where Q shorts r2, to r1 + r2 at low ones.
    return r1 + 1.0 / (yq + 1.0 / r2);
}

// A snapshot by value, counted from 0 while the spectrum block counts from 1. std::array brings
// ==, so one comparison checks all nine entries of a point exactly.
struct SpectrumCopy {
    std::vector<std::array<double, 9>> rows;  // row k-1: the nine rows at point k
};

// Copies the measured points only: rows after PointCount, such as an extrapolated tail, are not
// taken. The block itself is held by reference, so a snapshot must be made before the step whose
// effect it is to show.
SpectrumCopy CopyRows() {
    const SpectrumBlock& sp = State().Spectrum;
    SpectrumCopy c;
    for (int k = 1; k <= sp.PointCount; ++k)
        c.rows.push_back({sp.Frequency[k], sp.Omega[k], sp.ZReal[k], sp.ZImag[k], sp.ZRealCalc[k], sp.ZImagCalc[k],
                          sp.KKReal[k], sp.KKImag[k], sp.ResidualSq[k]});
    return c;
}

}  // namespace

class ToolsTest : public MainRoadTest {
protected:
    // Data at the frequencies given, written as the reader takes them.
    fs::path WriteRows(const std::string& file, const std::vector<double>& freqs, const Rcr& c) {
        // An ofstream creates no folders, so MakeProgramFolder has to run before this. The stream
        // closes when the function returns, which completes the file before a caller opens it.
        const fs::path p = root / "data" / file;
        std::ofstream out(p);
        // In scientific form this gives eleven significant digits. Z'' is written with its own
        // sign, negative for a capacitive cell, whereas the spectrum block holds it negated.
        out.precision(10);
        for (double f : freqs) {
            const auto z = c.Z(f);
            out << std::scientific << f << ' ' << z.real() << ' ' << z.imag() << "\n";
        }
        return p;
    }
    // The dialog's answer is queued first because Open1Click asks for the file while it runs.
    // ASSERT_TRUE needs a function returning void and leaves only this helper, not the test that
    // called it.
    void Open(TMainForm& f, const fs::path& p) {
        services.fileDialogs.AnswerOpen(p.string());
        f.Open1Click();
        ASSERT_TRUE(State().Run.DataLoaded);
    }
    // A click on point `index` of series `number` as the chart reports it.
    void ClickPoint(int number, int index, int x = 200, int y = 150) {
        chart::TCustomChart& c = Chart().Plots().Chart();
        // The press comes before the series click, both at the same pixel. A press alone stands
        // for one that hit no point, and the label's hiding depends on whether the pixel is the
        // one clicked before.
        c.OnMouseDown(&c, chart::mbLeft, {}, x, y);
        c.OnClickSeries(&c, &Chart().Plots().Series(number), index, chart::mbLeft, {}, x, y);
    }
};

// Runs each of the eight export commands twice, once with the file dialog declined and once with a
// name chosen. The written text is compared with FormatExportTable for the same kind, so this
// checks the wiring of the menu and not the figures in the tables.
TEST_F(ToolsTest, ExportsThroughTheMenuEqualTheCoreTables) {
    const Rcr cell{10, 2e-5, 100};
    fs::path data;
    TMainForm& f = StartWithOpenedData("tools_exports", cell, "cell7.txt", data);
    ASSERT_EQ(State().Spectrum.PointCount, 40);
    struct Case {
        // A pointer to member lets a table row name its menu handler; the call needs the
        // parentheses in (f.*c.handler)().
        void (TMainForm::*handler)();
        int kind;
        const char* suffix;
    } cases[] = {
        {&TMainForm::export_ZClick, 1, ".dat"},        {&TMainForm::export_Z1Click, 2, "BZ.dat"},
        {&TMainForm::export_angleClick, 3, "BP.dat"},  {&TMainForm::export_ZandZ1Click, 4, "R.dat"},
        {&TMainForm::export_AClick, 5, "A.dat"},       {&TMainForm::export_CClick, 6, "C.dat"},
        {&TMainForm::YBodeAbsClick, 7, "BY.dat"},      {&TMainForm::YBodeAngleClick, 8, "YP.dat"},
    };
    const fs::path out = root / "exports";
    for (const Case& c : cases) {
        // The trailing separator lets the expected proposal be built by plain joining: folder,
        // then "cell7", then the suffix, as in cell7BZ.dat for kind 2.
        const std::string exportFolder = WithTrailingBackslash(State().Folders.ExportFolder);
        // Declined: nothing is written, the folder stays.
        services.fileDialogs.requests.clear();
        services.fileDialogs.AnswerSave(std::nullopt);
        (f.*c.handler)();
        ASSERT_EQ(services.fileDialogs.requests.size(), 1u) << c.kind;
        EXPECT_EQ(services.fileDialogs.requests[0].title, "Save export data");
        EXPECT_EQ(services.fileDialogs.requests[0].fileName, exportFolder + "cell7" + c.suffix) << c.kind;
        EXPECT_FALSE(fs::exists(exportFolder + "cell7" + c.suffix)) << c.kind;

        // The stem "table" differs from the proposed "cell7", so a file found here shows that the
        // chosen name was used and not the proposal.
        const fs::path target = out / (std::string("table") + c.suffix);
        services.fileDialogs.AnswerSave(target.string());
        (f.*c.handler)();
        ASSERT_TRUE(fs::is_regular_file(target)) << c.kind;
        EXPECT_EQ(ReadText(target), FormatExportTable(c.kind)) << c.kind;
        // The export folder follows the chosen file.
        EXPECT_EQ(State().Folders.ExportFolder, FolderOfPath(target.string())) << c.kind;
        // Puts the folder back so that the next round starts from the same place. Left at the
        // chosen one, the folder check would hold from the second round on even if the handler no
        // longer set it.
        State().Folders.ExportFolder = exportFolder;
    }
    // Neither a declined nor a completed export may raise a message, over all sixteen calls.
    EXPECT_TRUE(services.messages.transcript().empty());
}

// Header lines put above the data with "Append Header Lines" and saved with
// its "Save As" open again with every point: a note above the data (the
// window's own "E vs dE" line, a potential, a temperature) names no columns.
TEST_F(ToolsTest, DataSavedWithHeaderLinesOpenWithEveryPoint) {
    MakeProgramFolder("tools_header_lines");
    const Rcr cell{10, 2e-5, 100};
    const fs::path data = WriteRcrData(cell, "cell.txt", 30);
    TMainForm& f = StartLumarest();
    platform::MemoryClipboard clip;
    // The installed clipboard is a local of this test, so it is taken out again with nullptr at
    // the end, before it goes out of scope.
    platform::InstallClipboard(&clip);
    const std::string lines = "Fe-Cr alloy\nrotating disc\n0.5 M H2SO4\n2 h\n0.785 cm2\n";
    // Each note becomes the last header line, the place nearest the data, where a heading that
    // names columns would stand.
    const char* last[] = {"E vs dE", "E -0.4 V", "T = 25C", "first run"};
    int n = 0;
    for (const char* note : last) {
        SCOPED_TRACE(note);
        const fs::path saved = root / "data" / ("with header " + std::to_string(++n) + ".txt");
        ActAndOk<dialogs::THeaderForm>(
            [&f] { f.Headerlines1Click(); },
            [&](dialogs::THeaderForm& h) {
                services.fileDialogs.AnswerOpen(data.string());
                h.ViewBtnClick();
                h.Memo1->setPlainText(QString::fromStdString(lines + note + "\n"));
                // setPlainText leaves the cursor at the start of the text. Moved to the end,
                // anything inserted at the cursor lands below the header lines and not above them.
                h.Memo1->moveCursor(QTextCursor::End);
                h.AppendBtnClick();
                services.fileDialogs.AnswerSave(saved.string());
                h.SaveBtnClick();
            },
            &dialogs::THeaderForm::accept);
        ASSERT_TRUE(fs::is_regular_file(saved));
        services.messages.clear();
        // Cleared so that the check after opening can only pass through this load; from the second
        // note on, the flag would still be set from the round before.
        State().Run.DataLoaded = false;
        services.fileDialogs.AnswerOpen(saved.string());
        f.Open1Click();
        EXPECT_TRUE(services.messages.transcript().empty());
        EXPECT_TRUE(State().Run.DataLoaded);
        testing_support::ExpectRowsOfRcr(cell, RowsOf::Measured, 1e-6, note, 29);
        // Exactly the 30 points written: a header line mistaken for data would add to the count,
        // and a data line passed over as heading would lower it.
        EXPECT_EQ(State().Spectrum.PointCount, 30);
    }
    platform::InstallClipboard(nullptr);
}

// With no spectrum loaded the handler must refuse before it opens the file dialog; no answer is
// queued for one, and the request list has to stay empty.
TEST_F(ToolsTest, ExportWithoutDataSaysSoAndAsksForNoFile) {
    MakeProgramFolder("tools_export_empty");
    TMainForm& f = StartLumarest();
    f.export_ZClick();
    EXPECT_TRUE(services.fileDialogs.requests.empty());
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "No data points.");
    EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot save.");
}

// Fits R(QR) to noise-free data, converts it to R(CR), and follows the result through the
// parameters, the simulated spectrum and the saved file. The fitted values, not the generating
// ones, are the main reference for the conversion.
TEST_F(ToolsTest, CpeConversionGivesTheCapacitorCircuitAndSavesItsSpectrum) {
    MakeProgramFolder("tools_cpe");
    // R(QR) with R1 = 10, Y0 = 1e-5, n = 0.9, R2 = 1000: the capacitor is
    // (1e-5 * 1000)^(1/0.9) / 1000 = 5.9948e-6.
    const fs::path p = root / "data" / "rqr.txt";
    {
        // The enclosing block ends the stream's life, so the file is flushed and closed before the
        // program opens it.
        std::ofstream out(p);
        out.precision(12);
        for (int k = 0; k < 40; ++k) {
            // Six points per decade from 100 kHz: k = 39 gives 10^(5 - 6.5), about 0.032 Hz. The
            // divisor 6.0 keeps the division real; with an int 6 the points would collapse onto
            // whole decades.
            const double fr = 1e5 * std::pow(10.0, -k / 6.0);
            const Cx z = RqrZ(fr, 10, 1e-5, 0.9, 1000);
            out << std::scientific << fr << ' ' << z.real() << ' ' << z.imag() << "\n";
        }
    }
    TMainForm& f = StartLumarest();
    Open(f, p);
    State().Options.NoiseType = -1;
    // Slots follow the circuit code: R1, then Y0 and n for the Q, then R2. The start values lie
    // off the true ones (12 for 10, 2E-5 for 1e-5, 0.85 for 0.9, 800 for 1000), so the fit has to
    // move.
    ChooseModelThenFill("R(QR)", &fitwin::TCDCForm::RadioButton2, true, [](fitwin::TParForm& par) {
        par.SetStartText(1, "12");
        par.SetStartText(2, "2E-5");
        par.SetStartText(3, "0.85");
        par.SetStartText(4, "800");
    });
    services.messages.Answer(platform::MsgResult::No);  // Want to save results?
    f.Model1Click();
    ASSERT_TRUE(State().Run.ResultsComputed) << testing_support::Flags();
    ASSERT_EQ(State().Circuit.Code, "R(QR)");
    // Taken before the conversion, which overwrites the parameter set: afterwards slot 3 holds the
    // resistor and no longer n.
    const double r1 = State().Params.Value[1], y0 = State().Params.Value[2], n = State().Params.Value[3],
                 r2 = State().Params.Value[4];
    EXPECT_NEAR(y0, 1e-5, 1e-8);
    EXPECT_NEAR(n, 0.9, 1e-4);

    services.messages.clear();
    // The converted circuit is simulated without noise.
    State().Options.NoiseType = -1;
    Windows().Opt->ShowOptions();
    // The three answers are queued in the order the questions come up during noCPE1Click, so a
    // change in that order needs the same change here.
    services.messages.Answer(platform::MsgResult::Yes);  // Save with this filename?
    services.messages.Answer(platform::MsgResult::Ok);   // Created this output folder!
    services.messages.Answer(platform::MsgResult::Yes);  // Save results with this filename?
    f.noCPE1Click();
    EXPECT_EQ(State().Circuit.Code, "R(CR)");
    // Four parameters become three, since a capacitor takes one slot where Q takes two.
    ASSERT_EQ(State().Params.ParamCount, 3);
    // This C keeps the apex frequency of the arc: there w = (Y0 R)^(-1/n), and C = 1/(w R). With
    // the generating values, 0.01^(1/0.9) = 5.9948e-3, divided by 1000 ohm gives 5.9948e-6. For n
    // = 1 it reduces to Y0.
    const double c = std::pow(y0 * r2, 1 / n) / r2;
    // Rounding to four significant digits moves a value by at most half a unit in the fourth,
    // 0.0005 on 1.000, which is the relative 5e-4 allowed here.
    EXPECT_NEAR(State().Params.Value[1], r1, 5e-4 * r1);
    // The value as the parameter window shows it (4 significant digits) is
    // the one simulated and saved.
    EXPECT_NEAR(State().Params.Value[2], c, 5e-4 * c);
    EXPECT_NEAR(State().Params.Value[2], 5.9948e-6, 5e-4 * 5.9948e-6);
    EXPECT_NEAR(State().Params.Value[3], r2, 5e-4 * r2);

    // The saved data are the R(CR) of the saved values, row by row.
    const fs::path saved = fs::path(State().Folders.ExportFolder) / "rqr, CPE removed.dat";
    ASSERT_TRUE(fs::is_regular_file(saved)) << saved;
    // Built from the rounded values in State, not from c and r2: the rows are compared far more
    // tightly than the 5e-4 by which rounding may shift a parameter.
    const Rcr converted{State().Params.Value[1], State().Params.Value[2], State().Params.Value[3]};
    testing_support::ExpectRowsOfRcr(converted, testing_support::RowsOf::Measured, 1e-6, "converted", 20);
    // The conversion also makes the file it saved the current data file.
    EXPECT_EQ(State().Files.DataFileName, saved.string());
}

// Each row of the table breaks one condition of the conversion and expects that condition's own
// message. The run flags are set directly, without a fit, so a single flag can be varied at a
// time. In R(QW) the Q does have a partner, but it is not a resistor.
TEST_F(ToolsTest, CpeConversionRefusals) {
    MakeProgramFolder("tools_cpe_refused");
    TMainForm& f = StartLumarest();
    struct Case {
        const char* name;
        bool iterate, computed;
        const char* code;
        const char* text;
    } cases[] = {
        {"not iterating", false, true, "R(QR)", "Not in iterate mode."},
        {"not computed", true, false, "R(QR)", "Not computed."},
        {"no pair", true, true, "R(QW)", "A constant-phase element is not in parallel with a resistor."},
        {"no Q", true, true, "R(CR)", "The circuit has no constant-phase element (Q)."},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        State().Run.IterateMode = c.iterate;
        State().Run.ResultsComputed = c.computed;
        State().Circuit.Code = c.code;
        // The parser's return value is the number of parameters, which sizes the labels and the
        // filling loop below: four for R(QR), three for R(CR).
        const int count = ParseCircuitCode(c.code);
        auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
        ASSERT_NE(par, nullptr);
        par->ShowParameterLabels(count);
        for (int k = 1; k <= count; ++k) State().Params.Value[k] = 0.5 * k;
        par->ShowStartValues(false);
        par->ShowEndValues(false);
        f.noCPE1Click();
        ASSERT_EQ(services.messages.transcript().size(), 1u) << c.name;
        EXPECT_EQ(services.messages.transcript()[0].text, c.text) << c.name;
        // Nothing changed: the code stays as it was.
        EXPECT_EQ(State().Circuit.Code, c.code) << c.name;
    }
}

// Covers two file orders, eight plot kinds and three points of each plot, then a deletion. A
// point's index in the series need not be its row in the spectrum, so the expected row is looked
// up from the plotted values and compared with the program's selection.
TEST_F(ToolsTest, ClickedPointIsLabelledAndDeletedInEveryPlotKind) {
    MakeProgramFolder("tools_click");
    const Rcr cell{10, 2e-5, 100};
    std::vector<double> falling, rising;
    // Four points per decade, from 100 kHz down to 10^(5 - 7.25) = 5.6 mHz, so the labels pass
    // through kHz, Hz and mHz.
    for (int k = 0; k < 30; ++k) falling.push_back(1e5 * std::pow(10.0, -k / 4.0));
    rising.assign(falling.rbegin(), falling.rend());
    TMainForm& f = StartLumarest();
    for (const auto* freqs : {&falling, &rising}) {
        const fs::path p = WriteRows(freqs == &falling ? "falling.txt" : "rising.txt", *freqs, cell);
        for (int kind = 1; kind <= 8; ++kind) {
            // Opened afresh for each kind, because the round before deleted a point and may have
            // left fitted values.
            Open(f, p);
            // The error plot needs calculated values.
            if (kind == 4) FitRcr(f, false);
            State().Run.PlotKind = kind;
            f.Replot(kind);
            chart::TPointSeries& s = Chart().Plots().Series(1);
            // More than ten points keep the indices 0, 7 and last distinct and within the series.
            ASSERT_GT(s.Count(), 10) << kind;
            for (int index : {0, 7, s.Count() - 1}) {
                // The row behind the point, found here by its values.
                const SpectrumBlock& sp = State().Spectrum;
                // Rows count from 1, so 0 means not found; it also keeps the search loops running
                // until the first match.
                int row = 0;
                const double x = s.GetxValue(index), y = s.GetyValue(index);
                // Exact equality works where the plot shows stored values unchanged: both
                // coordinates for kind 1, the frequency for the Bode-like kinds. Kinds 3 and 5
                // plot derived values and are left to the loop below.
                for (int k = 1; k <= sp.PointCount && !row; ++k) {
                    if (kind == 1 ? (sp.ZReal[k] == x && sp.ZImag[k] == y) : kind == 3 || kind == 5 ? false
                                                                                                     : sp.Frequency[k] == x)
                        row = k;
                }
                if (kind == 3 || kind == 5) {
                    // Admittance and capacitance planes: the row whose values give the point.
                    for (int k = 1; k <= sp.PointCount && !row; ++k) {
                        // ZImag holds -Z'', so Y = 1/Z = (re + j im)/m with m = |Z|^2. Dividing by
                        // jw gives C = (im - j re)/(w m), hence the swapped parts for kind 5.
                        // These values are worked out again here, so they are matched to a
                        // relative 1e-9 and not exactly.
                        const double re = sp.ZReal[k], im = sp.ZImag[k], m = re * re + im * im;
                        const double w = 2 * M_PI * sp.Frequency[k];
                        const double px = kind == 3 ? re / m : im / (w * m), py = kind == 3 ? im / m : re / (w * m);
                        if (std::abs(px - x) <= 1e-9 * std::abs(x) && std::abs(py - y) <= 1e-9 * std::abs(y))
                            row = k;
                    }
                }
                ASSERT_GT(row, 0) << "kind " << kind << " index " << index;
                ClickPoint(1, index, 300, 200);
                EXPECT_EQ(State().Run.SelectedPoint, row) << kind;
                const std::string label = f.Label6->text().toStdString();
                // isVisibleTo asks whether the label would show if its parent did, so the answer
                // does not depend on the window being on screen.
                EXPECT_TRUE(f.Label6->isVisibleTo(f.Label6->parentWidget()));
                const double fr = sp.Frequency[row];
                // The comparisons are strict, so a frequency right at a limit takes the smaller
                // unit. For 1e5 Hz the factor is 1e-3 and the label begins with 100.
                const double factor = fr > 1e6 ? 1e-6 : fr > 1e3 ? 1e-3 : fr > 1 ? 1 : fr > 1e-3 ? 1e3 : 1e6;
                const std::string start = "(" + FormatGeneralText(fr * factor, 3, 2);
                EXPECT_EQ(label.substr(0, start.size()), start) << kind << " " << label;
                EXPECT_EQ(label.back(), ')');
                EXPECT_NE(label.find(FormatGeneralText(y, 3, 2) + ")"), std::string::npos) << label;
            }
            // Delete the point clicked last: exactly its row goes, in every row.
            const int index = 7;
            ClickPoint(1, index);
            // The row is taken from the program's own selection, which the loop above has already
            // checked against the values for this same index.
            const int row = State().Run.SelectedPoint;
            const SpectrumCopy before = CopyRows();
            services.messages.clear();
            f.DeleteSelectedPoint1Click();
            EXPECT_TRUE(services.messages.transcript().empty());
            const SpectrumCopy after = CopyRows();
            ASSERT_EQ(after.rows.size(), before.rows.size() - 1) << kind;
            // Row r sits at before.rows[r - 1]. With r = 8, entries 0 to 6 must be unchanged and
            // entry 7 must equal the old entry 8. Rows are moved and not recomputed, so the
            // comparison is exact.
            for (size_t k = 0; k < after.rows.size(); ++k)
                EXPECT_EQ(after.rows[k], before.rows[k < static_cast<size_t>(row - 1) ? k : k + 1]) << kind << " " << k;
            // Calculated values belong to the points they were fitted to, so a deletion voids
            // them; kind 4 is the one that was fitted in its round.
            EXPECT_FALSE(State().Run.ResultsComputed);
            // The replot forgot the selection: a second delete removes nothing.
            f.DeleteSelectedPoint1Click();
            EXPECT_EQ(State().Spectrum.PointCount, static_cast<int>(after.rows.size()));
            ASSERT_EQ(services.messages.transcript().size(), 1u);
            EXPECT_EQ(services.messages.transcript()[0].text, "calculated data point.");
            EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot delete");
        }
    }
}

// Places a hand-made tail behind the measured rows. Its points can be clicked and read, deletion
// refuses them, and deleting a measured point has to shift the tail along with the rest.
TEST_F(ToolsTest, CalculatedAndExtrapolatedPointsAreReadButNotDeleted) {
    MakeProgramFolder("tools_extrapolated");
    TMainForm& f = StartLumarest();
    const Rcr cell{10, 2e-5, 100};
    std::vector<double> freqs;
    for (int k = 0; k < 30; ++k) freqs.push_back(1e5 * std::pow(10.0, -k / 4.0));
    Open(f, WriteRows("ext.txt", freqs, cell));
    // Six extrapolated rows below the measured ones.
    SpectrumBlock& sp = State().Spectrum;
    // Continues the file's spacing of four per decade: row 31 is 10^-2.5 Hz = 3.16 mHz and row 36
    // is 10^-3.75 Hz = 0.178 mHz, so the tail's labels reach both mHz and uHz.
    for (int k = 31; k <= 36; ++k) {
        sp.Frequency[k] = 1e5 * std::pow(10.0, -(k - 1) / 4.0);
        sp.Omega[k] = 2 * M_PI * sp.Frequency[k];
        const auto z = cell.Z(sp.Frequency[k]);
        sp.ZReal[k] = z.real();
        sp.ZImag[k] = -z.imag();
    }
    // This count runs from row 1 and includes the measured points: 30 + 6 = 36. PointCount stays
    // at 30 and marks where the measured rows end.
    sp.ExtendedPointCount = 36;
    State().Run.ExtrapolatedView = true;
    for (int kind : {1, 2, 6}) {
        f.Replot(kind);
        chart::TPointSeries& ext = Chart().Plots().Series(2);
        ASSERT_EQ(ext.Count(), 6) << kind;
        for (int index = 0; index < 6; ++index) {
            ClickPoint(2, index);
            const int row = State().Run.SelectedPoint;
            // Rows 31 and up lie beyond PointCount, which tells a point of the tail from a
            // measured one.
            ASSERT_GE(row, 31) << kind;
            // The row is the one whose values the point shows.
            if (kind == 1) {
                EXPECT_EQ(ext.GetxValue(index), sp.ZReal[row]);
                EXPECT_EQ(ext.GetyValue(index), sp.ZImag[row]);
            } else {
                EXPECT_EQ(ext.GetxValue(index), sp.Frequency[row]);
            }
            const double fr = sp.Frequency[row];
            const double factor = fr > 1 ? 1 : fr > 1e-3 ? 1e3 : 1e6;
            // rfind with start position 0 can match only at the beginning, so this is a test for
            // the prefix.
            EXPECT_EQ(f.Label6->text().toStdString().rfind("(" + FormatGeneralText(fr * factor, 3, 2), 0), 0u)
                << f.Label6->text().toStdString();
        }
        services.messages.clear();
        f.DeleteSelectedPoint1Click();
        EXPECT_EQ(sp.PointCount, 30);
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_EQ(services.messages.transcript()[0].text, "calculated data point.");
    }
    // A measured point goes; the extension moves down with the rows.
    f.Replot(2);
    // Read before the deletion, since afterwards this value is expected one row lower, in row 30.
    const double firstExtended = sp.Frequency[31];
    int first = -1;  // the point of row 1 (100 kHz), wherever the series keeps it
    for (int i = 0; i < Chart().Plots().Series(1).Count(); ++i)
        if (Chart().Plots().Series(1).GetxValue(i) == sp.Frequency[1]) first = i;
    ClickPoint(1, first);
    ASSERT_EQ(State().Run.SelectedPoint, 1);
    f.DeleteSelectedPoint1Click();
    // Both counts drop by one, 30 to 29 and 36 to 35, so the tail keeps its six rows and still
    // begins right after the last measured one.
    EXPECT_EQ(sp.PointCount, 29);
    EXPECT_EQ(sp.ExtendedPointCount, 35);
    EXPECT_EQ(sp.Frequency[30], firstExtended);
}

// Checks that a deleted outlier has no influence left on the fit. Row 12 is spoilt in memory after
// loading, then found in the plot by its frequency, clicked and deleted.
TEST_F(ToolsTest, TheNextFitUsesTheRemainingPoints) {
    MakeProgramFolder("tools_fit_after_delete");
    TMainForm& f = StartLumarest();
    std::vector<double> freqs;
    for (int k = 0; k < 30; ++k) freqs.push_back(1e5 * std::pow(10.0, -k / 4.0));
    const Rcr cell{10, 2e-5, 100};
    Open(f, WriteRows("fit.txt", freqs, cell));
    // Spoil one point and delete it: the fit then meets the circuit exactly.
    State().Spectrum.ZReal[12] *= 3;
    // The series must be rebuilt after the spectrum was changed by hand, so that the click lands
    // on a plot of the current data.
    f.Replot(2);
    int index = -1;
    for (int i = 0; i < Chart().Plots().Series(1).Count(); ++i)
        if (Chart().Plots().Series(1).GetxValue(i) == State().Spectrum.Frequency[12]) index = i;
    ASSERT_GE(index, 0);
    ClickPoint(1, index);
    ASSERT_EQ(State().Run.SelectedPoint, 12);
    f.DeleteSelectedPoint1Click();
    ASSERT_EQ(State().Spectrum.PointCount, 29);
    FitRcr(f, false);
    ASSERT_TRUE(State().Run.ResultsComputed);
    // 25: the 29 points left, less the three parameters of R(CR) and one more. A fit still
    // counting the deleted point would give 26.
    EXPECT_EQ(State().Fit.ChiSqDivisor, 29 - 4);
    EXPECT_NEAR(State().Params.Value[1], 10, 1e-3);
    EXPECT_NEAR(State().Params.Value[2], 2e-5, 2e-9);
    EXPECT_NEAR(State().Params.Value[3], 100, 1e-2);
    testing_support::ExpectRowsOfRcr(cell, testing_support::RowsOf::Calculated, 1e-4, "after the deletion", 20);
}

// Clicks frequencies exactly on the unit limits and two between them, and compares the start of
// the label with texts worked out by hand.
TEST_F(ToolsTest, FrequencyUnitsOfTheLabelAndTheLimitsOfEachUnit) {
    MakeProgramFolder("tools_units");
    TMainForm& f = StartLumarest();
    std::vector<double> freqs;
    // Two points per decade from 10^6 down to 10^(6 - 9) = 10^-3 Hz, so every limit is itself a
    // point. The file's rounding to ten decimals of the mantissa lets 1e3 or 1e-3 be read back
    // exactly, which the strict limits need.
    for (int k = 0; k <= 18; ++k) freqs.push_back(std::pow(10.0, 6 - k / 2.0));
    Open(f, WriteRows("units.txt", freqs, Rcr{10, 2e-5, 100}));
    f.Replot(2);  // Bode: the frequency on the horizontal axis, rising
    chart::TPointSeries& s = Chart().Plots().Series(1);
    // Worked by hand: 1e6 Hz is 1000 kHz (the limit belongs to the lower
    // unit), shown with 3 digits as 1E03; 10^5.5 Hz = 316.2 kHz.
    struct Case {
        double f;
        const char* start;
    } cases[] = {{1e6, "(1E03kHz, "}, {1e3, "(1E03Hz, "}, {1, "(1E03mHz, "}, {1e-3, "(1E03uHz, "},
                 {std::pow(10.0, 5.5), "(316kHz, "}, {std::pow(10.0, -2.5), "(3.16mHz, "}};
    for (const Case& c : cases) {
        int index = -1;
        for (int i = 0; i < s.Count(); ++i)
            if (std::abs(s.GetxValue(i) - c.f) <= 1e-9 * c.f) index = i;
        ASSERT_GE(index, 0) << c.f;
        ClickPoint(1, index);
        const std::string label = f.Label6->text().toStdString();
        EXPECT_EQ(label.substr(0, std::string(c.start).size()), c.start) << label;
    }
    // With the decimal-comma option the numbers take a comma.
    State().Options.PeriodDecimal = false;
    // An absolute tolerance is enough here: the neighbours of 3.16 mHz are 1 mHz and 10 mHz, so
    // only one point can match.
    for (int i = 0; i < s.Count(); ++i)
        if (std::abs(s.GetxValue(i) - std::pow(10.0, -2.5)) <= 1e-9) ClickPoint(1, i);
    EXPECT_EQ(f.Label6->text().toStdString().substr(0, 10), "(3,16mHz, ");
    State().Options.PeriodDecimal = true;
}

// Deletion is refused without a selection and for a point of the calculated series. The presses at
// the end bypass ClickPoint to send a mouse press with no series click after it.
TEST_F(ToolsTest, ACalculatedPointCannotBeDeletedAndAPressElsewhereHidesTheLabel) {
    MakeProgramFolder("tools_calc_point");
    TMainForm& f = StartLumarest();
    std::vector<double> freqs;
    for (int k = 0; k < 30; ++k) freqs.push_back(1e5 * std::pow(10.0, -k / 4.0));
    Open(f, WriteRows("calc.txt", freqs, Rcr{10, 2e-5, 100}));
    // Before any click.
    f.DeleteSelectedPoint1Click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "calculated data point.");
    FitRcr(f, false);
    ASSERT_TRUE(State().Run.ResultsComputed);
    f.Replot(1);
    // Makes sure that index 3, clicked next, exists in the calculated series.
    ASSERT_GT(Chart().Plots().Series(2).Count(), 5);
    ClickPoint(2, 3, 120, 80);
    // The click does select a row here, so the refusal that follows cannot be put down to an empty
    // selection.
    EXPECT_GT(State().Run.SelectedPoint, 0);
    services.messages.clear();
    f.DeleteSelectedPoint1Click();
    EXPECT_EQ(State().Spectrum.PointCount, 30);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot delete");
    // The same pixel again keeps the label; a press beside the points hides it.
    chart::TCustomChart& c = Chart().Plots().Chart();
    f.grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/MainForm-point-label.png");
    c.OnMouseDown(&c, chart::mbLeft, {}, 120, 80);
    EXPECT_FALSE(f.Label6->isHidden());
    // One pixel to the right is already a different place, and with no series click following, the
    // label goes.
    c.OnMouseDown(&c, chart::mbLeft, {}, 121, 80);
    EXPECT_TRUE(f.Label6->isHidden());
}

// Drives the calculator dialog with typed texts. The closed form is C = (Yo R)^(1/n) / R; the
// first case has Yo R = 2e-3 and 1/n = 1.25, which is the product written out beside it.
TEST_F(ToolsTest, PseudocapacitanceAgainstItsClosedForm) {
    MakeProgramFolder("tools_pseudocap");
    TMainForm& f = StartLumarest();
    const std::string badN = "The frequency power n must lie above 0 and not above 1 (0 < n <= 1).";
    const std::string badYoR = "Yo and R must both be positive.";
    struct Case {
        const char *yo, *n, *r;
        bool decimalComma;
        const char* shown;       // "" when refused
        // Doubles as the flag for a refusal: null means the input is accepted and no message may
        // appear.
        const std::string* why;  // the refusal's text
    } cases[] = {
        // 2e-5 * (2e-3)^0.25 = 2e-5 * 0.211474 = 4.22949e-6
        {"2E-5", "0.8", "100", false, "4.229E-6", nullptr},
        {"2E-5", "0,8", "100", true, "4,229E-6", nullptr},
        // n = 1 is a capacitor: C = Yo. An n outside (0, 1] is refused.
        {"1E-5", "1", "12345", false, "1E-5", nullptr},
        {"1E-5", "0", "100", false, "", &badN},
        {"1E-5", "-0.5", "100", false, "", &badN},
        {"1E-5", "1.5", "100", false, "", &badN},
        {"1E-5", "1.0001", "100", false, "", &badN},
        // Yo and R each above 0: two negatives make no positive product.
        {"1E-5", "0.9", "-100", false, "", &badYoR},
        {"0", "0.9", "100", false, "", &badYoR},
        {"-1E-5", "0.5", "-1000", false, "", &badYoR},
        {"-1E-5", "0.5", "1000", false, "", &badYoR},
        {"1E-5", "0.5", "0", false, "", &badYoR},
        // The whole number shows, first digit included.
        {"2.625E-16", "1", "3", false, "2.625E-16", nullptr},
        {"1E-300", "1", "3", false, "1E-300", nullptr},
        {"4.2E-304", "1", "3", false, "4.2E-304", nullptr},
    };
    for (const Case& c : cases) {
        // PeriodDecimal is the opposite of the table's flag. It is set before the dialog opens,
        // since it governs both how "0,8" is read and how the result is shown.
        State().Options.PeriodDecimal = !c.decimalComma;
        services.messages.clear();
        modal.runner.answers = {true};
        // No case expects "?", so if the dialog's callback never ran, the comparison fails, even
        // for refused input, where an empty text is expected.
        std::string shown = "?";
        // Runs while the modal dialog is open, so it must be in place before the menu handler is
        // called. The cast to a reference throws if some other dialog opens instead.
        modal.runner.whileOpen = [&](QDialog& d) {
            auto& w = dynamic_cast<dialogs::TCPEForm&>(d);
            w.FormActivate();
            w.Edit1->setText(c.yo);
            w.Edit2->setText(c.n);
            w.Edit3->setText(c.r);
            w.GoBitBtn->click();
            shown = w.Edit4->text().toStdString();
            EXPECT_TRUE(testing_support::ShowsWholeText(*w.Edit4)) << shown;
            // Wrapping one side in std::string compares the characters; two const char pointers
            // would compare addresses.
            if (c.shown == std::string("4.229E-6"))
                w.grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/CPEForm.png");
            w.OkBitBtn->click();
        };
        f.PseudocapacitanceCalculator1Click();
        const std::string what = std::string(c.yo) + " " + c.n + " " + c.r;
        ASSERT_EQ(modal.runner.shown.back().caption, " Pseudocapacitance Calculator");
        EXPECT_EQ(shown, c.shown) << what;
        ASSERT_EQ(services.messages.transcript().size(), c.why ? 1u : 0u) << what;
        if (c.why) {
            EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot calculate") << what;
            EXPECT_EQ(services.messages.transcript()[0].text, *c.why) << what;
        }
    }
    State().Options.PeriodDecimal = true;
    // The callback holds references to variables of the loop that are gone by now, so it is
    // removed before anything else can open a dialog.
    modal.runner.whileOpen = nullptr;
}
