// The decimal separator of every number the programs show follows the
// decimal-comma option: the chart's axis labels beside the frequency labels,
// and the windows' numbers. A label "1,350" must not mean 1.35 on a chart
// whose other texts use commas for decimals.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "chart/NumberFormat.h"
#include "core/ProgramState.h"
#include "dialogs/fit/TOptForm.h"
#include "dialogs/fit/TParForm.h"
#include "dialogs/fit/TProsimForm.h"
#include "mainwindow/MainRoadFixture.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/RecordingDevice.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;

namespace {

// A text written on the chart and where.
class SeparatorsTest : public MainRoadTest {
protected:
    void SetUp() override {
        MainRoadTest::SetUp();
        // The grouping separator comes from the locale: the C locale's "," here.
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        MainRoadTest::TearDown();
        QLocale::setDefault(savedLocale_);
        chart::DefaultNumberFormatSettings() = chart::NumberFormatSettings{};
    }

    // The value labels of the bottom axis (below the plot area) and of the
    // left axis (left of it): the texts there made of digits and separators.
    void AxisLabels(std::vector<std::string>& bottom, std::vector<std::string>& left) {
        bottom.clear();
        left.clear();
        const auto texts = ChartTextsDrawn();
        const chart::TRect r = Chart().ChartRect;
        // An optional minus, a digit, then digits and separators only.
        const auto isNumber = [](const std::string& t) {
            const size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
            if (start >= t.size() || !std::isdigit(static_cast<unsigned char>(t[start]))) return false;
            return t.find_first_not_of("0123456789.,", start) == std::string::npos;
        };
        for (const WrittenText& w : texts) {
            if (!isNumber(w.text)) continue;
            if (w.y > r.Bottom && w.x >= r.Left - 40 && w.x <= r.Right + 40) bottom.push_back(w.text);
            else if (w.x < r.Left && w.y >= r.Top - 20 && w.y <= r.Bottom + 20) left.push_back(w.text);
        }
    }
    // An R(CR) of 1350 ohm + 2 ohm || 100 uF opened from 100 kHz down to
    // 0.02 Hz, shown as a Bode plot: the frequency axis is labelled from
    // 0.01 to 100,000 (decimals and grouping on one axis), the modulus axis
    // with 1,000 and 10,000.
    TMainForm& StartWithGroupedData(const std::string& folder, const std::string& optionFileLine8 = "") {
        MakeProgramFolder(folder);
        if (!optionFileLine8.empty()) {
            std::ofstream o(root / "tavriopt.cfg");
            o << "    1\n    1\n   10\n   -2\n    6\n    0\n    1\n" << optionFileLine8
              << "\n    1\n    0\n    1\n   1.000e-01\n   1.000e-02\n    0\n";
        }
        const fs::path data = WriteRcrData(Rcr{1350.0, 1e-4, 2.0}, "grouped.txt");
        TMainForm& f = StartLumarest();
        services.fileDialogs.AnswerOpen(data.string());
        f.Open1Click();
        f.Bode1Click();
        return f;
    }
    // The decimal-comma box of the options window set and confirmed with OK,
    // or saved with "Save" and the window then cancelled.
    void ChooseDecimalComma(TMainForm& f, bool comma, bool saveThenCancel) {
        modal.runner.answers.push_back(!saveThenCancel);
        modal.runner.whileOpen = [this, comma, saveThenCancel](QDialog& d) {
            auto* opt = dynamic_cast<fitwin::TOptForm*>(&d);
            ASSERT_NE(opt, nullptr);
            opt->CheckBox1->setChecked(comma);
            if (saveThenCancel) {
                services.messages.Answer(platform::MsgResult::Yes);  // Save current options?
                opt->Button1Click();
            }
        };
        f.Option1Click();
        modal.runner.whileOpen = nullptr;
    }

    void CheckOptionsWindowChoice(bool saveThenCancel);

    QLocale savedLocale_;
};

// Every label reads as a number with `decimal` and `grouping` (grouping in
// threes, before the decimal separator only) inside the axis range, and
// `wantBoth` asks for labels with either separator among them.
void ExpectReadable(const std::vector<std::string>& labels, char decimal, char grouping, double lo, double hi,
                    bool wantBoth, const std::string& what) {
    ASSERT_GE(labels.size(), 2u) << what;
    // -?d{1,3}(<grouping>ddd)*(<decimal>d+)?
    const auto wellFormed = [decimal, grouping](const std::string& t) {
        size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
        const auto digits = [&t, &i] {
            size_t n = 0;
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++n;
            return n;
        };
        const size_t lead = digits();
        if (lead < 1 || lead > 3) return false;
        while (i < t.size() && t[i] == grouping) {
            ++i;
            if (digits() != 3) return false;
        }
        if (i < t.size() && t[i] == decimal) {
            ++i;
            if (digits() == 0) return false;
        }
        return i == t.size();
    };
    bool grouped = false, decimals = false;
    for (std::string t : labels) {
        EXPECT_TRUE(wellFormed(t)) << what << ": \"" << t << "\"";
        grouped = grouped || t.find(grouping) != std::string::npos;
        decimals = decimals || t.find(decimal) != std::string::npos;
        std::erase(t, grouping);
        for (char& c : t)
            if (c == decimal) c = '.';
        const double v = std::strtod(t.c_str(), nullptr);
        EXPECT_GE(v, lo - 1e-9 * std::abs(lo)) << what << ": \"" << t << "\"";
        EXPECT_LE(v, hi + 1e-9 * std::abs(hi)) << what << ": \"" << t << "\"";
    }
    if (wantBoth) {
        EXPECT_TRUE(grouped && decimals) << what << ": not both separators in " << ::testing::PrintToString(labels);
    }
}

// Points, then commas chosen in the options window, then points again: the
// next replot's axis labels show each choice.
void SeparatorsTest::CheckOptionsWindowChoice(bool saveThenCancel) {
    TMainForm& f = StartWithGroupedData(saveThenCancel ? "separators_save" : "separators_ok");
    TMainChart& axes = Chart();
    std::vector<std::string> bottom, left;

    AxisLabels(bottom, left);
    ExpectReadable(bottom, '.', ',', axes.BottomAxis->RangeMin, axes.BottomAxis->RangeMax, true,
                   "points, bottom axis");
    ExpectReadable(left, '.', ',', axes.LeftAxis->RangeMin, axes.LeftAxis->RangeMax, false, "points, left axis");

    ChooseDecimalComma(f, true, saveThenCancel);
    ASSERT_FALSE(State().Options.PeriodDecimal);
    f.Bode1Click();
    AxisLabels(bottom, left);
    ExpectReadable(bottom, ',', '.', axes.BottomAxis->RangeMin, axes.BottomAxis->RangeMax, true,
                   "commas, bottom axis");
    ExpectReadable(left, ',', '.', axes.LeftAxis->RangeMin, axes.LeftAxis->RangeMax, false, "commas, left axis");

    ChooseDecimalComma(f, false, saveThenCancel);
    ASSERT_TRUE(State().Options.PeriodDecimal);
    f.Bode1Click();
    AxisLabels(bottom, left);
    ExpectReadable(bottom, '.', ',', axes.BottomAxis->RangeMin, axes.BottomAxis->RangeMax, true,
                   "points again, bottom axis");
}

TEST_F(SeparatorsTest, AxisLabelsFollowTheDecimalOptionConfirmedWithOk) { CheckOptionsWindowChoice(false); }

// "Save" makes the options take effect at once, whatever closes the window.
TEST_F(SeparatorsTest, AxisLabelsFollowTheDecimalOptionSavedThenCancelled) { CheckOptionsWindowChoice(true); }

TEST_F(SeparatorsTest, AxisLabelsTakeTheDecimalCommaReadFromTheOptionFileAtStart) {
    TMainForm& f = StartWithGroupedData("separators_start", "    1");
    ASSERT_FALSE(State().Options.PeriodDecimal);
    (void)f;
    TMainChart& axes = Chart();
    std::vector<std::string> bottom, left;
    AxisLabels(bottom, left);
    ExpectReadable(bottom, ',', '.', axes.BottomAxis->RangeMin, axes.BottomAxis->RangeMax, true, "bottom axis");
    ExpectReadable(left, ',', '.', axes.LeftAxis->RangeMin, axes.LeftAxis->RangeMax, false, "left axis");
}

// The tool bar's area label shows the area the sample-area window read, with
// the separator of the option: not the typed text, where "1,000" under the
// decimal point is an area of 1 that a reader would take for a thousand.
TEST_F(SeparatorsTest, TheAreaLabelShowsTheAreaReadWithTheOptionsSeparator) {
    TMainForm& f = StartWithGroupedData("separators_area");
    const struct {
        bool comma;
        const char* typed;
        double area;
        const char* label;
    } cases[] = {
        {false, "1,000", 1.0, "1"},
        {false, "0,25", 0.25, "0.25"},
        {false, "0.5 cm2", 0.5, "0.5"},
        {true, "2.5", 2.5, "2,5"},
        {true, "0,125", 0.125, "0,125"},
        {true, "1.000", 1.0, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comma ? "decimal comma, " : "decimal point, ") + "typed " + c.typed);
        ChooseDecimalComma(f, c.comma, false);
        EnterArea(f, c.typed);
        EXPECT_DOUBLE_EQ(State().Fit.SampleArea, c.area);
        EXPECT_EQ(f.Label1->text().toStdString(), c.label);
    }
}

// Numbers the windows already show when the option changes take its
// separator at once, typed ones included: "1,234" left from the comma
// option would read as one thousand two hundred and thirty-four.
TEST_F(SeparatorsTest, NumbersShownWhenTheOptionChangesTakeItsSeparator) {
    TMainForm& f = StartWithGroupedData("separators_shown");
    auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
    auto* sim = dynamic_cast<fitwin::TProsimForm*>(f.FindWindow("ProsimForm"));
    ASSERT_NE(par, nullptr);
    ASSERT_NE(sim, nullptr);
    ChooseDecimalComma(f, true, false);
    EnterArea(f, "0,5");

    struct Place {
        const char* name;
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
        const char* comma;
        const char* point;
    };
    const Place places[] = {
        {"Start column", [&] { return par->StartText(1); }, [&](const std::string& t) { par->SetStartText(1, t); },
         "1,234", "1.234"},
        {"End column", [&] { return par->EndText(2); }, [&](const std::string& t) { par->SetEndText(2, t); },
         "13,25", "13.25"},
        {"Error column", [&] { return par->ErrorText(3); }, [&](const std::string& t) { par->SetErrorText(3, t); },
         "0,25", "0.25"},
        {"chi-squared", [&] { return par->ChiSqText(); }, [&](const std::string& t) { par->SetChiSqText(t); },
         "1,5E-5", "1.5E-5"},
        {"error estimate", [&] { return par->ErrorEstimateText(); },
         [&](const std::string& t) { par->SetErrorEstimateText(t); }, "2,5", "2.5"},
        {"quick simulator", [&] { return sim->Edits[1]->text().toStdString(); },
         [&](const std::string& t) { sim->Edits[1]->setText(QString::fromStdString(t)); }, "0,001", "0.001"},
        {"area label", [&] { return f.Label1->text().toStdString(); }, nullptr, "0,5", "0.5"},
    };
    for (const Place& p : places)
        if (p.set) p.set(p.comma);
    for (bool comma : {false, true}) {
        ChooseDecimalComma(f, comma, false);
        for (const Place& p : places) EXPECT_EQ(p.get(), comma ? p.comma : p.point) << p.name;
    }
}

// The options window's own noise levels, while it stays open after "Save".
TEST_F(SeparatorsTest, TheOptionsWindowShowsItsLevelsWithTheSeparatorSaved) {
    TMainForm& f = StartWithGroupedData("separators_options");
    std::string shown, saved;
    modal.runner.answers.push_back(false);
    modal.runner.whileOpen = [&](QDialog& d) {
        auto& opt = dynamic_cast<fitwin::TOptForm&>(d);
        opt.FormActivate();
        shown = opt.Edit1->text().toStdString() + " " + opt.Edit2->text().toStdString();
        opt.CheckBox1->setChecked(true);
        services.messages.Answer(platform::MsgResult::Yes);  // Save current options?
        opt.Button1Click();
        saved = opt.Edit1->text().toStdString() + " " + opt.Edit2->text().toStdString();
    };
    f.Option1Click();
    EXPECT_EQ(shown, "0.01 0.1");
    EXPECT_EQ(saved, "0,01 0,1");
    EXPECT_DOUBLE_EQ(State().Options.NoiseLevelModulus, 0.01);
    EXPECT_DOUBLE_EQ(State().Options.NoiseLevelUnity, 0.1);
}

}  // namespace
