// The kinetic spectrum every model window shares: its frequencies, the point
// limit, and the write into the shared state, whole or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ProgramState.h"
#include "kinetics/models/KineticSpectrum.h"

namespace pellucor::kinmodels {
namespace {

TEST(KineticSpectrum, PointCountsOfTheFrequencyOptions) {
    struct Case {
        const char* name;
        int minExp, maxExp, points;
    } cases[] = {
        // 1e6 * 0.8^82 = 0.0113 > 0.01, 0.8^83 below: 83 points.
        {"defaults", -2, 6, 83},
        // The widest span the options window allows: 14 decades.
        {"widest options", -6, 8, 145},
        {"equal exponents", 3, 3, 1},
        {"maximum below minimum", 5, 2, 1},
        // 25 decades would need 259 points: cut at the rows' limit.
        {"past the limit", -15, 10, MaxKineticPoints},
    };
    for (const auto& c : cases) EXPECT_EQ(KineticPointCount(c.minExp, c.maxExp), c.points) << c.name;
    EXPECT_EQ(MaxKineticPoints, 199);
}

// One relaxation a1/(a5 + s) beside 1/Rt and Cdl, worked by hand at the
// first point and checked for the area rule.
TEST(KineticSpectrum, ImpedanceAndAreaRule) {
    KineticAdmittance kin;
    kin.n = 1;
    kin.a[1] = -2.0;
    kin.a[5] = 4.0;
    kin.invRt = 1.0;
    kin.cdl = 1e-3;
    SpectrumRows perArea, divided;
    ASSERT_EQ(BuildKineticSpectrum(kin, 0, 2, 0.5, true, perArea), "");
    ASSERT_EQ(BuildKineticSpectrum(kin, 0, 2, 0.5, false, divided), "");
    ASSERT_EQ(perArea.count(), KineticPointCount(0, 2));
    // f = 100 Hz, w = 628.3184: Y = -2/(4 + jw) + 1 + jw 1e-3.
    const double w = 628.3184;
    const double d = 16 + w * w;
    const double yr = 1 - 8 / d, yi = 2 * w / d + w * 1e-3;
    const double m = yr * yr + yi * yi;
    EXPECT_DOUBLE_EQ(perArea.frequency[0], 100);
    EXPECT_NEAR(perArea.omega[0], w, 1e-12);
    EXPECT_NEAR(perArea.zReal[0], yr / m, 1e-12);
    // Stored turned over: +Im(Y)/|Y|^2 = -Im Z.
    EXPECT_NEAR(perArea.zImag[0], yi / m, 1e-12);
    for (int i = 0; i < perArea.count(); ++i) {
        EXPECT_DOUBLE_EQ(divided.zReal[i], perArea.zReal[i] / 0.5);
        EXPECT_DOUBLE_EQ(divided.zImag[i], perArea.zImag[i] / 0.5);
        if (i) {
            EXPECT_DOUBLE_EQ(perArea.frequency[i], perArea.frequency[i - 1] * 0.8);
        }
    }
    // A series resistance adds to Z' only.
    kin.rs = 2.5;
    SpectrumRows withRs;
    ASSERT_EQ(BuildKineticSpectrum(kin, 0, 2, 0.5, true, withRs), "");
    EXPECT_NEAR(withRs.zReal[3], perArea.zReal[3] + 2.5, 1e-12);
    EXPECT_DOUBLE_EQ(withRs.zImag[3], perArea.zImag[3]);
}

// Four digits hold while no value within the error is written with other
// digits: far from a rounding boundary a wide error leaves them, at one a
// tiny error does not. The charge-transfer element of (CR) circuits carries
// its branches' 1/R errors.
TEST(KineticSpectrum, ShownDigitsHoldWhileTheErrorCannotChangeThem) {
    const struct {
        double value, relError;
        bool holds;
    } cases[] = {
        // 1.234 +- 4.9e-4 stays within 1.2335..1.2345; +- 6.2e-4 reaches 1.2333.
        {1.234, 4e-4, true},       {1.234, 5e-4, false},
        // 1.23449 sits 1e-5 below a boundary: a relative 1e-5 crosses it.
        {1.23449, 5e-6, true},     {1.23449, 1e-5, false},
        // Across the change of exponent both ends read "10" and "1E4".
        {9.9996, 1e-6, true},      {9999.6, 1e-6, true},
        {-2.5e-7, 1e-4, true},     {-2.5e-7, 3e-4, false},
        {0.0, 1.0, true},          {3e8, HUGE_VAL, false},
        {3e8, std::nan(""), false}, {1.0, 0.0, true},        {1.0, 1.0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownDigitsHold(c.value, c.relError), c.holds) << c.value << " " << c.relError;
    BranchElements e{}, err{};
    e[2] = 10;   // R1
    e[4] = -20;  // R2
    err[2] = 1e-3;
    err[4] = 2e-3;
    // 1/Rp = 1 - 1/10 + 1/20 = 0.95; its error 1e-4 + 1e-4.
    EXPECT_NEAR(ChargeTransferElementError(1.0, e, err, 2, true), 2e-4 / 0.95, 1e-15);
    EXPECT_EQ(ChargeTransferElementError(1.0, e, err, 2, false), 0.0);
    EXPECT_EQ(NotDeterminedRefusal({"1E-5", "20", "3.1"}), "");
    EXPECT_NE(NotDeterminedRefusal({"1E-5", "n.d.", "3.1"}), "");
}

TEST(KineticSpectrum, NonFiniteInputGivesNoRows) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        const char* name;
        double a1, invRt, cdl;
    } cases[] = {
        {"coefficient nan", nan, 1, 1e-5},
        {"conductance inf", 1, inf, 1e-5},
        {"capacitance nan", 1, 1, nan},
        // Y = 0 at every frequency: Z would be infinite.
        {"zero admittance", 0, 0, 0},
    };
    for (const auto& c : cases) {
        KineticAdmittance kin;
        kin.a[1] = c.a1;
        kin.a[5] = 1;
        kin.invRt = c.invRt;
        kin.cdl = c.cdl;
        SpectrumRows rows;
        rows.frequency = {1};
        EXPECT_NE(BuildKineticSpectrum(kin, -2, 6, 1, true, rows), "") << c.name;
        EXPECT_EQ(rows.count(), 0) << c.name;
    }
}

class CommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ProgramState& s = State();
        s.Spectrum.PointCount = 7;
        s.Spectrum.ZReal[1] = 42;
        s.Run.ResultsComputed = s.Run.ModelValid = s.Run.ParamsValid = s.Run.SimulateMode = true;
        s.Run.SimulatedResults = true;
        s.Run.KineticData = false;
        s.Group.GroupMode = true;
        s.Fit.SampleArea = 3;
        s.Params.FreeCount = 4;
        s.Files.ModelTitle = "before";
    }
    static SpectrumRows Rows(int n) {
        SpectrumRows r;
        for (int i = 0; i < n; ++i) {
            r.frequency.push_back(1000.0 / (i + 1));
            r.omega.push_back(6.283184 * 1000.0 / (i + 1));
            r.zReal.push_back(10 + i);
            r.zImag.push_back(1 + i);
        }
        return r;
    }
};

TEST_F(CommitTest, WholeSpectrumWithTheFlagsOfKineticData) {
    KineticCommit c{"Model X", 0.25, -2, 6, 0.16, true};
    std::string why;
    ASSERT_TRUE(CommitKineticSpectrum(Rows(5), c, why)) << why;
    const ProgramState& s = State();
    EXPECT_EQ(s.Spectrum.PointCount, 5);
    EXPECT_EQ(s.Spectrum.PointCountReal, 7);
    EXPECT_EQ(s.Spectrum.ZReal[1], 10);
    EXPECT_EQ(s.Spectrum.ZImag[5], 5);
    EXPECT_EQ(s.Spectrum.Frequency[2], 500);
    EXPECT_TRUE(s.Run.DataLoaded);
    EXPECT_TRUE(s.Run.KineticData);
    EXPECT_FALSE(s.Run.ModelValid || s.Run.ParamsValid || s.Run.SimulateMode || s.Run.ResultsComputed ||
                 s.Run.SimulatedResults);
    EXPECT_FALSE(s.Group.GroupMode);
    EXPECT_TRUE(s.Run.PerAreaUnits);
    EXPECT_DOUBLE_EQ(s.Fit.SampleArea, 0.16);
    EXPECT_EQ(s.Params.FreeCount, 0);
    EXPECT_DOUBLE_EQ(s.Fit.FreqMin, 0.01);
    EXPECT_DOUBLE_EQ(s.Fit.FreqMax, 1e6);
    EXPECT_EQ(s.Files.ModelTitle, "Model X");
    EXPECT_EQ(s.Model.ChartTitle1, "Model X");
    EXPECT_EQ(s.Model.ChartTitle2, "E (V) = 0.25");
    EXPECT_DOUBLE_EQ(s.Model.Potential, 0.25);

    // Without "Use Area": the area stays, the units are ohms.
    c.useArea = false;
    ASSERT_TRUE(CommitKineticSpectrum(Rows(3), c, why));
    EXPECT_FALSE(State().Run.PerAreaUnits);
    EXPECT_DOUBLE_EQ(State().Fit.SampleArea, 0.16);
}

TEST_F(CommitTest, RefusedSpectraChangeNothing) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        SpectrumRows rows;
        double potential;
    } cases[] = {
        {"empty", Rows(0), 0.1},
        {"past the point limit", Rows(MaxKineticPoints + 1), 0.1},
        {"nan impedance", [] {
             auto r = Rows(4);
             r.zImag[3] = std::nan("");
             return r;
         }(), 0.1},
        {"infinite frequency", [] {
             auto r = Rows(4);
             r.frequency[0] = std::numeric_limits<double>::infinity();
             return r;
         }(), 0.1},
        {"unequal rows", [] {
             auto r = Rows(4);
             r.zReal.pop_back();
             return r;
         }(), 0.1},
        {"nan potential", Rows(4), nan},
    };
    for (const auto& c : cases) {
        SetUp();
        const ProgramState before = State();
        std::string why;
        EXPECT_FALSE(CommitKineticSpectrum(c.rows, KineticCommit{"M", c.potential, -2, 6, 0.2, true}, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        const ProgramState& s = State();
        EXPECT_EQ(s.Spectrum.PointCount, before.Spectrum.PointCount) << c.name;
        EXPECT_EQ(s.Spectrum.ZReal[1], 42) << c.name;
        EXPECT_FALSE(s.Run.KineticData) << c.name;
        EXPECT_TRUE(s.Run.ResultsComputed) << c.name;
        EXPECT_TRUE(s.Group.GroupMode) << c.name;
        EXPECT_EQ(s.Fit.SampleArea, 3) << c.name;
        EXPECT_EQ(s.Files.ModelTitle, "before") << c.name;
    }
}

}  // namespace
}  // namespace pellucor::kinmodels

// "Elements" has no circuit when every branch value is zero (what a window
// shows where the kinetics refuse the branches); one branch of a larger
// circuit left empty, as in the chloride-free iron case, is still sent.
TEST(ElementsRefusal, OnlyWhenNoBranchValueIsLeft) {
    const struct {
        std::vector<double> elements;
        bool refused;
    } cases[] = {
        {{4e-5, 120, 0, 0, 0, 0}, true},
        {{4e-5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {{4e-5, 120, 3.5, 80, 0, 0, 0, 0}, false},
        {{4e-5, 120, 0, 1e-9}, false},
        {{4e-5, 120}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!pellucor::kinmodels::ElementsRefusal(c.elements).empty(), c.refused) << c.elements.size();
}
