// Fits that must end at the least-squares minimum their start leads to. The
// reference is a Levenberg-Marquardt minimiser written here, on the same
// chi-squared computed from closed-form impedances (not the evaluator), run
// from the same start values and then polished from the engine's end point:
// where it finds a lower chi-squared within reach, the engine stopped short.
#include "fit_test_support.h"

#include <algorithm>
#include <cstdio>

using namespace pellucor;
using namespace pellucor::fittest;

namespace {

using Model = std::function<Cplx(const std::vector<double>& p, double w)>;

// The coth element at a series level: tanh(B sqrt(jw)) / (Yo sqrt(jw)), a
// finite-length diffusion whose low-frequency limit is the resistance B / Yo.
// Where B sqrt(2 w) is large at every point it is a plain Warburg: B then
// has no influence at all (a plateau).
Cplx SeriesCoth(double yo, double b, double w) {
    const Cplx u = std::sqrt(J * w);
    return std::tanh(b * u) / (yo * u);
}

struct Case {
    const char* code;
    int weighting;
    std::vector<double> truth;
    std::vector<double> start;
    Model z;
    double fmax, fmin;
    double noise;
};

const Model kRcrQr = [](const std::vector<double>& p, double w) {
    return p[0] + 1.0 / (1.0 / p[2] + J * w * p[1]) + 1.0 / (1.0 / p[5] + Cpe(p[3], p[4], w));
};
const Model kRrcCro = [](const std::vector<double>& p, double w) {
    return p[0] + 1.0 / (1.0 / p[1] + J * w * p[2]) + 1.0 / (J * w * p[3] + 1.0 / (p[4] + SeriesCoth(p[5], p[6], w)));
};

// Residual vector (weighted) over both parts.
std::vector<double> Residuals(const Model& z, int weighting, const std::vector<double>& p) {
    const SpectrumBlock& sp = State().Spectrum;
    std::vector<double> r;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const Cplx c = z(p, sp.Omega[i]);
        const double wgt = weighting == 1 ? 1.0 / std::abs(c) : 1.0;
        r.push_back(wgt * (sp.ZReal[i] - c.real()));
        r.push_back(wgt * (sp.ZImag[i] + c.imag()));
    }
    return r;
}

// Solves a x = b by Gaussian elimination with partial pivoting; false when
// singular.
bool Solve(std::vector<std::vector<double>> a, std::vector<double>& b) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (!(std::fabs(a[piv][c]) > 0)) return false;
        std::swap(a[piv], a[c]);
        std::swap(b[piv], b[c]);
        for (size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (size_t c = n; c-- > 0;) {
        for (size_t k = c + 1; k < n; ++k) b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
    return true;
}

// Levenberg-Marquardt over the log-magnitudes with a central-difference
// Jacobian. Returns the chi-squared reached; p holds the values.
double LevenbergMarquardt(const Model& z, int weighting, std::vector<double>& p,
                          const std::vector<size_t>& exponents = {}) {
    const size_t n = p.size();
    std::vector<double> x(n);
    for (size_t j = 0; j < n; ++j) x[j] = std::log(p[j]);
    auto values = [](const std::vector<double>& lx) {
        std::vector<double> v(lx.size());
        for (size_t j = 0; j < lx.size(); ++j) v[j] = std::exp(lx[j]);
        return v;
    };
    std::vector<double> r = Residuals(z, weighting, values(x));
    auto sum = [](const std::vector<double>& v) {
        double s = 0;
        for (double e : v) s += e * e;
        return s;
    };
    double chi = sum(r);
    double lambda = 1e-3;
    for (int it = 0; it < 2000; ++it) {
        const size_t m = r.size();
        std::vector<std::vector<double>> jac(n, std::vector<double>(m));
        for (size_t j = 0; j < n; ++j) {
            std::vector<double> xp = x, xm = x;
            const double h = 1e-6;
            // Central differences, shifted below an exponent's limit of 1.
            const bool atLimit = std::count(exponents.begin(), exponents.end(), j) && x[j] > -h;
            xp[j] += atLimit ? 0.0 : h;
            xm[j] -= atLimit ? 2 * h : h;
            const std::vector<double> rp = Residuals(z, weighting, values(xp));
            const std::vector<double> rm = Residuals(z, weighting, values(xm));
            for (size_t i = 0; i < m; ++i) jac[j][i] = (rp[i] - rm[i]) / (2 * h);
        }
        bool improved = false;
        for (int tries = 0; tries < 30 && !improved; ++tries) {
            std::vector<std::vector<double>> a(n, std::vector<double>(n));
            std::vector<double> b(n);
            for (size_t k = 0; k < n; ++k) {
                double g = 0;
                for (size_t i = 0; i < m; ++i) g += jac[k][i] * r[i];
                b[k] = -g;
                for (size_t l = 0; l < n; ++l) {
                    double s = 0;
                    for (size_t i = 0; i < m; ++i) s += jac[k][i] * jac[l][i];
                    a[k][l] = s;
                }
                a[k][k] += lambda * std::max(a[k][k], 1e-300);
            }
            if (!Solve(a, b)) {
                lambda *= 10;
                continue;
            }
            std::vector<double> xn = x;
            for (size_t k = 0; k < n; ++k) xn[k] += b[k];
            // The program's constant-phase exponents stay at or below 1.
            for (size_t k : exponents) xn[k] = std::min(xn[k], 0.0);
            const std::vector<double> rn = Residuals(z, weighting, values(xn));
            const double cn = sum(rn);
            if (cn < chi) {
                const double gain = (chi - cn) / chi;
                x = xn;
                r = rn;
                chi = cn;
                lambda = std::max(lambda / 10, 1e-15);
                improved = true;
                if (gain < 1e-13) {
                    p = values(x);
                    return chi;
                }
            } else {
                lambda *= 10;
            }
        }
        if (!improved) break;
    }
    p = values(x);
    return chi;
}

// The random spectra the cases are drawn from: element values spread over
// three decades around typical ones, start values up to 30 times off, 1 %
// noise, 60 points from 100 kHz to 1 mHz.
class CaseDraw {
public:
    explicit CaseDraw(unsigned seed) : gen_(seed) {}
    double Uniform() { return u_(gen_); }
    double Off(double v) { return v * std::pow(10.0, 1.5 * Uniform()); }

private:
    std::mt19937 gen_;
    std::uniform_real_distribution<double> u_{-1.0, 1.0};
};

struct Drawn {
    Case c;
    bool autoStart = false;
    // The spectrum is of another circuit (constant-phase elements of one
    // exponent, a Warburg element): the model cannot fit it exactly.
    bool otherCircuit = false;
    double exponent = 0.0;
};

// Case k of the first family: R(CR)(QR) and R(RC)(C(RO)) in turn, unity
// weighting, |Z| over five to eight decades.
Drawn FirstFamily(int wanted) {
    CaseDraw d(11);
    Drawn out;
    for (int k = 0; k <= wanted; ++k) {
        const bool rcr = k % 2 == 0;
        Drawn x;
        x.c.code = rcr ? "R(CR)(QR)" : "R(RC)(C(RO))";
        x.c.weighting = 0;
        if (rcr) {
            x.c.truth = {d.Off(10), d.Off(1e-9), d.Off(1e4), d.Off(1e-7), 0.6 + 0.3 * (d.Uniform() + 1) / 2, d.Off(1e8)};
            x.c.z = kRcrQr;
        } else {
            x.c.truth = {d.Off(5), d.Off(100), d.Off(1e-6), d.Off(1e-4), d.Off(1e3), d.Off(1e-3), d.Off(3)};
            x.c.z = kRrcCro;
        }
        x.c.start = x.c.truth;
        for (double& v : x.c.start) v = d.Off(v);
        if (rcr) x.c.start[4] = 0.8;
        x.c.fmax = 1e5;
        x.c.fmin = 1e-3;
        x.c.noise = 0.01;
        x.autoStart = (k / 6) % 2 == 1;
        x.otherCircuit = k % 4 >= 2;
        if (x.otherCircuit) x.exponent = 0.65 + 0.3 * (d.Uniform() + 1) / 2;
        out = x;
    }
    return out;
}

// Case k of the second family: R(RC)(C(RO)) with the coth element's B
// started 100 to 10^6 times its time scale, where it has no influence.
Drawn SecondFamily(int wanted) {
    CaseDraw d(11);
    Drawn out;
    for (int k = 0; k <= wanted; ++k) {
        Drawn x;
        x.c.code = "R(RC)(C(RO))";
        x.c.weighting = k % 2;
        x.c.truth = {d.Off(5), d.Off(100), d.Off(1e-6), d.Off(1e-4), d.Off(1e3), d.Off(1e-3), d.Off(3)};
        x.c.z = kRrcCro;
        x.c.start = x.c.truth;
        for (double& v : x.c.start) v = d.Off(v);
        x.c.start[6] = std::pow(10.0, 2 + 2 * (d.Uniform() + 1));
        x.c.fmax = 1e5;
        x.c.fmin = 1e-2;
        x.c.noise = 0.01;
        out = x;
    }
    return out;
}

void Load(const Drawn& x) {
    const std::vector<double> t = x.c.truth;
    if (!x.otherCircuit) {
        const Model z = x.c.z;
        LoadSpectrum([&](double w) { return z(t, w); }, 60, x.c.fmax, x.c.fmin, x.c.noise);
        return;
    }
    const double n = x.exponent;
    LoadSpectrum(
        [&](double w) {
            return t[0] + 1.0 / (1.0 / t[2] + Cpe(t[1], n, w)) +
                   1.0 / (Cpe(t[3], n, w) + 1.0 / (t[4] + 0.707107 * (1.0 - J) / (t[5] * std::sqrt(w))));
        },
        60, x.c.fmax, x.c.fmin, x.c.noise);
}

std::vector<double> EngineValues(size_t n) {
    std::vector<double> v;
    for (size_t j = 1; j <= n; ++j) v.push_back(std::fabs(Fitted(static_cast<int>(j))));
    return v;
}

}  // namespace

class FitMinimum : public FitTest {};

// Each case ended, before, well above the minimum that a local descent from
// its own end point reaches (in percent): on a plateau of one element (a
// parallel resistance running to 1e13, a constant-phase element short-
// circuiting its resistance) or in a long valley of unity weighting. The
// run must end where the descent from its end finds nothing lower.
TEST_F(FitMinimum, AFitEndsWhereALocalDescentFromItsEndFindsNothingLower) {
    struct Pick {
        const char* what;
        Drawn drawn;
    };
    const std::vector<Pick> picks = {
        {"R(CR)(QR), |Z| over 6 decades, was 585 % above", FirstFamily(26)},
        {"R(RC)(C(RO)), other circuit's data, was 16 % above", FirstFamily(119)},
        {"R(RC)(C(RO)), B started on its plateau, was 5.3 % above", SecondFamily(164)},
        {"R(RC)(C(RO)), B started on its plateau, was 2.7 % above", SecondFamily(72)},
        // Fits that reached their minimum before: they still do.
        {"R(CR)(QR), at its minimum", FirstFamily(2)},
        {"R(RC)(C(RO)), at its minimum", SecondFamily(5)},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        FreshFitState();
        const Case& c = p.drawn.c;
        Load(p.drawn);
        State().Options.Weighting = c.weighting;
        SelectModel(c.code, c.start);
        if (p.drawn.autoStart) State().Run.StartValuesApplied = false;
        ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
        const double engine = State().Fit.ChiSq;
        std::vector<double> values = EngineValues(c.truth.size());
        const std::vector<size_t> exponents = std::string(c.code) == "R(CR)(QR)" ? std::vector<size_t>{4}
                                                                                  : std::vector<size_t>{};
        const double descended = LevenbergMarquardt(c.z, c.weighting, values, exponents);
        EXPECT_LE(engine, descended * (1 + 1e-3)) << "the descent went on to " << descended;
        // The history's last row shows where the run ended.
        const IterationHistory& h = State().History;
        EXPECT_NEAR(h.ChiSqPerDof[h.IterationCount], ChiSqPerDegreeOfFreedom(engine), 1e-9 * engine);
    }
}
