// Lumarest's Extrapolate menu driven through the real main window and the
// extrapolation dialog: the flags after each command (refusals included),
// Find's summary reloaded best first, Stop between orders, the extended file
// read back through the data reader, Cancel in its save dialog, and the
// Kramers-Kronig view of a consistent spectrum against a drifting one.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/LumarestCommands.h"
#include "core/ExportTables.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "kk/windows/TPolyForm.h"
#include "mainwindow/MainRoadFixture.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;
namespace fs = std::filesystem;
using platform::MsgResult;

namespace {

// R(CR)(QR) from 100 kHz down to 0.1 Hz, 10 points a decade; with `drift`
// the real part grows by that fraction from the first point to the last, as
// a corroding electrode's does while it is measured: no impedance has such a
// spectrum, and the transforms tell.
constexpr int kRcrqrPoints = 61;

// The frequency of point k (from 0) of WriteRcrqr's spectrum.
double RcrqrFrequency(int k) { return 1e5 * std::pow(10.0, -k / 10.0); }

// Rs + (C || R) + (Q || R) at f.
std::complex<double> Rcrqr(double f) {
    const std::complex<double> jw(0.0, 2 * M_PI * f);
    return 10.0 + 100.0 / (1.0 + 100.0 * 2e-6 * jw) + 1000.0 / (1.0 + 1000.0 * 1e-4 * std::pow(jw, 0.8));
}

fs::path WriteRcrqr(const fs::path& p, double drift = 0.0) {
    std::ofstream out(p);
    out.precision(12);
    const int n = kRcrqrPoints;
    for (int k = 0; k < n; ++k) {
        const double f = RcrqrFrequency(k);
        std::complex<double> z = Rcrqr(f);
        z = {z.real() * (1.0 + drift * k / (n - 1)), z.imag()};
        out << std::scientific << f << ' ' << z.real() << ' ' << z.imag() << "\n";
    }
    return p;
}

// The chi-squared text a parameter file of R(CR) with the values of
// WriteRcrParameterFile holds for WriteRcrqr's spectrum without drift:
// squared deviations over the calculated |Z|^2 (modulus weighting), per
// points less four.
std::string RcrChiSquareWithRcrqr() {
    double sum = 0.0;
    for (int k = 0; k < kRcrqrPoints; ++k) {
        const double f = RcrqrFrequency(k);
        const std::complex<double> jw(0.0, 2 * M_PI * f);
        const std::complex<double> calc = 12.0 + 1.0 / (jw * 2e-5 + 1.0 / 90.0);
        sum += std::norm(calc - Rcrqr(f)) / std::norm(calc);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", sum / (kRcrqrPoints - 4));
    return text;
}

class ExtrapolateTest : public MainRoadTest {
protected:
    kkwin::TPolyForm& Poly() { return *dynamic_cast<kkwin::TPolyForm*>(form->FindWindow("PolyForm")); }

    // Runs "Apply Kramers-Kronig" with the dialog answered: request 1..3 and
    // OK, or Cancel.
    // `afterOk` runs as the dialog has taken its values.
    void Apply(TMainForm& f, int request, bool ok = true, int degree = 0,
               const std::function<void()>& afterOk = nullptr) {
        modal.runner.whileOpen = [&](QDialog& d) {
            auto& poly = dynamic_cast<kkwin::TPolyForm&>(d);
            poly.show();  // its activation, as the modal loop would show it
            (request == 1 ? poly.FindButton : request == 3 ? poly.EvaluateButton : poly.ViewButton)->setChecked(true);
            if (degree) poly.Edit1->setValue(degree);
            if (ok) poly.OkBitBtn1Click(); else poly.reject();
            if (ok && afterOk) afterOk();
        };
        modal.runner.answers.push_back(ok);
        apps::LumarestCommands::Of(f)->Extrapolate1Click();
        modal.runner.whileOpen = nullptr;
    }

    struct Flags {
        bool extrapolated, kk;
        int points;  // PointCount
        bool operator==(const Flags&) const = default;
    };
    static Flags Now() {
        const ProgramState& s = State();
        return {s.Run.ExtrapolatedView, s.Run.KKView, s.Spectrum.PointCount};
    }

    // Runs `command` with a stop requested at the `at`-th message it lets
    // through.
    void Stopped(int at, const std::function<void()>& command) {
        services.pump.calls = 0;
        services.pump.stopAfter = at;
        services.pump.onStop = [] { State().Run.StopRequested = true; };
        command();
        services.pump.stopAfter = -1;
        ASSERT_TRUE(State().Run.StopRequested);
    }

    // The chart drawn now writes the texts `before` holds.
    void ExpectTextsDrawn(const std::vector<WrittenText>& before) {
        const std::vector<WrittenText> after = ChartTextsDrawn();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].text, before[i].text) << i;
            EXPECT_EQ(std::tie(after[i].x, after[i].y), std::tie(before[i].x, before[i].y)) << i;
        }
    }
};

// New data after retrieved results have no results: the texts under the
// chart show no chi-squared for them, neither after they are opened nor
// after points are added or removed ("Chsq:" read 0.00E+00, computed by
// nothing, as if the results file retrieved for the data before were theirs).
TEST_F(ExtrapolateTest, NoChiSquaredIsShownForDataWithoutResults) {
    MakeProgramFolder("kk_no_chi_squared");
    TMainForm& f = StartLumarest();
    const fs::path par = root / "par" / "rcrqr, R(CR).par";
    WriteRcrParameterFile(par, 1, RcrChiSquareWithRcrqr());
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    services.fileDialogs.AnswerOpen(par.string());
    f.RetrieveParsClick();
    ASSERT_TRUE(State().Run.ResultsFileSet);
    auto chsq = [&] {
        const std::vector<WrittenText> t = ChartTextsDrawn();
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].text == "Chsq:") return t[i + 1].text;
        return std::string("-");
    };
    ASSERT_NE(chsq(), "-");
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "other.txt", 0.01).string());
    f.Open1Click();
    EXPECT_EQ(chsq(), "-") << "opened";
    Apply(f, 2);
    apps::LumarestCommands::Of(f)->Addpoints1Click();
    EXPECT_EQ(chsq(), "-") << "points added";
    services.messages.Answer(MsgResult::Yes);  // Same as previous selection: Try again?
    Apply(f, 2);
    apps::LumarestCommands::Of(f)->Removepoints1Click();
    EXPECT_EQ(chsq(), "-") << "points removed";
}

TEST_F(ExtrapolateTest, CommandsFollowTheStateTable) {
    MakeProgramFolder("kk_commands");
    TMainForm& f = StartLumarest();

    // Without data: message 1 before the dialog opens.
    apps::LumarestCommands::Of(f)->Extrapolate1Click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "No file is opened.");
    EXPECT_TRUE(modal.runner.shown.empty());

    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    const int file = State().Spectrum.FilePointCount;
    ASSERT_EQ(file, 61);
    services.messages.clear();

    struct Step {
        const char* name;
        std::function<void()> run;
        Flags after;          // points: -1 file count, -2 extended count
        const char* message;  // the one box shown, or ""
    };
    const std::vector<Step> steps = {
        {"Add Points before any extrapolation", [&] { apps::LumarestCommands::Of(f)->Addpoints1Click(); }, {false, false, -1},
         "No data points to add."},
        {"Cancel in the dialog", [&] { Apply(f, 2, false); }, {false, false, -1}, ""},
        {"View", [&] { Apply(f, 2); }, {true, false, -1}, ""},
        {"View again, No to Try again?",
         [&] {
             services.messages.Answer(MsgResult::No);
             Apply(f, 2);
         },
         {true, false, -1}, "Try again?"},
        {"Evaluate", [&] { Apply(f, 3); }, {false, true, -2}, ""},
        {"Remove Points", [&] { apps::LumarestCommands::Of(f)->Removepoints1Click(); }, {false, true, -1}, ""},
        {"Calculate Impedance", [&] { apps::LumarestCommands::Of(f)->Recalc1Click(); }, {false, true, -1}, ""},
        {"View", [&] { Apply(f, 2); }, {true, false, -1}, ""},
        {"Add Points", [&] { apps::LumarestCommands::Of(f)->Addpoints1Click(); }, {false, false, -2}, ""},
        {"Add Points again: nothing left to add", [&] { apps::LumarestCommands::Of(f)->Addpoints1Click(); }, {false, false, -2},
         "No data points to add."},
    };
    for (const Step& s : steps) {
        services.messages.clear();
        s.run();
        Flags want = s.after;
        want.points = want.points == -1 ? file : State().Spectrum.ExtendedPointCount;
        EXPECT_EQ(Now(), want) << s.name << ": extrapolated " << Now().extrapolated << " kk " << Now().kk
                               << " points " << Now().points;
        const auto& t = services.messages.transcript();
        if (*s.message) {
            ASSERT_EQ(t.size(), 1u) << s.name;
            EXPECT_EQ(t[0].text, s.message) << s.name;
        } else {
            EXPECT_TRUE(t.empty()) << s.name << ": " << (t.empty() ? "" : t[0].text);
        }
    }
    EXPECT_GT(State().Spectrum.ExtendedPointCount, file);
    // The dialog chose the first of the default degrees when it opened.
    EXPECT_EQ(State().Files.SelectedSpecName, "6DUO");
}

TEST_F(ExtrapolateTest, FindWritesASummaryThatTheDialogReloadsBestFirst) {
    MakeProgramFolder("kk_find");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    Apply(f, 1);
    EXPECT_TRUE(State().Extrap.OrderScanDone);
    EXPECT_TRUE(State().Run.ExtrapolatedView);
    const fs::path sum = root / "temp" / "rcrqr.sum";
    ASSERT_TRUE(fs::exists(sum));

    // The summary's rows rank the five degrees by the product column.
    std::ifstream in(sum);
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(in, line);
    std::vector<std::string> labels;
    std::vector<double> products;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int rank;
        std::string label;
        double zr, cont, dev, product;
        if (row >> rank >> label >> zr >> cont >> dev >> product) {
            labels.push_back(label);
            products.push_back(product);
        }
    }
    ASSERT_EQ(labels.size(), 5u);
    for (size_t i = 1; i < products.size(); ++i) EXPECT_LE(products[i - 1], products[i]);

    // Opened again, the dialog shows them best first, the best chosen.
    kkwin::TPolyForm& poly = Poly();
    poly.show();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(poly.OrderButtons[k]->text().toStdString(), labels[k]) << k;
    EXPECT_TRUE(poly.OrderButtons[0]->isChecked());
    EXPECT_EQ(poly.OrderButtons[0]->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_NE(poly.OrderButtons[1]->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(poly.Edit1->value(), labels[0][0] - '0');
    EXPECT_FALSE(poly.Memo1->toPlainText().isEmpty());
    poly.hide();
}

// Each request of the Extrapolate menu draws the chart once, when it ends
// (the searches draw after every degree they evaluate; the order scan drew
// the chart eight times, each a new layout of the whole chart), and what it
// leaves is what the searches give when they are called directly from the
// state the request started from: every figure to the last bit, the rows,
// the summary file and the chart's texts where they stand.
TEST_F(ExtrapolateTest, EachRequestDrawsTheChartOnceAndLeavesWhatTheSearchesGive) {
    MakeProgramFolder("kk_drawn_once");
    TMainForm& f = StartLumarest();
    const fs::path data = WriteRcrqr(root / "data" / "rcrqr.txt");
    services.fileDialogs.AnswerOpen(data.string());
    f.Open1Click();
    const fs::path sum = root / "temp" / "rcrqr.sum";

    struct Outcome {
        ExtrapolationState ex;
        std::string spec;
        bool extrapolated, kk, results;
        int points, extended;
        std::vector<double> rows;  // w, Z', Z'' of every point, then KKReal, KKImag
        std::string summary;
        std::vector<std::string> chart;  // texts with their places
    };
    auto outcome = [&] {
        const ProgramState& s = State();
        Outcome o{s.Extrap, s.Files.SelectedSpecName, s.Run.ExtrapolatedView, s.Run.KKView,
                  s.Run.ResultsComputed, s.Spectrum.PointCount, s.Spectrum.ExtendedPointCount, {}, ReadText(sum), {}};
        for (int i = 1; i <= s.Spectrum.ExtendedPointCount; ++i)
            for (double v : {s.Spectrum.Omega[i], s.Spectrum.ZReal[i], s.Spectrum.ZImag[i]}) o.rows.push_back(v);
        for (int i = 1; i <= s.Spectrum.PointCount; ++i)
            for (double v : {s.Spectrum.KKReal[i], s.Spectrum.KKImag[i]}) o.rows.push_back(v);
        for (const WrittenText& t : ChartTextsDrawn())
            o.chart.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
        return o;
    };
    auto expectSame = [](const Outcome& a, const Outcome& b, const std::string& what) {
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(a.ex.OrderLabels[k], b.ex.OrderLabels[k]) << what << ", rank " << k;
            EXPECT_EQ(a.ex.OrderContinuities[k], b.ex.OrderContinuities[k]) << what << ", rank " << k;
            EXPECT_EQ(a.ex.OrderDeviations[k], b.ex.OrderDeviations[k]) << what << ", rank " << k;
        }
        EXPECT_EQ(a.ex.ExtrapolationOrder, b.ex.ExtrapolationOrder) << what;
        EXPECT_EQ(a.ex.ZRealAt1, b.ex.ZRealAt1) << what;
        EXPECT_EQ(a.ex.KKResidual, b.ex.KKResidual) << what;
        EXPECT_EQ(a.ex.OrderScanDone, b.ex.OrderScanDone) << what;
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(a.ex.HighFreqFit[k], b.ex.HighFreqFit[k]) << what;
        EXPECT_EQ(a.spec, b.spec) << what;
        EXPECT_EQ(std::tie(a.extrapolated, a.kk, a.results, a.points, a.extended),
                  std::tie(b.extrapolated, b.kk, b.results, b.points, b.extended))
            << what;
        EXPECT_EQ(a.rows, b.rows) << what;
        EXPECT_EQ(a.summary, b.summary) << what;
        EXPECT_EQ(a.chart, b.chart) << what;
    };

    ProgramState start;
    auto takeStart = [&] { start = State(); };
    // The direct calls, as the command makes them from the state at OK.
    auto fromStart = [&] {
        State() = start;
        ExtrapolationState& ex = State().Extrap;
        ex.OmegaLow = ex.OmegaAtN / ex.ExtrapDivisor;
        kk::ClearTailSystemCache();
        kk::ClearTransformCache();
        return &ex;
    };
    RunState& run = State().Run;
    // View and Evaluate begin with the tail search.
    auto tailSearched = [&] {
        ExtrapolationState* ex = fromStart();
        ex->KKResidual = kk::TailZrInfSearch();
        run.ExtrapolatedView = true;
        return ex;
    };
    struct Request {
        const char* name;
        std::function<void()> inWindow;
        std::function<void()> direct;
    };
    const std::vector<Request> requests = {
        {"Find", [&] { Apply(f, 1, true, 0, takeStart); },
         [&] {
             fromStart();
             kk::ScanExtrapolationOrders(data.string());
             State().Extrap.OrderScanDone = true;
             f.Replot(run.PlotKind);
         }},
        {"View", [&] { Apply(f, 2, true, 0, takeStart); },
         [&] {
             ExtrapolationState* ex = tailSearched();
             kk::EvaluateKramersKronig(ex->ZrInfSearchOn);
             kk::SolveTailPolynomials(ex->ZRealAt1);
             ex->KKResidual = kk::TailDeviation();
             run.KKView = false;
             State().Spectrum.PointCount = State().Spectrum.FilePointCount;
             run.ResultsComputed = run.ExtrapolatedView = true;
             f.Replot(run.PlotKind);
         }},
        {"Evaluate", [&] { Apply(f, 3, true, 0, takeStart); },
         [&] {
             ExtrapolationState* ex = tailSearched();
             ex->KKResidual = kk::EvaluateKramersKronig(ex->ZrInfSearchOn);
             f.Replot(run.PlotKind);
         }},
        {"Calculate Impedance",
         [&] {
             takeStart();
             apps::LumarestCommands::Of(f)->Recalc1Click();
         },
         [&] {
             ExtrapolationState* ex = fromStart();
             ex->KKResidual = kk::EvaluateKramersKronig(false);
         }},
    };
    for (const Request& r : requests) {
        services.messages.clear();
        const size_t replots = f.ReplotLog.size();
        r.inWindow();
        EXPECT_TRUE(services.messages.transcript().empty()) << r.name;
        EXPECT_EQ(f.ReplotLog.size(), replots + 1) << r.name << ": the chart drawn more than once";
        const Outcome shown = outcome();
        r.direct();
        expectSame(shown, outcome(), r.name);
    }
}

TEST_F(ExtrapolateTest, DialogLabelsFollowTheFrequencyLimitButOnlyOkTakesIt) {
    MakeProgramFolder("kk_limits");
    TMainForm& f = StartLumarest();
    (void)f;
    kkwin::TPolyForm& poly = Poly();
    State().Extrap.ExtrapDivisor = 100;
    poly.show();
    // The groups' captions, each shown whole: a box narrower than its
    // minimum would cut its title.
    for (const auto& [box, title] : {std::pair<QGroupBox*, const char*>{poly.FrequencyLimitBox, "Frequency limit"},
                                     {poly.OrderBox, "Specifications"},
                                     {poly.RequestBox, "Next request?"}}) {
        EXPECT_EQ(box->title().toStdString(), title);
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << title;
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title())) << title;
    }
    poly.RadioButton6->click();
    std::vector<std::string> captions;
    for (auto* b : poly.OrderButtons) captions.push_back(b->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"6TRIO", "5TRIO", "7TRIO", "4TRIO", "8TRIO"}));
    EXPECT_EQ(State().Extrap.ExtrapDivisor, 100);
    poly.OrderButtons[3]->click();  // "4TRIO"
    EXPECT_EQ(poly.Edit1->value(), 4);
    poly.OkBitBtn1Click();
    EXPECT_EQ(State().Extrap.ExtrapDivisor, 1000);
    EXPECT_EQ(State().Extrap.ExtrapolationOrder, 4);
    EXPECT_EQ(State().Files.SelectedSpecName, "4TRIO");

    // Print with nothing in the memo; Copy puts the memo on the clipboard.
    poly.show();
    poly.PrintPlusBtnClick();
    ASSERT_FALSE(services.messages.transcript().empty());
    EXPECT_EQ(services.messages.transcript().back().text, "Cannot print");
    EXPECT_EQ(services.messages.transcript().back().caption, "Nothing to print...");
    poly.hide();
}

TEST_F(ExtrapolateTest, StopEndsTheOrderScanBetweenOrders) {
    MakeProgramFolder("kk_stop");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    const size_t replots = f.ReplotLog.size();
    // The stop comes with the second message let through, early in the first degree.
    services.pump.calls = 0;
    services.pump.stopAfter = 2;
    services.pump.onStop = [] { State().Run.StopRequested = true; };
    Apply(f, 1);
    services.pump.stopAfter = -1;
    EXPECT_TRUE(State().Run.StopRequested);
    // No summary of a half scan, and no closing replot.
    std::ifstream in(root / "temp" / "rcrqr.sum");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "");
    EXPECT_EQ(f.ReplotLog.size(), replots);
    // A stop during the first degree leaves the later ones unevaluated: the
    // scan let far fewer messages through than a whole one.
    EXPECT_LT(services.pump.calls, 40);
}

// The searches' drawing is held until the request ends. A Find stopped in
// its second degree leaves the chart as it was before (it used to show the
// first degree's Kramers-Kronig view, a figure of a scan that never ended);
// a plot kind a person chooses while the scan runs is drawn at once, and
// the scan's own drawing at its end follows that kind.
TEST_F(ExtrapolateTest, AStoppedFindDrawsNothingAndAKindChosenMeanwhileShowsAtOnce) {
    MakeProgramFolder("kk_held_drawing");
    TMainForm& f = StartLumarest();
    const fs::path data = WriteRcrqr(root / "data" / "rcrqr.txt");
    auto open = [&] {
        services.fileDialogs.AnswerOpen(data.string());
        f.Open1Click();
    };
    open();
    services.pump.calls = 0;
    Apply(f, 1);
    const int whole = services.pump.calls;  // messages let through by a whole scan of five degrees
    ASSERT_GT(whole, 100);

    open();
    const std::vector<WrittenText> before = ChartTextsDrawn();
    size_t replots = f.ReplotLog.size();
    services.pump.calls = 0;
    services.pump.stopAfter = whole / 3;
    services.pump.onStop = [] { State().Run.StopRequested = true; };
    Apply(f, 1);
    EXPECT_TRUE(State().Run.StopRequested);
    EXPECT_EQ(f.ReplotLog.size(), replots) << "a stopped scan drew the chart";
    // Drawn again later, the chart is the same: the stopped scan left no
    // view of its own behind ("Spec:" and "Chsq:" of a degree it had not
    // finished used to appear over the data).
    ExpectTextsDrawn(before);

    open();
    replots = f.ReplotLog.size();
    services.pump.calls = 0;
    services.pump.onStop = [&] { f.Bode1Click(); };
    Apply(f, 1);
    services.pump.stopAfter = -1;
    EXPECT_FALSE(State().Run.StopRequested);
    EXPECT_EQ(std::vector<int>(f.ReplotLog.begin() + static_cast<long>(replots), f.ReplotLog.end()),
              (std::vector<int>{2, 2}));
}

// A Find stopped after one that ended: what a later drawing shows, and what
// the next request starts from, is the finished Find's (its best degree,
// its view, its "Spec:" and "Chsq:", the rows of its extended spectrum),
// not a degree the stopped scan was half way through.
TEST_F(ExtrapolateTest, AStoppedFindLeavesTheLastFinishedFindAsItWas) {
    MakeProgramFolder("kk_stop_after_find");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    services.pump.calls = 0;
    Apply(f, 1);
    const int whole = services.pump.calls;
    ASSERT_GT(whole, 100);
    ASSERT_TRUE(State().Run.ExtrapolatedView);
    const Flags found = Now();
    const std::string spec = State().Files.SelectedSpecName;
    const int order = State().Extrap.ExtrapolationOrder;
    const double residual = State().Extrap.KKResidual;
    const SpectrumBlock rows = State().Spectrum;
    const std::vector<WrittenText> before = ChartTextsDrawn();
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const WrittenText& t) { return t.text == "Spec:"; }));

    // Stopped in its fourth degree (the best of the first scan is not 7 or 8
    // here, so the degree it stops in differs from the one it found).
    Stopped(whole * 7 / 10, [&] { Apply(f, 1); });
    EXPECT_EQ(Now(), found);
    EXPECT_EQ(State().Files.SelectedSpecName, spec);
    EXPECT_EQ(State().Extrap.ExtrapolationOrder, order);
    EXPECT_EQ(State().Extrap.KKResidual, residual);
    for (int i = 1; i <= rows.ExtendedPointCount; ++i) {
        EXPECT_EQ(State().Spectrum.ZReal[i], rows.ZReal[i]) << i;
        EXPECT_EQ(State().Spectrum.KKReal[i], rows.KKReal[i]) << i;
    }
    ExpectTextsDrawn(before);
}

// "Calculate Impedance" stopped part way (after its first transform) after
// "Remove Points": the spectrum keeps the measured points only, as before
// the command, and a later drawing shows what it showed then.
TEST_F(ExtrapolateTest, AStoppedCalculateImpedanceLeavesTheSpectrumAsItWas) {
    MakeProgramFolder("kk_stop_recalc");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    Apply(f, 3);
    apps::LumarestCommands::Of(f)->Removepoints1Click();
    const Flags removed = Now();
    ASSERT_EQ(removed.points, State().Spectrum.FilePointCount);
    const double residual = State().Extrap.KKResidual;
    const std::vector<WrittenText> before = ChartTextsDrawn();
    Stopped(2, [&] { apps::LumarestCommands::Of(f)->Recalc1Click(); });
    EXPECT_EQ(Now(), removed);
    EXPECT_EQ(State().Extrap.KKResidual, residual);
    ExpectTextsDrawn(before);
}

TEST_F(ExtrapolateTest, TheExtendedFileReadsBackAndCancelWritesNothing) {
    MakeProgramFolder("kk_save");
    TMainForm& f = StartLumarest();
    const fs::path data = WriteRcrqr(root / "data" / "rcrqr.txt");
    services.fileDialogs.AnswerOpen(data.string());
    f.Open1Click();
    Apply(f, 2, true, 6);
    ASSERT_TRUE(State().Run.ExtrapolatedView);
    const int extended = State().Spectrum.ExtendedPointCount;
    ASSERT_GT(extended, 61);

    // No to the proposed name, then Cancel: nothing is written anywhere.
    services.messages.Answer(MsgResult::No);
    services.fileDialogs.AnswerSave(std::nullopt);
    apps::LumarestCommands::Of(f)->Saveasdata1Click();
    for (const auto& e : fs::recursive_directory_iterator(root))
        EXPECT_NE(e.path().extension(), ".ext") << e.path();
    EXPECT_EQ(State().Files.DataFileName, data.string());

    // Yes: the file is written and read back as the data set, every point.
    Apply(f, 2, true, 5);
    std::vector<std::array<double, 3>> rows;
    const SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.ExtendedPointCount; ++i) rows.push_back({sp.Frequency[i], sp.ZReal[i], sp.ZImag[i]});
    services.messages.Answer(MsgResult::Yes);
    apps::LumarestCommands::Of(f)->Saveasdata1Click();
    const fs::path ext = root / "data" / "rcrqr, 5DUO.ext";
    ASSERT_TRUE(fs::exists(ext));
    EXPECT_EQ(State().Files.DataFileName, ext.string());
    ASSERT_EQ(State().Spectrum.PointCount, static_cast<int>(rows.size()));
    EXPECT_FALSE(State().Run.KKView);
    EXPECT_FALSE(State().Run.ExtrapolatedView);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_NEAR(sp.Frequency[r], rows[i][0], 1e-6 * rows[i][0]) << r;
        EXPECT_NEAR(sp.ZReal[r], rows[i][1], 1e-6 * std::fabs(rows[i][1])) << r;
        EXPECT_NEAR(sp.ZImag[r], rows[i][2], 1e-6 * std::fabs(rows[i][2]) + 1e-12) << r;
    }
}

TEST_F(ExtrapolateTest, TheTransformsLieOnConsistentDataAndApartFromDriftingData) {
    struct Case {
        const char* name;
        double drift;
    } cases[] = {{"consistent", 0.0}, {"drifting", 0.3}};
    double residual[2] = {0, 0}, offset[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        MakeProgramFolder(std::string("kk_view_") + cases[c].name);
        TMainForm& f = StartLumarest();
        f.resize(664, 494);
        f.show();
        services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt", cases[c].drift).string());
        f.Open1Click();
        Apply(f, 2, true, 6);
        if (c == 0) {
            f.grab().save(PELLUCOR_TEST_OUTPUT_DIR "/Lumarest_extrapolated_view.png");
            Poly().show();
            Poly().grab().save(PELLUCOR_TEST_OUTPUT_DIR "/PolyForm.png");
            Poly().hide();
        }
        Apply(f, 3, true, 6);
        ASSERT_TRUE(State().Run.KKView) << cases[c].name;
        f.grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR "/Lumarest_kk_view_") + cases[c].name + ".png");
        if (c == 0) {
            // The ninth kind in this view: the slopes of data and transforms.
            apps::LumarestCommands::Of(f)->ZvsSqrtwClick();
            EXPECT_EQ(State().Run.PlotKind, 9);
            f.grab().save(PELLUCOR_TEST_OUTPUT_DIR "/Lumarest_kk_view_kind9.png");
            f.Nyquist1Click();
        }
        residual[c] = State().Extrap.KKResidual;
        // The largest gap between the data and the transform of Z'', relative to |Z|.
        const SpectrumBlock& sp = State().Spectrum;
        for (int i = 1; i <= sp.FilePointCount; ++i) {
            const double mod = std::hypot(sp.ZReal[i], sp.ZImag[i]);
            offset[c] = std::max(offset[c], std::fabs(sp.KKImag[i] - sp.ZImag[i]) / mod);
        }
        EndCase();
    }
    EXPECT_LT(offset[0], 0.02);
    EXPECT_GT(offset[1], 5 * offset[0]);
    EXPECT_GT(residual[1], 10 * residual[0]);
}

// A simulation over opened data replaces the frequencies and keeps the data
// aside; the rows beside its calculated ones are the data of before, at
// other frequencies. Until something brings the data back, the chart and the
// tables show and save the rows as the simulation they are, in simulate mode
// or out of it, and the transforms take the data back before they use them:
// never the data's values against the simulation's frequencies.
TEST_F(ExtrapolateTest, RowsOfASimulationAreNeitherShownSavedNorTransformedAsTheData) {
    // The transforms of the data alone, for comparison.
    MakeProgramFolder("kk_after_simulation_alone");
    double alone = 0;
    {
        TMainForm& f = StartLumarest();
        services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
        f.Open1Click();
        Apply(f, 3, true, 6);
        ASSERT_TRUE(State().Run.KKView);
        alone = State().Extrap.KKResidual;
        EndCase();
    }
    ASSERT_TRUE(std::isfinite(alone) && alone > 0);

    MakeProgramFolder("kk_after_simulation");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcrqr(root / "data" / "rcrqr.txt").string());
    f.Open1Click();
    ProgramState& s = State();
    s.Circuit.Code = "R(CR)";
    s.Params.ParamCount = 3;
    s.Params.Value[1] = 12.0;
    s.Params.Value[2] = 2e-5;
    s.Params.Value[3] = 90.0;
    s.Run.ParamsValid = true;
    s.Options.NoiseType = -1;  // the simulated rows are the circuit's own
    Windows().Par->ShowStartValues(false);
    f.SimulateCurrentModel(false);
    ASSERT_TRUE(s.Run.SimulatedResults);
    ASSERT_TRUE(s.Run.DataLoaded);
    const int simulated = s.Spectrum.PointCount;
    ASSERT_NE(simulated, kRcrqrPoints);
    // Simulate mode left without a fit (a model chosen and no run, the batch
    // window closed, ...).
    s.Run.SimulateMode = false;
    f.Replot(1);

    // The tables hold the simulation: its calculated columns only, every row.
    for (int kind = 1; kind <= ExportKindCount; ++kind) {
        const std::string table = FormatExportTable(kind);
        EXPECT_EQ(table.find("msd"), std::string::npos) << kind << "\n" << table;
        EXPECT_EQ(table.find("nan"), std::string::npos) << kind;
        EXPECT_NE(table.find("cal"), std::string::npos) << kind;
    }
    const std::string converted = FormatConvertedData();
    EXPECT_EQ(converted.find("nan"), std::string::npos);
    // Its first row is the simulation's capacitance at the simulation's first frequency.
    {
        std::istringstream in(converted);
        double f1 = 0, c1 = 0, c2 = 0;
        in >> f1 >> c1 >> c2;
        const std::complex<double> jw(0.0, 2 * M_PI * f1);
        const std::complex<double> z = 12.0 + 1.0 / (jw * 2e-5 + 1.0 / 90.0);
        const std::complex<double> c = 1.0 / (jw * z);
        EXPECT_EQ(f1, s.Spectrum.Frequency[1]);
        EXPECT_NEAR(c1, c.real(), 1e-5 * std::abs(c));
    }
    // The chart draws the simulation, and no measured points.
    EXPECT_EQ(Chart().Plots().Series(1).Count(), 0);
    EXPECT_EQ(Chart().Plots().Series(2).Count(), simulated);

    // The transforms take the data back: the opened file's points, and the
    // transforms of the data alone.
    Apply(f, 3, true, 6);
    ASSERT_TRUE(s.Run.KKView);
    EXPECT_FALSE(s.Run.SimulatedResults);
    EXPECT_EQ(s.Spectrum.FilePointCount, kRcrqrPoints);
    EXPECT_DOUBLE_EQ(s.Spectrum.Frequency[1], RcrqrFrequency(0));
    EXPECT_NEAR(s.Spectrum.ZReal[1], Rcrqr(RcrqrFrequency(0)).real(), 1e-9 * std::abs(Rcrqr(RcrqrFrequency(0))));
    EXPECT_DOUBLE_EQ(s.Extrap.KKResidual, alone);
}

}  // namespace

namespace {

// R(CR) with `n` points, 20 a decade down from 100 kHz; with `repeat` the
// second point has the first one's frequency.
fs::path WriteRcr(const fs::path& p, int n, bool repeat = false) {
    std::ofstream out(p);
    out.precision(12);
    for (int k = 0; k < n; ++k) {
        const double f = 1e5 * std::pow(10.0, -(repeat && k == 1 ? 0 : k) / 20.0);
        const std::complex<double> z = 10.0 + 100.0 / (1.0 + 100.0 * 2e-6 * std::complex<double>(0, 2 * M_PI * f));
        out << std::scientific << f << ' ' << z.real() << ' ' << z.imag() << "\n";
    }
    return p;
}

}  // namespace

// A spectrum that fills the data rows leaves no room for extrapolated
// points: every request says so once and changes nothing, and Save
// Extrapolated says the same instead of saving nothing.
TEST_F(ExtrapolateTest, ASpectrumWithoutRoomForExtrapolatedPointsIsToldWhy) {
    MakeProgramFolder("kk_no_room");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcr(root / "data" / "full.txt", MaxPoints - 1).string());
    f.Open1Click();
    ASSERT_EQ(State().Spectrum.FilePointCount, MaxPoints - 1);
    for (int request : {1, 2, 3}) {
        SCOPED_TRACE(request);
        services.messages.clear();
        Apply(f, request);
        const auto& t = services.messages.transcript();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].caption, "Kramers-Kronig");
        EXPECT_NE(t[0].text.find("has 199 points"), std::string::npos) << t[0].text;
        EXPECT_NE(t[0].text.find("no room"), std::string::npos) << t[0].text;
        EXPECT_EQ(Now(), (Flags{false, false, MaxPoints - 1}));
        EXPECT_FALSE(State().Run.ResultsComputed);
        EXPECT_EQ(State().Spectrum.ExtendedPointCount, MaxPoints - 1);
    }
    services.messages.clear();
    apps::LumarestCommands::Of(f)->Saveasdata1Click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("no room"), std::string::npos);
    for (const auto& e : fs::directory_iterator(root / "data")) EXPECT_NE(e.path().extension(), ".ext");
}

// Data the transforms cannot take: Evaluate is refused once, before the
// dialog, and neither a figure nor a result flag comes of it.
TEST_F(ExtrapolateTest, ARefusedEvaluateComputesNothingAndSaysItOnce) {
    MakeProgramFolder("kk_refused");
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(WriteRcr(root / "data" / "twice.txt", 40, true).string());
    f.Open1Click();
    ASSERT_EQ(State().Spectrum.FilePointCount, 40);
    State().Extrap.KKResidual = 0.25;
    services.messages.clear();
    modal.runner.shown.clear();
    Apply(f, 3);
    modal.runner.answers.clear();
    EXPECT_TRUE(modal.runner.shown.empty());
    const auto& t = services.messages.transcript();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].text.find("coincide"), std::string::npos);
    EXPECT_EQ(State().Extrap.KKResidual, 0.25);
    EXPECT_FALSE(State().Run.ResultsComputed);
    EXPECT_EQ(Now(), (Flags{false, false, 40}));
    // "Calculate Impedance" on the same data: refused the same way.
    services.messages.clear();
    apps::LumarestCommands::Of(f)->Recalc1Click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(State().Extrap.KKResidual, 0.25);
    EXPECT_FALSE(State().Run.ResultsComputed);
    EXPECT_EQ(Now(), (Flags{false, false, 40}));
}
