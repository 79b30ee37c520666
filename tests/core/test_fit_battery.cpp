// A battery-like spectrum, LR(QR)(QR) in milliohms: an inductive tail above
// a kilohertz, a series resistance of 8 milliohm and two depressed arcs of 4
// and 10 milliohm whose capacitances (5 and 300) lie five and seven decades
// above the usual start value of a constant-phase element. Automatic start
// values and a fit from start values within a factor of two both end at the
// circuit the data were made from, with finite errors for every value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/FitDriver.h"
#include "core/RoughSearch.h"
#include "fit_test_support.h"

namespace pellucor::fittest {
namespace {

// L, R0, Q1 (Yo, n), R1, Q2 (Yo, n), R2: the parameters of LR(QR)(QR) in
// the order of the code.
const std::vector<double> kBattery = {5e-7, 0.008, 5.0, 0.9, 0.004, 300.0, 0.7, 0.010};

Cplx BatteryZ(double w) {
    const std::vector<double>& p = kBattery;
    return J * w * p[0] + p[1] + 1.0 / (Cpe(p[2], p[3], w) + 1.0 / p[4]) + 1.0 / (Cpe(p[5], p[6], w) + 1.0 / p[7]);
}

class BatteryFit : public FitTest {
protected:
    void LoadBattery() {
        LoadSpectrum(BatteryZ, 61, 1e4, 1e-2);
        State().Options.Weighting = 1;  // modulus
    }
    // Every fitted value within `tolerance` (relative) of the circuit's, and
    // every error a finite number. The two (QR) parts may come out in either
    // order: swapped, they are the same circuit.
    void ExpectRecovered(double tolerance, const std::string& how) {
        const ParamSet& p = State().Params;
        ASSERT_EQ(p.ParamCount, 8) << how;
        std::vector<double> truth = kBattery;
        if (std::fabs(Fitted(3) / kBattery[5] - 1) < std::fabs(Fitted(3) / kBattery[2] - 1))
            truth = {kBattery[0], kBattery[1], kBattery[5], kBattery[6], kBattery[7], kBattery[2], kBattery[3], kBattery[4]};
        for (int j = 1; j <= 8; ++j) {
            EXPECT_NEAR(Fitted(j), truth[j - 1], tolerance * truth[j - 1]) << how << ", parameter " << j;
            EXPECT_TRUE(std::isfinite(p.Error[j])) << how << ", parameter " << j;
        }
        EXPECT_TRUE(std::isfinite(State().Fit.ChiSq)) << how;
    }
};

TEST_F(BatteryFit, FromStartValuesWithinAFactorOfTwo) {
    struct Case {
        const char* name;
        double factor;
    } cases[] = {{"all doubled", 2.0}, {"all halved", 0.5}};
    for (const Case& c : cases) {
        FreshFitState();
        LoadBattery();
        std::vector<double> start = kBattery;
        for (size_t j = 0; j < start.size(); ++j)
            if (j != 3 && j != 6) start[j] *= c.factor;  // the exponents stay at 0.8
        start[3] = start[6] = 0.8;
        SelectModel("LR(QR)(QR)", start);
        ASSERT_EQ(RunFullFit(), RunOutcome::Finished) << c.name;
        ExpectRecovered(0.01, c.name);
    }
}

// "Auto Setup": the start values are the program's own.
TEST_F(BatteryFit, FromAutomaticStartValues) {
    LoadBattery();
    SelectModel("LR(QR)(QR)", std::vector<double>(8, 1.0));
    State().Run.StartValuesApplied = false;  // the model dialog's automatic start values
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    ExpectRecovered(0.01, "automatic start values");
}

}  // namespace
}  // namespace pellucor::fittest
