// Every model window's spectrum agrees with the polarization curve it draws:
// at zero frequency the admittance 1/Rt + Y_F(0) is the slope dI/dE of the
// same mechanism's steady-state current (or -dI/dE where the window counts
// the cathodic current as positive). The slope is taken here from the
// steady-state current alone, by Ridders' extrapolation of central
// differences, independently of the linearisation; it is sampled densely
// across the potentials each window accepts (its range or its curve), for
// every shipped parameter set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ZnBranch.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/FeChloride.h"
#include "kinetics/models/IronAcid.h"
#include "kinetics/models/NiCrDissolution.h"
#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"
#include "kinetics/models/Passivation.h"
#include "kinetics/models/ZnCrystallization.h"
#include "kinetics/models/ZnDissolution.h"
#include "kinetics/models/ZnWinning.h"
#include "kinetics/ReadWithReason.h"

using namespace pellucor;
using namespace pellucor::kinmodels;

namespace {

std::string Shipped(const std::string& name) { return std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name; }

kinfit::RateConstantData Rates(kinfit::RateConstantKind kind) {
    kinfit::RateConstantData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadRateConstantFile(Shipped(kinfit::LayoutOf(kind).fileName), kind, d), err)) << err;
    return d;
}

kinfit::KineticFitData FitData(const std::string& name, kinfit::FitDataLayout layout) {
    kinfit::KineticFitData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadKineticFitData(Shipped(name), layout, d), err)) << err;
    return d;
}

DVector FileValues(const kinfit::KineticFitData& d) {
    DVector v(1, d.paramCount());
    for (int i = 1; i <= d.paramCount(); ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    return v;
}

// Ridders' method: central differences at steps h, h/1.4, ... extrapolated
// to zero step in a Neville tableau; the estimate whose error bound is
// smallest, and that bound.
double RiddersSlope(const std::function<double(double)>& f, double x, double h, double& error) {
    constexpr int kSteps = 12;
    constexpr double kShrink = 1.4, kShrink2 = kShrink * kShrink;
    double a[kSteps][kSteps];
    a[0][0] = (f(x + h) - f(x - h)) / (2 * h);
    double best = a[0][0];
    error = HUGE_VAL;
    for (int i = 1; i < kSteps; ++i) {
        h /= kShrink;
        a[0][i] = (f(x + h) - f(x - h)) / (2 * h);
        double fac = kShrink2;
        for (int j = 1; j <= i; ++j) {
            a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1);
            fac *= kShrink2;
            const double e = std::max(std::fabs(a[j][i] - a[j - 1][i]), std::fabs(a[j][i] - a[j - 1][i - 1]));
            if (e <= error) {
                error = e;
                best = a[j][i];
            }
        }
        if (std::fabs(a[i][i] - a[i - 1][i - 1]) >= 2 * error) break;
    }
    return best;
}

// One mechanism of one window with one parameter set.
struct Case {
    std::string name;
    // 1/Rt + Y_F(0) from the window's linearisation at E (NaN: none there).
    std::function<double(double)> admittance;
    // The steady-state current the window draws, at E.
    std::function<double(double)> current;
    double sign;                     // +1: Y(0) = dI/dE; -1: Y(0) = -dI/dE
    std::vector<double> potentials;  // where the identity is sampled
    double step = 1e-3;              // first difference step (V)
    // A closed form of dI/dE, where the window's current is a difference of
    // terms that cancel at the steady state (its rounding would swamp a
    // difference quotient); empty: Ridders' extrapolation of `current`.
    std::function<double(double)> closedSlope = {};
    // The relative rounding of the window's own 1/Rt + Y_F(0) at E, where
    // its formulas lose digits (0: none beyond the 1e-9 of the identity).
    std::function<double(double)> rounding = {};
};

double Y0(int n, double invRt, const TransferCoefficients& a) { return invRt + FaradaicAdmittance(n, 0.0, a).re; }

std::vector<double> Spread(double lo, double hi, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(lo + (hi - lo) * i / (count - 1));
    return out;
}

std::vector<double> Joined(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The anodic part of the chloride window's current (its constant cathodic
// current has no slope), in long double from the same closed forms.
double FeAnodicCurrent(const FeChlorideParams& p, int c, double E) {
    long double k[7];
    for (int i = 1; i <= 6; ++i) k[i] = p.k0[i] * std::exp(static_cast<long double>(p.s[i]) * p.b[i] * E);
    const long double F = FeFaraday;
    if (c == 1) return static_cast<double>(F * (k[1] * k[2] + k[2] * k[1]) / (k[1] + k[2]));
    const long double N = (k[1] * k[4] + k[2] * k[3]) * k[6] + k[2] * k[4] * (k[3] + k[5] + k[6]);
    const long double t1 = k[1] * k[4] * k[6] / N, t2 = k[2] * k[3] * k[6] / N, t3 = k[2] * k[4] * (k[3] + k[5]) / N;
    const long double t0 = k[2] * k[4] * k[6] / N;
    return static_cast<double>(F * ((k[1] + k[5]) * t0 + k[2] * t1 + k[4] * t2 + k[6] * t3));
}

std::vector<Case> Cases() {
    std::vector<Case> cases;

    // Simple passivation with the window's built-in values. At the steady
    // state the adsorption terms of the current cancel, I = 2 F k2 (1 - theta)
    // with 1 - theta = y/(x + y), x = k1 [A-], y = k-1; so
    //   dI/dE = 2 F k2 (b2 y/(x + y) + (b-1 - b1) x y/(x + y)^2).
    {
        const PassivationParams p;
        cases.push_back({"passivation",
                         [p](double E) {
                             const PassivationPoint r = PassivationSteadyState(p, E);
                             return r.invRt + r.A1 / r.D1;
                         },
                         [p](double E) { return PassivationSteadyState(p, E).current; }, 1.0,
                         Spread(PassivationEMin, PassivationEMax, 201), 1e-3, [p](double E) {
                             const double x = p.k10 * std::exp(p.b1 * E) * p.anion, y = p.km10 * std::exp(p.bm1 * E);
                             const double k2 = p.k20 * std::exp(p.b2 * E), s = x + y;
                             return 2 * 96500.0 * k2 * (p.b2 * y / s + (p.bm1 - p.b1) * x * y / (s * s));
                         }});
    }

    // Zinc dissolution, every condition of "zn_diss.dat".
    const kinfit::RateConstantData zd = Rates(kinfit::RateConstantKind::ZnDissolution);
    for (int c = 0; c < ZnConditionCount; ++c) {
        const ZnParams p = ZnConditionParams(zd, c);
        cases.push_back({"zinc dissolution, condition " + std::to_string(c + 1),
                         [p](double E) {
                             const ZnPoint r = ZnKinetics(p, E, CircuitType::LRBased);
                             return Y0(3, r.invRt, r.a);
                         },
                         [p](double E) { return ZnSteadyState(p, E).current; }, 1.0,
                         Spread(ZnCurvePotential(1), ZnCurvePotential(ZnCurvePoints), 61), 1e-4});
    }

    // Iron in acidic sulfate, every pH with "FeinAcid.dat".
    const kinfit::RateConstantData fa = Rates(kinfit::RateConstantKind::FeInAcid);
    for (int pH = 0; pH <= 5; ++pH) {
        const IronParams p = IronParamsOf(fa, pH);
        cases.push_back({"iron in acid, pH " + std::to_string(pH),
                         [p](double E) {
                             const IronPoint r = IronKinetics(p, E, CircuitType::LRBased);
                             return Y0(4, r.invRt, r.a);
                         },
                         [p](double E) { return IronSteadyState(p, E).current; }, 1.0, Spread(IronEMin, IronEMax, 61)});
    }

    // Zinc electrowinning, every addition of "znwin.dat"; the window's
    // current is the cathodic one.
    const kinfit::RateConstantData zw = Rates(kinfit::RateConstantKind::ZnWinning);
    for (int addition = 1; addition <= ZnWinAdditionCount; ++addition) {
        const ZnWinParams p = ZnWinFromFile(zw, addition);
        cases.push_back({"zinc electrowinning, addition " + std::to_string(addition),
                         [p](double E) {
                             const ZnWinPoint r = ZnWinKinetics(p, E, CircuitType::LRBased);
                             return Y0(4, r.invRt, r.a);
                         },
                         [p](double E) { return ZnWinSteadyState(p, E).current; }, -1.0,
                         Spread(ZnWinELow, ZnWinEHigh, 61)});
    }

    // Zinc electrocrystallization, both variants, every steady state: where
    // there are three, each root's own branch (the root nearest to it at
    // the nearby potential).
    const kinfit::RateConstantData zc = Rates(kinfit::RateConstantKind::ZnDeposition);
    for (bool simulB : {false, true}) {
        const ZnCrystParams p = ZnCrystFromFile(zc, simulB);
        for (double E : Spread(ZnCrystELow, ZnCrystEHigh, 61)) {
            const ZnCrystRoots roots = ZnCrystSteadyStates(p, E);
            for (int i = 0; i < roots.count; ++i) {
                const ZnCrystRootChoice choice = zntest::ChoiceOfRoot(roots.count, i);
                const double theta = roots.states[static_cast<size_t>(i)].theta;
                cases.push_back({std::string("zinc S-curve, ") + (simulB ? "Simul B" : "Simul A") + ", root " +
                                     std::to_string(i + 1) + " of " + std::to_string(roots.count),
                                 [p, choice](double e) {
                                     const ZnCrystKinetics k = ZnCrystLinearised(p, e, choice);
                                     return k.status == KineticStatus::Ok ? Y0(3, k.invRt, k.a) : std::nan("");
                                 },
                                 [p, theta](double e) { return zntest::BranchCurrent(p, theta, e); },
                                 1.0, {E}, 2e-5});
            }
        }
    }

    // Ni-Cr transpassive dissolution, every parameter set.
    for (int set = 1; set <= NiCrSetCount; ++set) {
        const NiCrParams p = NiCrParameterSet(set)->params;
        cases.push_back({std::string("Ni-Cr, ") + NiCrParameterSet(set)->modelTitle,
                         [p](double E) {
                             const NiCrPoint r = NiCrKinetics(p, E, CircuitType::LRBased);
                             return Y0(2, r.invRt, r.a);
                         },
                         [p](double E) { return NiCrSteadyState(p, E).current; }, 1.0,
                         Spread(NiCrCurveStart, NiCrCurvePotential(NiCrCurvePoints), 61)});
    }

    // The optimisation examples with the values of their shipped files, at
    // the files' potentials and across the windows' curves.
    auto example = [&](const std::string& file, kinfit::FitDataLayout layout,
                       bool (*kinetics)(const DVector&, double, LinearisedKinetics&), double sign,
                       std::vector<double> curve) {
        const kinfit::KineticFitData d = FitData(file, layout);
        const DVector p = FileValues(d);
        cases.push_back({"example " + file,
                         [p, kinetics](double E) {
                             LinearisedKinetics s;
                             return kinetics(p, E, s) ? ZeroFrequencyAdmittance(s) : std::nan("");
                         },
                         [p, kinetics](double E) {
                             LinearisedKinetics s;
                             kinetics(p, E, s);
                             return s.current;
                         },
                         sign, Joined(d.potentials, curve)});
    };
    using A = OptimAConstants;
    using BC = OptimBCConstants;
    using D = OptimDConstants;
    for (const char* f : {"optimA1.dat", "optimA2.dat"})
        example(f, kinfit::FitDataLayout::Basic, &OptimAKinetics, 1.0,
                Spread(A::kCurveStart, A::kCurveStart + A::kCurveSpan, 41));
    for (const char* f : {"optimB1.dat", "optimB2.dat", "optimC1.dat", "optimC2.dat"})
        example(f, kinfit::FitDataLayout::Basic, &OptimBCKinetics, 1.0,
                Spread(BC::kCurveStart, BC::kCurveStart + BC::kCurveSpan, 41));
    example("optimD1.dat", kinfit::FitDataLayout::NameFirst, &OptimDKinetics, -1.0,
            Spread(D::kCurveEnd, D::kCurveStart, 41));

    // Iron dissolution with chlorides, every case with "fedisolv.dat".
    const kinfit::RateConstantData fe = Rates(kinfit::RateConstantKind::FeDissolution);
    for (int c = 1; c <= FeChlorideCaseCount; ++c) {
        const FeChlorideParams p = FeChlorideParamsOf(fe, c);
        cases.push_back({std::string("iron with chlorides, ") + FeChlorideCaseOf(c)->chartLine,
                         [p, c](double E) {
                             const FeChloridePoint r = FeChlorideKinetics(p, c, E, CircuitType::LRBased);
                             return Y0(r.n, r.invRt, r.a);
                         },
                         [p, c](double E) { return FeChlorideSteadyState(p, c, E).current; }, 1.0,
                         Spread(FeChlorideCurvePotential(1), FeChlorideCurvePotential(FeChlorideCurvePoints), 61),
                         1e-3,
                         // The constant 0.001 A/cm2 of the window's current
                         // cancels most of its digits where the anodic current
                         // is about as large: the slope of the anodic part
                         // alone, computed in long double.
                         [p, c](double E) {
                             double error = 0;
                             const double s = RiddersSlope([&](double e) { return FeAnodicCurrent(p, c, e); }, E, 1e-3, error);
                             EXPECT_LT(error, 5e-10 * std::fabs(s)) << "chloride case " << c << " at " << E;
                             return s;
                         }});
    }

    // Nickel electrocrystallization and chromium passivation: their rows
    // come with the mends of their closed forms.
    return cases;
}

}  // namespace

TEST(ZeroFrequencyIdentity, EveryWindowsSpectrumMeetsTheSlopeOfItsOwnCurve) {
    int sampled = 0;
    for (const Case& c : Cases()) {
        for (double E : c.potentials) {
            const double y0 = c.admittance(E);
            ASSERT_TRUE(std::isfinite(y0)) << c.name << " at " << E;
            double error = 0;
            const double slope =
                c.sign * (c.closedSlope ? c.closedSlope(E) : RiddersSlope(c.current, E, c.step, error));
            // The difference quotient must itself be good to well below the
            // tolerance for the comparison to mean anything.
            EXPECT_LT(error, 5e-10 * std::fabs(slope)) << c.name << " at " << E;
            const double rel = 1e-9 + (c.rounding ? c.rounding(E) : 0.0);
            EXPECT_NEAR(y0, slope, rel * std::fabs(slope)) << c.name << " at E = " << E << " V";
            ++sampled;
        }
    }
    EXPECT_GT(sampled, 1500);
}
