// The Kramers-Kronig check validated as a user of the program would: spectra
// of circuits worked out from their closed forms, sampled like an instrument
// (5 or 10 points a decade from 100 kHz down to 10 mHz), transformed,
// extrapolated and scanned, and every number compared with the closed form
// or with an independent dense integration of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/DataReader.h"
#include "core/WindowHooks.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "kk_test_support.h"
#include "platform/testing/Doubles.h"

namespace pellucor {
namespace {

using Cx = std::complex<double>;
using ClosedForm = Cx (*)(double w);

Cx Rcr(double w) { return kktest::RcrImpedance(w, 10, 100, 1e-4); }
Cx Rqr(double w) { return kktest::RqrImpedance(w, 10, 1000, 1e-4, 0.8); }
// Rs + Cdl || (Rct + finite-length Warburg Rw tanh(sqrt(j w tau)) / sqrt(j w tau)).
Cx Randles(double w) {
    const Cx s = std::sqrt(Cx(0, w * 1.0));
    const Cx warburg = 100.0 * std::tanh(s) / s;
    return 5.0 + 1.0 / (Cx(0, w * 2e-5) + 1.0 / (50.0 + warburg));
}
// R0 + R1 || L: an inductive arc.
Cx Rl(double w) {
    const Cx jwl(0, w * 1e-3);
    return 10.0 + 100.0 * jwl / (100.0 + jwl);
}

struct Circuit {
    const char* name;
    ClosedForm z;
    double zrInf;  // Z'(infinity)
};
const Circuit kCircuits[] = {
    {"R(CR)", Rcr, 10.0}, {"R(QR)", Rqr, 10.0}, {"Randles", Randles, 5.0}, {"R(LR)", Rl, 110.0}};

// The program's imaginary part is -Im Z (positive for capacitive data); the
// files carry it that way. Sign detection off, so that an inductive arc is
// kept as measured.
bool Load(ClosedForm z, double fLow, int perDecade,
          const std::function<Cx(double, int, Cx)>& spoil = nullptr) {
    State().Options.AutoSignZImag = false;
    State().Options.ReverseZImag = false;
    return kktest::LoadSpectrum(
        [z, spoil](double w, int i) {
            const Cx v = std::conj(z(w));
            return spoil ? spoil(w, i, v) : v;
        },
        1e5, fLow, perDecade);
}

// Dense midpoint rule in u = ln x over [a, u0] and [u0, b], split at the
// evaluation point so that the removable singularity is never sampled.
template <class F>
double DenseIntegral(const F& f, double a, double b, double u0) {
    double s = 0;
    const double ends[3] = {a, std::clamp(u0, a, b), b};
    for (int k = 0; k < 2; ++k) {
        const double lo = ends[k], hi = ends[k + 1];
        const int n = std::max(1, static_cast<int>((hi - lo) * 3000));
        const double h = (hi - lo) / n;
        for (int i = 0; i < n; ++i) s += f(lo + (i + 0.5) * h) * h;
    }
    return s;
}
// -Im Z at w0 from Re Z over x in [e^a, e^b].
double ImagFromReal(ClosedForm z, double w0, double a, double b) {
    const double z0 = z(w0).real();
    return -2 * w0 / M_PI * DenseIntegral(
                                [&](double u) {
                                    const double x = std::exp(u);
                                    return (z(x).real() - z0) * x / (x * x - w0 * w0);
                                },
                                a, b, std::log(w0));
}
// Re Z at w0 from -Im Z over x in [e^a, e^b], plus Z'(inf).
double RealFromImag(ClosedForm z, double w0, double a, double b, double zrInf) {
    const double s0 = -z(w0).imag();
    return zrInf + 2 / M_PI * DenseIntegral(
                                  [&](double u) {
                                      const double x = std::exp(u);
                                      return (x * -z(x).imag() - w0 * s0) * x / (x * x - w0 * w0);
                                  },
                                  a, b, std::log(w0));
}

class KkValidation : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        kk::ClearTailSystemCache();
        kk::ClearTransformCache();
    }
    platform::testing::ScopedServices services_;
};

// Second order in the spacing h of ln w: the two intervals next to the
// point take Z' (or Z'') linearly interpolated, which is off by at most
// h^2/8 max|d2Y/du2| on each; with |d2Y/du2| of the order of |Z| for these
// circuits and the factor 2/pi of the relations that is h^2 |Z| / (4 pi). The
// parabola rule elsewhere errs by third order and stays well inside.
double QuadratureBound(int perDecade, double modulus) {
    const double h = std::log(10.0) / perDecade;
    return h * h / (4 * M_PI) * modulus;
}

TEST_F(KkValidation, TheTransformsAgreeWithADenseIntegrationOfTheClosedForm) {
    for (const Circuit& c : kCircuits) {
        for (int per : {5, 10}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(per) + " a decade");
            SetUp();
            ASSERT_TRUE(Load(c.z, 1e-2, per));
            const SpectrumBlock& sp = State().Spectrum;
            kk::RunKramersKronig(c.zrInf);
            const int n = sp.PointCount;
            const double a = std::log(sp.Omega[n]), b = std::log(sp.Omega[1]);
            const bool tail = kk::CapacitiveAtHighFrequency();
            EXPECT_EQ(tail, c.z != Rl);
            for (int p = 1; p <= n; ++p) {
                const double w = sp.Omega[p];
                const Cx exact = c.z(w);
                const double m = std::abs(exact), bound = QuadratureBound(per, m);
                // The measured range alone: the program's sums against the
                // dense integral over the same range.
                const double tailPart = tail ? -kk::HighFrequencyTailIntegral(p) / M_PI : 0.0;
                const double imagRange = ImagFromReal(c.z, w, a, b);
                const double realRange = RealFromImag(c.z, w, a, b, c.zrInf);
                EXPECT_NEAR(sp.KKImag[p] - tailPart, imagRange, bound) << p;
                EXPECT_NEAR(sp.KKReal[p], realRange, bound) << p;
                // The power law above the highest frequency against the
                // closed form continued over six more decades.
                const double exactTail = ImagFromReal(c.z, w, b, b + std::log(1e6));
                if (tail) {
                    EXPECT_NEAR(tailPart, exactTail, 0.01 * m) << p;
                }
                // Away from the ends the transforms give the closed form
                // itself, to within the quadrature and what lies outside the
                // integrated range.
                const bool inner = p > per && p <= n - per;
                if (!inner) continue;
                const double lostImag = std::fabs(-exact.imag() - imagRange - (tail ? exactTail : 0));
                const double lostReal = std::fabs(exact.real() - realRange);
                EXPECT_NEAR(sp.KKImag[p], -exact.imag(), lostImag + bound + 0.01 * m) << p;
                EXPECT_NEAR(sp.KKReal[p], exact.real(), lostReal + bound) << p;
            }
        }
    }
}

// Seconds since the start of the sweep when point i (0 first, 100 kHz) is
// done, one period a point: the low frequencies take nearly all the time.
double ElapsedAt(int i, int perDecade) {
    double t = 0;
    for (int k = 0; k <= i; ++k) t += std::pow(10.0, static_cast<double>(k) / perDecade) / 1e5;
    return t;
}

// The residual a user gets: Z'(inf) searched from Z' of the highest point.
double SearchedResidual() {
    State().Extrap.ZRealAt1 = State().Spectrum.ZReal[1];
    return kk::EvaluateKramersKronig(true);
}

TEST_F(KkValidation, DriftAndAnImaginaryOffsetAreFlaggedAndTheFaithfulSpectrumIsNot) {
    const int last = 70;  // 7 decades, 10 points a decade
    for (const Circuit& c : kCircuits) {
        SCOPED_TRACE(c.name);
        double smallest = 1e300, imagMax = 0;
        for (int i = 0; i <= last; ++i) {
            const Cx v = c.z(2 * M_PI * 1e5 * std::pow(10.0, -i / 10.0));
            smallest = std::min(smallest, std::abs(v));
            imagMax = std::max(imagMax, std::fabs(v.imag()));
        }
        // Z' creeps up in time by 3 % of its d.c. value over the sweep.
        const auto drift = [&](double, int i, Cx v) {
            return v + 0.03 * c.z(1e-9).real() * ElapsedAt(i, 10) / ElapsedAt(last, 10);
        };
        // Z'' alone shifted by 3 % of its largest value.
        const auto offset = [&](double, int, Cx v) { return v + Cx(0, 0.03 * imagMax); };
        SetUp();
        ASSERT_TRUE(Load(c.z, 1e-2, 10));
        ASSERT_EQ(State().Spectrum.PointCount, last + 1);
        const double clean = SearchedResidual();
        SetUp();
        ASSERT_TRUE(Load(c.z, 1e-2, 10, drift));
        const double drifting = SearchedResidual();
        SetUp();
        ASSERT_TRUE(Load(c.z, 1e-2, 10, offset));
        const double shifted = SearchedResidual();
        EXPECT_LT(clean, 1e-2);
        // A drift confined to the last decade hides partly behind what the
        // cut ends already cost; for the inductive arc, unfinished at 100 kHz
        // and given no tail above it, it hides entirely.
        if (c.z != Rl) {
            EXPECT_GT(drifting, 3 * clean);
        }
        EXPECT_GT(shifted, 10 * clean);
    }
}

// Worst relative distance of the appended points from the closed form.
double WorstAppended(ClosedForm z) {
    const SpectrumBlock& sp = State().Spectrum;
    double worst = 0;
    for (int i = sp.FilePointCount + 1; i <= sp.ExtendedPointCount; ++i) {
        const Cx exact = std::conj(z(sp.Omega[i]));
        worst = std::max(worst, std::abs(Cx(sp.ZReal[i], sp.ZImag[i]) - exact) / std::abs(exact));
    }
    return worst;
}

// Cut at 1 Hz and continued two decades down (divisor 100) with the true
// Z'(inf). The R(CR) arc has its apex near 16 Hz, so below 1 Hz it bends
// onto the d.c. plateau within 3 % of |Z|, which degrees 5 to 7 follow to a
// fraction of that; the R(QR) arc (apex near 3 Hz, its low end creeping as
// w^0.8) is cut mid-arc and only degrees 5 and 6 follow it to a few per cent
// (3.1 % for degree 6 at 5 a decade, with the tail system solved to
// rounding; a system solved to the quadrature's noise happened to land
// below 3 %).
// Degree 4 is too stiff and degree 8 starts to oscillate between the
// collocation frequencies.
TEST_F(KkValidation, ThePolynomialsContinueASpectrumCutAt1HzToTheClosedForm) {
    struct Case {
        const Circuit* c;
        int order;
        double bound;
    };
    const Case cases[] = {{&kCircuits[0], 4, 0.05},  {&kCircuits[0], 5, 0.015},
                          {&kCircuits[0], 6, 0.015}, {&kCircuits[0], 7, 0.015},
                          {&kCircuits[1], 5, 0.04},  {&kCircuits[1], 6, 0.035}};
    for (const Case& k : cases) {
        for (int per : {5, 10}) {
            SCOPED_TRACE(std::string(k.c->name) + ", degree " + std::to_string(k.order) + ", " +
                         std::to_string(per) + " a decade");
            SetUp();
            State().Extrap.ExtrapDivisor = 100;
            ASSERT_TRUE(Load(k.c->z, 1.0, per));
            ExtrapolationState& ex = State().Extrap;
            ex.ExtrapolationOrder = k.order;
            ASSERT_TRUE(kk::SolveTailPolynomials(k.c->zrInf));
            kk::AppendExtrapolatedPoints(ex.TailCoefficients);
            const SpectrumBlock& sp = State().Spectrum;
            ASSERT_EQ(sp.ExtendedPointCount - sp.FilePointCount, 2 * per);
            EXPECT_NEAR(sp.Omega[sp.ExtendedPointCount], 2 * M_PI * 0.01, 1e-9);
            EXPECT_LT(WorstAppended(k.c->z), k.bound);
        }
    }
}

TEST_F(KkValidation, TheOrderScanPicksAGoodDegreeAndItsFilesReadBack) {
    const std::filesystem::path dir =
        std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_validation_scan";
    std::filesystem::create_directories(dir);
    struct Case {
        const Circuit* c;
        double bound;  // what the best of degrees 4..8 gives, with a margin
        // The Z'(inf) the scan ends with is the one that makes the appended
        // points most consistent, a correction as much as a resistance: for
        // R(CR) it is R0, for the slowly closing R(QR) arc it comes out lower.
        double zrSpread;
    };
    for (const Case& k :
         {Case{&kCircuits[0], 0.015, 0.02}, Case{&kCircuits[1], 0.06, 0.15}}) {
        SCOPED_TRACE(k.c->name);
        SetUp();
        ProgramState& st = State();
        st.Folders.TempFolder = dir.string() + "/";
        st.Folders.AppFolder = dir.parent_path().string() + "/";
        st.Extrap.ExtrapDivisor = 100;
        st.Extrap.OrderCriterion = 3;
        ASSERT_TRUE(Load(k.c->z, 1.0, 10));
        ASSERT_TRUE(kk::ScanExtrapolationOrders("/data/cell.dat"));
        const int chosen = st.Extrap.ExtrapolationOrder;
        EXPECT_GE(chosen, 5);
        EXPECT_LE(chosen, 7);
        EXPECT_NEAR(st.Extrap.ZRealAt1, k.c->zrInf, k.zrSpread * k.c->zrInf);
        EXPECT_LT(WorstAppended(k.c->z), k.bound);

        // The summary row of the chosen degree holds what is in use.
        std::ifstream in(st.Files.SummaryFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 10u);
        int rank = 0;
        char label[16] = {};
        double zr = 0, cont = 0, dev = 0, product = 0;
        ASSERT_EQ(std::sscanf(lines[5].c_str(), "%d %15s %le %le %le %le", &rank, label, &zr, &cont,
                              &dev, &product),
                  6);
        EXPECT_EQ(std::string(label), std::to_string(chosen) + "DUO");
        EXPECT_NEAR(zr, st.Extrap.ZRealAt1, 0.001 * std::fabs(zr));
        EXPECT_NEAR(product, cont * dev, 0.002 * product);

        // The measured and appended points through the data reader.
        SpectrumBlock& sp = st.Spectrum;
        const int n = sp.ExtendedPointCount;
        const SpectrumBlock written = sp;
        const std::string path = (dir / ("cell, " + std::string(label) + ".ext")).string();
        ASSERT_TRUE(kk::WriteExtrapolatedData(path, n));
        ASSERT_TRUE(ReadImpedanceData(path));
        ASSERT_EQ(sp.FilePointCount, n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(sp.Frequency[i], written.Frequency[i], 1e-6 * written.Frequency[i]) << i;
            EXPECT_NEAR(sp.ZReal[i], written.ZReal[i], 1e-6 * std::fabs(written.ZReal[i])) << i;
            EXPECT_NEAR(sp.ZImag[i], written.ZImag[i], 1e-6 * std::fabs(written.ZImag[i])) << i;
        }
        EXPECT_NEAR(sp.Frequency[n], 0.01, 1e-8);
    }
}

namespace {

// R(CR) at 15 points, `repeated` of them at 100 Hz and the rest from 10 Hz
// down: the interpolation between equal frequencies divides by zero.
bool LoadCoincidingFrequencies(int repeated) {
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i < 15; ++i) {
        const double f = i < repeated ? 100.0 : 10.0 * std::pow(10.0, -(i - repeated) / 10.0);
        const std::complex<double> z = kktest::RcrImpedance(2 * M_PI * f, 10.0, 100.0, 1e-4);
        s << f << ' ' << z.real() << ' ' << z.imag() << '\n';
    }
    std::istringstream in(s.str());
    if (!ReadImpedanceData(in)) return false;
    State().Run.DataLoaded = true;
    return true;
}

}  // namespace

// A spectrum whose frequencies coincide is refused with a message, before any
// not-a-number reaches the rows, the summary or the extrapolated data file.
TEST_F(KkValidation, CoincidingFrequenciesAreRefusedAndNoNaNIsWritten) {
    const std::filesystem::path dir = std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_validation_nan";
    std::filesystem::create_directories(dir);
    for (int repeated : {14, 2}) {
        SCOPED_TRACE(repeated);
        SetUp();
        services_.messages.clear();
        ProgramState& st = State();
        st.Folders.TempFolder = dir.string() + "/";
        st.Folders.AppFolder = dir.parent_path().string() + "/";
        st.Extrap.ExtrapDivisor = 100;
        ASSERT_TRUE(LoadCoincidingFrequencies(repeated));
        const std::filesystem::path sum = dir / "coincide.sum";
        std::filesystem::remove(sum);

        EXPECT_FALSE(kk::ScanExtrapolationOrders("/data/coincide.dat"));
        ASSERT_EQ(services_.messages.transcript().size(), 1u);
        EXPECT_NE(services_.messages.transcript()[0].text.find("coincide"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(sum));
        EXPECT_EQ(st.Spectrum.ExtendedPointCount, 15);

        services_.messages.clear();
        kk::EvaluateKramersKronig(true);
        EXPECT_EQ(services_.messages.transcript().size(), 1u);
        EXPECT_FALSE(st.Run.KKView);
        for (int i = 1; i <= st.Spectrum.ExtendedPointCount; ++i) {
            EXPECT_TRUE(std::isfinite(st.Spectrum.ZReal[i])) << i;
            EXPECT_TRUE(std::isfinite(st.Spectrum.ZImag[i])) << i;
        }
    }
    // The writers themselves refuse a not-a-number, whatever put it there.
    SetUp();
    ASSERT_TRUE(Load(kCircuits[0].z, 1.0, 10));
    State().Spectrum.ZImag[3] = std::nan("");
    services_.messages.clear();
    const std::string ext = (dir / "nan.ext").string();
    std::filesystem::remove(ext);
    EXPECT_FALSE(kk::WriteExtrapolatedData(ext, State().Spectrum.PointCount));
    EXPECT_FALSE(std::filesystem::exists(ext));
    EXPECT_EQ(services_.messages.transcript().size(), 1u);
    kk::OrderScanEntry entries[5];
    entries[2].continuity = std::nan("");
    State().Files.SummaryFileName = (dir / "nan.sum").string();
    std::filesystem::remove(State().Files.SummaryFileName);
    EXPECT_FALSE(kk::WriteSummaryFile(entries, 5));
    EXPECT_FALSE(std::filesystem::exists(State().Files.SummaryFileName));
}

}  // namespace
}  // namespace pellucor
