#include "kk/TailExtrapolation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Complex.h"
#include "core/NumericLib.h"

namespace pellucor::kk {

namespace {

constexpr double InvPi = 0.3183098861837907;
constexpr double TwoOverPi = 0.6366197723675814;
constexpr double InvTwoPi = 0.15915494309189535;
constexpr int MaxSimpsonLevels = 12;
constexpr int MaxJoint = 16;  // degree 14 and below: k = 0..14

// How closely an integral is computed: the program's quadrature (Simpson's
// rule to a relative 1e-6, at most 12 levels), or the precise one the tail
// system is built with (Gauss-Legendre panels, see GaussPanels). The system
// is ill-conditioned enough that integrals good to 1e-6 leave figures of the
// higher degrees that measure rounding, not the data.
enum class Quadrature { Program, Precise };

// 16-point Gauss-Legendre rule on [-1, 1] (nodes by Newton's method).
struct GaussRule {
    static constexpr int N = 16;
    double x[N], w[N];
    GaussRule() {
        for (int i = 0; i < N; ++i) {
            double z = std::cos(3.141592653589793 * (i + 0.75) / (N + 0.5)), dp = 1;
            for (int it = 0; it < 100; ++it) {
                double p0 = 1, p1 = z;
                for (int k = 2; k <= N; ++k) {
                    const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = N * (z * p1 - p0) / (z * z - 1);
                const double dz = p1 / dp;
                z -= dz;
                if (std::fabs(dz) < 1e-16) break;
            }
            x[i] = z;
            w[i] = 2 / ((1 - z * z) * dp * dp);
        }
    }
};

// Integrals of `count` integrands sharing their samples over [a, b] in
// panels of at most `width`: for the analytic integrands of the tail system
// (poles at least a few tenths away in ln w) 16 points a panel reach
// rounding. No node falls on an end, so a removable singularity there is
// never sampled.
template <class F>
void GaussPanels(F&& f, double a, double b, double width, int count, double* result) {
    static const GaussRule rule;
    double v[MaxJoint];
    for (int k = 0; k < count; ++k) result[k] = 0;
    if (!(b > a)) return;
    const int panels = std::max(1, static_cast<int>(std::ceil((b - a) / width)));
    const double h = (b - a) / panels;
    for (int p = 0; p < panels; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (int i = 0; i < GaussRule::N; ++i) {
            f(mid + rule.x[i] * h / 2, v);
            for (int k = 0; k < count; ++k) result[k] += rule.w[i] * h / 2 * v[k];
        }
    }
}

// Simpson's rule by successive trapezoid refinement for `count` integrands
// that share their samples (f fills values[0..count-1] at u). Each integral
// stops at its own level exactly as if it were computed alone; the samples
// are only taken once for all of them.
template <class F>
void JointSimpson(F&& f, double a, double b, int count, double* result) {
    double old[MaxJoint], previous[MaxJoint], trap[MaxJoint], fa[MaxJoint], fb[MaxJoint],
        sum[MaxJoint];
    bool done[MaxJoint];
    for (int k = 0; k < count; ++k) {
        old[k] = -1e30;
        previous[k] = -1e30;
        done[k] = false;
    }
    int open = count;
    double nodes = 1;  // interior points added at the next level
    for (int level = 1; level <= MaxSimpsonLevels && open > 0; ++level) {
        if (level == 1) {
            f(a, fa);
            f(b, fb);
            for (int k = 0; k < count; ++k) trap[k] = (b - a) * (fa[k] + fb[k]) / 2;
            nodes = 1;
        } else {
            const double h = (b - a) / nodes;
            std::fill(sum, sum + count, 0.0);
            const long n = static_cast<long>(nodes);
            for (long i = 0; i < n; ++i) {
                f(a + (static_cast<double>(i) + 0.5) * h, fa);
                for (int k = 0; k < count; ++k) sum[k] += fa[k];
            }
            for (int k = 0; k < count; ++k) trap[k] = (trap[k] + (b - a) * sum[k] / nodes) / 2;
            nodes *= 2;
        }
        for (int k = 0; k < count; ++k) {
            if (done[k]) continue;
            const double s = (4 * trap[k] - previous[k]) / 3;
            if (std::fabs(s - old[k]) < 1e-6 * std::fabs(old[k])) {
                result[k] = s;
                done[k] = true;
                --open;
            } else {
                old[k] = s;
                previous[k] = trap[k];
            }
        }
    }
    for (int k = 0; k < count; ++k)
        if (!done[k]) result[k] = old[k];
}

// The measured points 1..M in ln w, for interpolation.
struct MeasuredData {
    int m = 0;
    double u[MaxPoints], re[MaxPoints], im[MaxPoints];

    MeasuredData() {
        const SpectrumBlock& sp = State().Spectrum;
        m = std::clamp(sp.FilePointCount, 0, MaxPoints - 1);
        for (int i = 1; i <= m; ++i) {
            u[i] = std::log(sp.Omega[i]);
            re[i] = sp.ZReal[i];
            im[i] = sp.ZImag[i];
        }
    }

    // Linear interpolation in ln w on the interval (i-1, i) whose ends
    // enclose uq (the first one from the top); above point 1 the first
    // interval, below point M the last one is continued.
    void At(double uq, double& yr, double& yi) const {
        if (m < 2) {
            yr = m == 1 ? re[1] : 0.0;
            yi = m == 1 ? im[1] : 0.0;
            return;
        }
        // smallest i in 2..m with u[i] <= uq (u falls with i), else m
        int lo = 2, hi = m;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (u[mid] <= uq)
                hi = mid;
            else
                lo = mid + 1;
        }
        const int i = lo;
        const double span = u[i] - u[i - 1];
        if (span == 0.0) {
            yr = re[i - 1];
            yi = im[i - 1];
            return;
        }
        const double t = (uq - u[i - 1]) / span;
        yr = (1 - t) * re[i - 1] + t * re[i];
        yi = (1 - t) * im[i - 1] + t * im[i];
    }
};

// The basis of the tail polynomials: powers of t = (u - centre) / scale.
// The program's own form is centre 0 and scale 1 (powers of u = ln w); the
// system is built with t in [-1, 1] over its integration range, where the
// powers of u of degrees 5 to 8 make it too ill-conditioned to solve.
struct BasisMap {
    double centre = 0.0;
    double scale = 1.0;
    double T(double u) const { return (u - centre) / scale; }
};

// Values of the basis integrands of kinds 5 (P) and 6 (Q) for k = 0..degree,
// t0k[k] = T(ln w0)^k:
//   kind 5: x (T^k - T0^k) / (x^2 - w0^2),
//   kind 6: x (x T^k - w0 T0^k) / (x^2 - w0^2).
// The quotient (T^k - T0^k) / (x - w0) is taken as the sum of T^j T0^(k-1-j)
// times (T - T0) / (x - w0) = (d / scale) / (w0 expm1(d)), d = u - ln w0:
// no cancellation near w0, and the limit at w0 itself.
void BasisIntegrands(bool realPart, double u, double w0, const BasisMap& map, const double* t0k, int degree,
                     double* out) {
    const double x = std::exp(u);
    const double d = u - std::log(w0);
    const double quotient = (d == 0.0 ? 1.0 / w0 : d / (w0 * std::expm1(d))) / map.scale;
    const double t = map.T(u);
    const double invP = 1.0 / (x + w0);
    double sk = 0.0;  // sum of t^j t0^(k-1-j), j = 0..k-1
    for (int k = 0; k <= degree; ++k) {
        if (k > 0) sk = sk * t + t0k[k - 1];
        const double diffQuotient = sk * quotient;  // (T^k - T0^k) / (x - w0)
        out[k] = realPart ? x * diffQuotient * invP : x * (x * diffQuotient + t0k[k]) * invP;
    }
}

// The precise form splits the range at w0, where the integrands have their
// removable singularity.
void BasisIntegrals(bool realPart, double low, double high, double w0, int degree, const BasisMap& map,
                    Quadrature q, double* out) {
    degree = std::clamp(degree, 0, MaxJoint - 1);
    double t0k[MaxJoint + 1];
    const double u0 = std::log(w0);
    const double t0 = map.T(u0);
    t0k[0] = 1.0;
    for (int k = 1; k <= degree; ++k) t0k[k] = t0k[k - 1] * t0;
    auto f = [&](double u, double* v) { BasisIntegrands(realPart, u, w0, map, t0k, degree, v); };
    const double a = std::log(low), b = std::log(high);
    if (q == Quadrature::Program) {
        JointSimpson(f, a, b, degree + 1, out);
        return;
    }
    const double mid = std::clamp(u0, a, b);
    double upper[MaxJoint];
    GaussPanels(f, a, mid, 0.5, degree + 1, out);
    GaussPanels(f, mid, b, 0.5, degree + 1, upper);
    for (int k = 0; k <= degree; ++k) out[k] += upper[k];
}

// The integral of Z'(x) / (x^2 - w0^2) (real part) or x Z''(x) / (x^2 - w0^2)
// over [low, high] in x. The data are linear in ln w between the measured
// points, analytic only between two of them: the precise form integrates
// between neighbouring points.
double DataIntegral(const MeasuredData& d, bool realPart, double low, double high, double w0,
                    Quadrature q) {
    auto f = [&](double u, double* v) {
        double yr = 0, yi = 0;
        d.At(u, yr, yi);
        const double x = std::exp(u);
        const double num = realPart ? yr * x : yi * x * x;
        v[0] = num / ((x - w0) * (x + w0));
    };
    const double a = std::log(low), b = std::log(high);
    double result = 0;
    if (q == Quadrature::Program) {
        JointSimpson(f, a, b, 1, &result);
        return result;
    }
    double from = a;
    // Measured points lie in falling ln w: visit the ones inside (a, b) upward.
    for (int i = d.m; i >= 1; --i) {
        const double ui = d.u[i];
        if (!(ui > from) || !(ui < b)) continue;
        double part = 0;
        GaussPanels(f, from, ui, 0.5, 1, &part);
        result += part;
        from = ui;
    }
    double part = 0;
    GaussPanels(f, from, b, 0.5, 1, &part);
    return result + part;
}

// What the tail system was last built from, and what it gave.
struct TailSystemCache {
    bool valid = false;
    // inputs
    int degree = -1;
    double omegaAtN = 0, omegaAt1 = 0, omegaLow = 0;
    int m = 0;
    double omega[MaxPoints], re[MaxPoints], im[MaxPoints];
    // results
    bool singular = false;
    LuMatrixT lu;
    LuIndexT index;
    LuVectorT rhs;  // the right side without Z'(inf)
    BasisMap map;   // the basis the system is solved in
    FixedArray<double, 1, 3> highFreqFit;
    bool highFreqConstant = false;

    bool Matches() const {
        const ProgramState& st = State();
        const SpectrumBlock& sp = st.Spectrum;
        const ExtrapolationState& ex = st.Extrap;
        if (!valid || degree != ex.ExtrapolationOrder || omegaAtN != ex.OmegaAtN ||
            omegaAt1 != ex.OmegaAt1 || omegaLow != ex.OmegaLow || m != sp.FilePointCount)
            return false;
        for (int i = 1; i <= m; ++i)
            if (omega[i] != sp.Omega[i] || re[i] != sp.ZReal[i] || im[i] != sp.ZImag[i])
                return false;
        return true;
    }
    void Remember() {
        const ProgramState& st = State();
        const SpectrumBlock& sp = st.Spectrum;
        const ExtrapolationState& ex = st.Extrap;
        degree = ex.ExtrapolationOrder;
        omegaAtN = ex.OmegaAtN;
        omegaAt1 = ex.OmegaAt1;
        omegaLow = ex.OmegaLow;
        m = std::clamp(sp.FilePointCount, 0, MaxPoints - 1);
        for (int i = 1; i <= m; ++i) {
            omega[i] = sp.Omega[i];
            re[i] = sp.ZReal[i];
            im[i] = sp.ZImag[i];
        }
    }
};

// One kept system per degree, so that a scan over the degrees and the
// evaluation of the best one again reuse them.
TailSystemCache& Cache(int degree) {
    static TailSystemCache caches[MaxTailUnknowns / 2];
    return caches[std::clamp(degree, 0, MaxTailUnknowns / 2 - 1)];
}

void BuildTailSystem(TailSystemCache& c) {
    ExtrapolationState& ex = State().Extrap;
    const int n = ex.ExtrapolationOrder;
    const int size = 2 * n + 2;
    const double n0 = ex.OmegaAtN, w1 = ex.OmegaAt1;
    const double wl = 0.01 * ex.OmegaLow;
    const double step = std::log(n0 / wl) / (2 * n + 3);
    const double r = std::exp(-step);
    FitHighFrequencyTail();
    const double tail = HighFrequencyTailOverX2();
    const MeasuredData data;
    // t in [-1, 1] over the range the polynomial integrals cover.
    const double low = 0.01 * wl;
    c.map.centre = 0.5 * (std::log(low) + std::log(n0));
    c.map.scale = 0.5 * (std::log(n0) - std::log(low));
    double integrals[MaxJoint];
    double w = n0;
    for (int i = 1; i <= size; ++i) {
        w *= r;
        const double ti = c.map.T(std::log(w));
        const double logRatio = std::log((n0 - w) / (n0 + w));
        if (i % 2 == 1) {
            // Z'' at w from the Kramers-Kronig integral of Z'
            BasisIntegrals(true, low, n0, w, n, c.map, Quadrature::Precise, integrals);
            for (int k = 0; k <= n; ++k) {
                const double tk = std::pow(ti, k);
                c.lu[i][k + 1] = TwoOverPi * w * integrals[k] + InvPi * tk * logRatio;
                c.lu[i][n + 2 + k] = tk;
            }
            c.rhs[i] = -TwoOverPi * w * (DataIntegral(data, true, n0, w1, w, Quadrature::Precise) + tail);
        } else {
            // Z' at w from the Kramers-Kronig integral of Z''
            BasisIntegrals(false, low, n0, w, n, c.map, Quadrature::Precise, integrals);
            for (int k = 0; k <= n; ++k) {
                const double tk = std::pow(ti, k);
                c.lu[i][k + 1] = tk;
                c.lu[i][n + 2 + k] = -TwoOverPi * integrals[k] - InvPi * tk * logRatio;
            }
            c.rhs[i] = TwoOverPi * DataIntegral(data, false, n0, w1, w, Quadrature::Precise);
        }
    }
    double parity = 1;
    c.singular = !LuDecompose(c.lu, size, c.index, parity);
    c.highFreqFit = ex.HighFreqFit;
    c.highFreqConstant = ex.HighFreqConstant;
}

}  // namespace

bool LuDecompose(LuMatrixT& a, int n, LuIndexT& index, double& parity) {
    double vv[MaxTailUnknowns + 1];
    parity = 1.0;
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j) big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0 || !std::isfinite(big)) {
            NumericError("Singular matrix in routine LUDCMP");
            return false;
        }
        vv[i] = 1.0 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double dum = vv[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            std::swap(a[imax], a[j]);
            parity = -parity;
            vv[imax] = vv[j];
        }
        index[j] = imax;
        // A vanishing pivot means the matrix is singular: any solution with
        // a stand-in pivot would be meaningless numbers.
        if (a[j][j] == 0.0 || !std::isfinite(a[j][j])) {
            NumericError("Singular matrix in routine LUDCMP");
            return false;
        }
        if (j != n) {
            const double dum = 1.0 / a[j][j];
            for (int i = j + 1; i <= n; ++i) a[i][j] *= dum;
        }
    }
    return true;
}

void LuBackSubstitute(const LuMatrixT& a, int n, const LuIndexT& index, LuVectorT& b) {
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int ip = index[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (ii != 0) {
            for (int j = ii; j < i; ++j) sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j) sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

namespace {

// The straight line of ln Z' against ln w over the `count` highest points.
// False when the fit fails or its power would make the tail integral
// diverge.
bool FitPowerLaw(const SpectrumBlock& sp, int count, double& a1, double& a2) {
    DVector x = AllocVector(1, count), y = AllocVector(1, count), sig = AllocVector(1, count);
    for (int k = 1; k <= count; ++k) {
        x[k] = std::log(sp.Omega[k]);
        y[k] = std::log(sp.ZReal[k]);
        sig[k] = 0.01;
    }
    DVector a = AllocVector(1, 2);
    a.fill(0.0);
    IntVector list = AllocIntVector(1, 2);
    list[1] = 1;
    list[2] = 2;
    DMatrix covar = AllocMatrix(1, 2, 1, 2), beta = AllocMatrix(1, 2, 1, 1);
    double chisq = 0;
    const SolveStatus status = FitLinearLeastSquares(x, y, sig, count, a, 2, list, 2, covar, beta, chisq);
    a1 = a[1];
    a2 = a[2];
    // The tail integral of exp(a1) x^a2 / x^2 exists only for a2 < 1.
    return status == SolveStatus::Ok && std::isfinite(a1) && std::isfinite(a2) && a2 < 1.0;
}

// The last fit and the points it was made from. The transforms fit the tail
// at every trial of a search, always on the same five measured points: the
// fit (and the work arrays it takes) is made again only when they change.
struct HighFrequencyFitCache {
    bool valid = false;
    int count = 0;
    double omega[6] = {}, re[6] = {};
    FixedArray<double, 1, 3> fit;
    bool constant = false;

    bool Matches(const SpectrumBlock& sp, int n) const {
        if (!valid || count != n) return false;
        for (int k = 1; k <= n; ++k)
            if (omega[k] != sp.Omega[k] || re[k] != sp.ZReal[k]) return false;
        return true;
    }
};

}  // namespace

void FitHighFrequencyTail() {
    const SpectrumBlock& sp = State().Spectrum;
    ExtrapolationState& ex = State().Extrap;
    static HighFrequencyFitCache cache;
    const int count = std::clamp(std::min(5, sp.FilePointCount), 0, 5);
    if (!cache.Matches(sp, count)) {
        cache.valid = false;
        bool usable = count >= 2;
        for (int k = 1; k <= count && usable; ++k)
            usable = sp.ZReal[k] > 0 && std::isfinite(sp.ZReal[k]) && sp.Omega[k] > 0;
        double a1 = 0, a2 = 0;
        if (usable && FitPowerLaw(sp, count, a1, a2)) {
            cache.fit[1] = a1;
            cache.fit[2] = a2;
            cache.fit[3] = 0.0;
            cache.constant = false;
        } else {
            cache.fit[1] = 0.0;
            cache.fit[2] = 0.0;
            cache.fit[3] = count >= 1 && std::isfinite(sp.ZReal[1]) ? sp.ZReal[1] : 0.0;
            cache.constant = true;
        }
        cache.count = count;
        for (int k = 1; k <= count; ++k) {
            cache.omega[k] = sp.Omega[k];
            cache.re[k] = sp.ZReal[k];
        }
        cache.valid = true;
    }
    ex.HighFreqFit = cache.fit;
    ex.HighFreqConstant = cache.constant;
}

double HighFrequencyTailValue(double w) {
    const ExtrapolationState& ex = State().Extrap;
    if (ex.HighFreqConstant) return ex.HighFreqFit[3];
    return std::exp(ex.HighFreqFit[1]) * std::pow(w, ex.HighFreqFit[2]);
}

double HighFrequencyTailOverX2() {
    const ExtrapolationState& ex = State().Extrap;
    const double w1 = ex.OmegaAt1;
    if (ex.HighFreqConstant) return ex.HighFreqFit[3] / w1;
    const double b = ex.HighFreqFit[2];
    return -std::exp(ex.HighFreqFit[1]) * std::pow(w1, b - 1) / (b - 1);
}

double InterpolatedReal(double w) {
    const MeasuredData d;
    double re = 0, im = 0;
    d.At(std::log(w), re, im);
    return re;
}

double InterpolatedImag(double w) {
    const MeasuredData d;
    double re = 0, im = 0;
    d.At(std::log(w), re, im);
    return im;
}

double TailIntegrand(int kind, double u, double w0, int power) {
    if (kind == 5 || kind == 6) {
        double l0k[MaxJoint + 1], out[MaxJoint + 1];
        const double l0 = std::log(w0);
        const int degree = std::clamp(power, 0, MaxJoint - 1);
        l0k[0] = 1.0;
        for (int k = 1; k <= degree; ++k) l0k[k] = l0k[k - 1] * l0;
        BasisIntegrands(kind == 5, u, w0, BasisMap{}, l0k, degree, out);
        return out[degree];
    }
    const MeasuredData d;
    double yr = 0, yi = 0;
    d.At(u, yr, yi);
    const double x = std::exp(u);
    switch (kind) {
        case 1: return yr * x / (x - w0) / (2 * w0);
        case 2: return yi * x * x / (x - w0) / (2 * w0);
        case 3: return yr * x / (x + w0) / (2 * w0);
        case 4: return yi * x * x / (x + w0) / (2 * w0);
        default: return 0.0;
    }
}

double TailSimpson(int kind, double a, double b, double w0, int power) {
    double result = 0;
    if (kind == 5 || kind == 6) {
        double all[MaxJoint];
        const int degree = std::clamp(power, 0, MaxJoint - 1);
        PolynomialTailIntegrals(kind == 5, std::exp(a), std::exp(b), w0, degree, all);
        return all[degree];
    }
    const MeasuredData d;
    JointSimpson(
        [&](double u, double* v) {
            double yr = 0, yi = 0;
            d.At(u, yr, yi);
            const double x = std::exp(u);
            switch (kind) {
                case 1: v[0] = yr * x / (x - w0) / (2 * w0); break;
                case 2: v[0] = yi * x * x / (x - w0) / (2 * w0); break;
                case 3: v[0] = yr * x / (x + w0) / (2 * w0); break;
                case 4: v[0] = yi * x * x / (x + w0) / (2 * w0); break;
                default: v[0] = 0.0;
            }
        },
        a, b, 1, &result);
    return result;
}

void PolynomialTailIntegrals(bool realPart, double low, double high, double w0, int degree,
                             double* out) {
    BasisIntegrals(realPart, low, high, w0, degree, BasisMap{}, Quadrature::Program, out);
}

double DataRangeIntegral(bool realPart, double low, double high, double w0) {
    // The difference of kinds 1 and 3 (or 2 and 4) taken as one integrand:
    // well above w0 each kind is nearly Y / (2 w0), thousands of times the
    // difference sought, and two separately converged Simpson sums lose it
    // to cancellation (errors of ten per cent and more at the lowest
    // collocation frequencies).
    return DataIntegral(MeasuredData(), realPart, low, high, w0, Quadrature::Program);
}

void ClearTailSystemCache() {
    for (int degree = 0; degree < MaxTailUnknowns / 2; ++degree) Cache(degree).valid = false;
}

bool SolveTailPolynomials(double zrInf) {
    ExtrapolationState& ex = State().Extrap;
    const int n = ex.ExtrapolationOrder;
    const int size = 2 * n + 2;
    if (n < 0 || size > MaxTailUnknowns) {
        NumericError("Singular matrix in routine LUDCMP");
        return false;
    }
    TailSystemCache& c = Cache(n);
    if (!c.Matches()) {
        c.valid = false;
        c.Remember();
        BuildTailSystem(c);
        c.valid = true;
    } else {
        ex.HighFreqFit = c.highFreqFit;
        ex.HighFreqConstant = c.highFreqConstant;
    }
    for (int i = 1; i <= size; ++i) {
        for (int j = 1; j <= size; ++j) ex.LuMatrix[i][j] = c.lu[i][j];
        ex.LuIndex[i] = c.index[i];
    }
    if (c.singular) return false;
    LuVectorT inT;
    for (int i = 1; i <= size; ++i) inT[i] = c.rhs[i] + (i % 2 == 0 ? zrInf : 0.0);
    LuBackSubstitute(ex.LuMatrix, size, ex.LuIndex, inT);
    // P and Q as powers of u = ln w, the form the coefficients are kept in:
    // sum b_k t^k with t = (u - centre) / scale, expanded by Horner's rule on
    // polynomials (each step multiplies by t and adds the next b_k).
    for (int part = 0; part < 2; ++part) {
        const int first = part == 0 ? 1 : n + 2;
        double poly[MaxJoint] = {};
        for (int k = n; k >= 0; --k) {
            for (int j = n; j >= 1; --j) poly[j] = (poly[j - 1] - c.map.centre * poly[j]) / c.map.scale;
            poly[0] = -c.map.centre * poly[0] / c.map.scale + inT[first + k];
        }
        for (int j = 0; j <= n; ++j) ex.TailCoefficients[first + j] = poly[j];
    }
    return true;
}

void EvaluateTailPolynomials(int degreeP, int degreeQ, const LuVectorT& coeffs, double u,
                             double& p, double& q) {
    p = coeffs[degreeP + 1];
    for (int k = degreeP; k >= 1; --k) p = p * u + coeffs[k];
    q = coeffs[degreeP + degreeQ + 2];
    for (int k = degreeP + degreeQ + 1; k >= degreeP + 2; --k) q = q * u + coeffs[k];
}

double TailDeviation() {
    const SpectrumBlock& sp = State().Spectrum;
    const ExtrapolationState& ex = State().Extrap;
    const int n = ex.ExtrapolationOrder;
    const int m = sp.FilePointCount;
    double d = 0;
    for (int i = m; i >= std::max(1, m - 4); --i) {
        double p = 0, q = 0;
        EvaluateTailPolynomials(n, n, ex.TailCoefficients, std::log(sp.Omega[i]), p, q);
        const double mod2 = p * p + q * q;
        const double dp = p - sp.ZReal[i], dq = q - sp.ZImag[i];
        const double dphi = PhaseAngle(q, p) - PhaseAngle(sp.ZImag[i], sp.ZReal[i]);
        d += dp * dp / mod2 + dq * dq / mod2 + dphi * dphi;
    }
    return d / 5;
}

double TailTrial(double zrInf) {
    if (!SolveTailPolynomials(zrInf)) return HopelessTrial;
    const double d = TailDeviation();
    return std::isfinite(d) ? d : HopelessTrial;
}

int AppendedPointCountFor() {
    const SpectrumBlock& sp = State().Spectrum;
    const ExtrapolationState& ex = State().Extrap;
    const int m = sp.FilePointCount;
    const int room = MaxPoints - 1 - m;
    const double span = std::log(ex.OmegaAtN / ex.OmegaLow);
    if (room <= 0 || m < 2 || !(span > 0)) return 0;
    // The mean spacing of the five highest intervals; when those collapse
    // (equal frequencies), that of the whole measured range.
    double count = 0;
    const int top = std::min(6, m);
    const double topSpan = std::log(sp.Omega[1] / sp.Omega[top]);
    if (topSpan > 0 && std::isfinite(topSpan)) {
        count = (top - 1) * span / topSpan;
    } else {
        const double all = std::log(sp.Omega[1] / sp.Omega[m]);
        if (!(all > 0) || !std::isfinite(all)) return 0;
        count = (m - 1) * span / all;
    }
    if (!(count < room)) return room;
    return static_cast<int>(count);
}

void AppendExtrapolatedPoints(const LuVectorT& coeffs) {
    SpectrumBlock& sp = State().Spectrum;
    ExtrapolationState& ex = State().Extrap;
    const int n = ex.ExtrapolationOrder;
    const int m = sp.FilePointCount;
    const int count = AppendedPointCountFor();
    ex.AppendedPointCount = count;
    sp.ExtendedPointCount = m + count;
    if (count == 0) return;
    const double step = std::log(ex.OmegaAtN / ex.OmegaLow) / count;
    const double r = std::exp(-step);
    double w = ex.OmegaAtN;
    for (int k = 1; k <= count; ++k) {
        const int i = m + k;
        w *= r;
        sp.Omega[i] = w;
        sp.Frequency[i] = w * InvTwoPi;
        double p = 0, q = 0;
        EvaluateTailPolynomials(n, n, coeffs, std::log(w), p, q);
        sp.ZReal[i] = p;
        sp.ZImag[i] = q;
        const double mod = std::sqrt(p * p + q * q);
        if (mod > sp.ZModMax) sp.ZModMax = mod;
        if (mod < sp.ZModMin) sp.ZModMin = mod;
        const double v = 1.0 / (w * mod);
        if (v > sp.InvOmegaZMax) sp.InvOmegaZMax = v;
        if (v < sp.InvOmegaZMin) sp.InvOmegaZMin = v;
    }
}

}  // namespace pellucor::kk
