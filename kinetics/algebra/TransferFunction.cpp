#include "kinetics/algebra/TransferFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "kinetics/algebra/ElementsFromTransfer.h"
#include "kinetics/algebra/Quotient.h"

namespace pellucor {

namespace {

// The linearised kinetics as plain fixed arrays (0-based), copied once; the
// coefficients are worked in long double (KineticsOf<long double>), so that
// their rounding no longer decides the digits of a weak relaxation.
template <class Real>
struct KineticsOf {
    int n = 0;
    Real J[4][4] = {};
    Real u[4] = {};
    Real w[4] = {};
};
using Kinetics = KineticsOf<double>;
using Extended = long double;

KineticsOf<Extended> Widened(const Kinetics& k) {
    KineticsOf<Extended> x;
    x.n = k.n;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) x.J[i][j] = k.J[i][j];
        x.u[i] = k.u[i];
        x.w[i] = k.w[i];
    }
    return x;
}

// Determinant of the principal or general submatrix of J on the rows r[] and
// columns c[] (k = 1..4), by cofactor expansion along its first row.
template <class Real>
Real SubDet(const KineticsOf<Real>& k, const int* r, const int* c, int m) {
    if (m == 1) return k.J[r[0]][c[0]];
    if (m == 2) return k.J[r[0]][c[0]] * k.J[r[1]][c[1]] - k.J[r[0]][c[1]] * k.J[r[1]][c[0]];
    Real sum = 0;
    int rest[3], cols[3];
    for (int i = 1; i < m; ++i) rest[i - 1] = r[i];
    for (int j = 0; j < m; ++j) {
        int q = 0;
        for (int t = 0; t < m; ++t)
            if (t != j) cols[q++] = c[t];
        const Real term = k.J[r[0]][c[j]] * SubDet(k, rest, cols, m - 1);
        sum += (j % 2 == 0) ? term : -term;
    }
    return sum;
}

// det(A_S) and w_S^T adj(A_S) u_S for the principal submatrix A_S of
// A = -J on the m indices S: LU with partial pivoting (backward stable, so
// each term keeps its digits however stiff J is); a zero pivot (A_S
// singular) takes the adjugate by cofactors instead.
template <class Real>
void SubsetTerms(const KineticsOf<Real>& k, const int* S, int m, Real& det, Real& numer) {
    Real L[4][5];
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) L[i][j] = -k.J[S[i]][S[j]];
        L[i][m] = k.u[S[i]];
    }
    det = 1.0;
    bool singular = false;
    for (int c = 0; c < m && !singular; ++c) {
        int p = c;
        for (int i = c + 1; i < m; ++i)
            if (std::abs(L[i][c]) > std::abs(L[p][c])) p = i;
        if (L[p][c] == 0) {
            singular = true;
            break;
        }
        if (p != c) {
            for (int j = 0; j <= m; ++j) std::swap(L[p][j], L[c][j]);
            det = -det;
        }
        det *= L[c][c];
        for (int i = c + 1; i < m; ++i) {
            const Real f = L[i][c] / L[c][c];
            for (int j = c; j <= m; ++j) L[i][j] -= f * L[c][j];
        }
    }
    if (!singular) {
        Real x[4];
        Real wx = 0;
        for (int i = m - 1; i >= 0; --i) {
            Real r = L[i][m];
            for (int j = i + 1; j < m; ++j) r -= L[i][j] * x[j];
            x[i] = r / L[i][i];
        }
        for (int i = 0; i < m; ++i) wx += k.w[S[i]] * x[i];
        numer = det * wx;
        return;
    }
    // Singular: det 0, adj(A_S)[i][j] = (-1)^(i+j) times the minor without row j and column i.
    det = 0;
    numer = 0;
    if (m == 1) {
        numer = k.w[S[0]] * k.u[S[0]];
        return;
    }
    KineticsOf<Real> minusJ = k;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) minusJ.J[i][j] = -k.J[i][j];
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            int rows[3], cols[3], q = 0, t = 0;
            for (int r = 0; r < m; ++r)
                if (r != j) rows[q++] = S[r];
            for (int c = 0; c < m; ++c)
                if (c != i) cols[t++] = S[c];
            const Real minor = SubDet(minusJ, rows, cols, m - 1);
            numer += k.w[S[i]] * ((i + j) % 2 == 0 ? minor : -minor) * k.u[S[j]];
        }
}

// Coefficients of D(s) = det(sI - J) and N(s) = w^T adj(sI - J) u for n = 3
// and 4. With A = -J, det(sI + A) = sum over m of s^(n-m) E_m, E_m the sum of
// the principal minors of order m of A; by the determinant lemma the
// numerator's coefficient of s^(n-m) is the sum over the same index sets S
// of w_S^T adj(A_S) u_S. Every term is one small pivoted elimination, so a
// stiff, non-normal Jacobian (relaxations over many decades) keeps its
// digits; the expansions in powers of J lose them to cancellation.
template <class Real>
void CoefficientsBySubsets(const KineticsOf<Real>& k, FixedArray<Real, 1, 8>& a) {
    const int n = k.n;
    for (int m = 1; m <= n; ++m) {
        Real dsum = 0, nsum = 0;
        for (int mask = 0; mask < (1 << n); ++mask) {
            int S[4], q = 0;
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i)) S[q++] = i;
            if (q != m) continue;
            Real det = 0, numer = 0;
            SubsetTerms(k, S, m, det, numer);
            dsum += det;
            nsum += numer;
        }
        // s^(n-m): a(5 + n - m) in the denominator (a(4 + n) would be the
        // monic s^n), a(1 + n - m) in the numerator.
        a[5 + n - m] = dsum;
        a[1 + n - m] = nsum;
    }
}

// Coefficients per n: closed forms for one and two species, the subset sums
// for three and four. ext holds them in long double, a as double.
KineticStatus Coefficients(const Kinetics& k, TransferCoefficients& a, ExtendedCoefficients& ext) {
    a.fill(0.0);
    ext.fill(0);
    const int n = k.n;
    if (n < 1 || n > 4) return KineticStatus::BadOrder;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(k.u[i]) || !std::isfinite(k.w[i])) return KineticStatus::NotFinite;
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(k.J[i][j])) return KineticStatus::NotFinite;
    }
    const KineticsOf<Extended> x = Widened(k);
    const Extended* J0 = x.J[0];
    const Extended* J1 = x.J[1];
    switch (n) {
        case 1:
            ext[1] = x.w[0] * x.u[0];
            ext[5] = -J0[0];
            break;
        case 2:
            ext[1] = x.w[0] * (J0[1] * x.u[1] - J1[1] * x.u[0]) + x.w[1] * (J1[0] * x.u[0] - J0[0] * x.u[1]);
            ext[2] = x.w[0] * x.u[0] + x.w[1] * x.u[1];
            ext[5] = J0[0] * J1[1] - J0[1] * J1[0];
            ext[6] = -(J0[0] + J1[1]);
            break;
        default:
            CoefficientsBySubsets(x, ext);
            break;
    }
    for (int i = 1; i <= 8; ++i) {
        a[i] = static_cast<double>(ext[i]);
        if (!std::isfinite(a[i])) {
            a.fill(0.0);
            ext.fill(0);
            return KineticStatus::NotFinite;
        }
    }
    return KineticStatus::Ok;
}

Kinetics FromComplex(int n, const ComplexMatrix& J, const Vector<Complex>& u, const DVector& w) {
    Kinetics k;
    k.n = n;
    if (n < 1 || n > 4) return k;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) k.J[i - 1][j - 1] = J[i][j].re;
        k.u[i - 1] = u[i].re;
        k.w[i - 1] = w[i];
    }
    return k;
}

Kinetics FromReal(int n, const DMatrix& J, const DVector& u, const DVector& w) {
    Kinetics k;
    k.n = n;
    if (n < 1 || n > 4) return k;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) k.J[i - 1][j - 1] = J[i][j];
        k.u[i - 1] = u[i];
        k.w[i - 1] = w[i];
    }
    return k;
}

KineticStatus WithElements(CircuitType type, const Kinetics& k, TransferCoefficients& a,
                           BranchElements& e) {
    e.fill(0.0);
    ExtendedCoefficients ext{};
    const KineticStatus s = Coefficients(k, a, ext);
    if (s != KineticStatus::Ok) return s;
    return ElementsFromExtendedTransferFunction(type, k.n, ext, e);
}

}  // namespace

KineticStatus TransferCoefficientsFromJacobian(int n, const ComplexMatrix& J, const Vector<Complex>& u,
                                               const DVector& w, TransferCoefficients& a) {
    ExtendedCoefficients ext{};
    return Coefficients(FromComplex(n, J, u, w), a, ext);
}

KineticStatus TransferFunctionFromJacobian(CircuitType type, int n, const ComplexMatrix& J,
                                           const Vector<Complex>& u, const DVector& w,
                                           TransferCoefficients& a, BranchElements& e) {
    return WithElements(type, FromComplex(n, J, u, w), a, e);
}

KineticStatus TransferFunctionFromRealJacobian(CircuitType type, int n, const DMatrix& J,
                                               const DVector& u, const DVector& w,
                                               TransferCoefficients& a, BranchElements& e) {
    return WithElements(type, FromReal(n, J, u, w), a, e);
}

BranchElements BranchElementErrors(CircuitType type, int n, const DMatrix& J, const DVector& u, const DVector& w,
                                   const BranchElements& e) {
    BranchElements err{};
    err.fill(0.0);
    if (n < 1 || n > 4) return err;
    const Kinetics k = FromReal(n, J, u, w);
    constexpr int kCopies = 8;
    constexpr double kShift = 2 * 2.220446049250313e-16, kSafety = 3;
    std::uint32_t state = 0x2545F491u;
    auto moved = [&](double x) {
        state = state * 1664525u + 1013904223u;
        return x * (1 + ((state >> 31) != 0 ? kShift : -kShift));
    };
    for (int copy = 0; copy < kCopies; ++copy) {
        Kinetics p = k;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) p.J[i][j] = moved(p.J[i][j]);
            p.u[i] = moved(p.u[i]);
            p.w[i] = moved(p.w[i]);
        }
        TransferCoefficients a{};
        BranchElements moved_e{};
        WithElements(type, p, a, moved_e);
        for (int i = 1; i <= 2 * n; ++i) {
            if (e[i] == 0.0) continue;
            const double change = moved_e[i] == 0.0 ? HUGE_VAL : std::fabs(moved_e[i] - e[i]) / std::fabs(e[i]);
            err[i] = std::max(err[i], change);
        }
    }
    for (int i = 1; i <= 2 * n; ++i) err[i] = std::isfinite(err[i]) ? kSafety * err[i] : HUGE_VAL;
    return err;
}

KineticStatus TransferFunctionFromElements(CircuitType type, int n, const CircuitElements& e,
                                           TransferCoefficients& a) {
    if (n < 1 || n > 4) return KineticStatus::BadOrder;
    double g[4], h[4];
    for (int k = 1; k <= n; ++k) {
        const double x = e[2 * k + 1], r = e[2 * k + 2];  // C_k or L_k, then R_k
        if (!std::isfinite(x) || !std::isfinite(r)) return KineticStatus::NotFinite;
        if (type == CircuitType::CRBased) {
            // A zero R leaves a pure capacitor, not a relaxation; a zero C no branch.
            if (x == 0.0 || r == 0.0) return KineticStatus::ZeroElement;
            const double cr = x * r, cr2 = x * r * r;
            if (cr == 0.0 || cr2 == 0.0) return KineticStatus::NotFinite;  // underflow
            g[k - 1] = -1.0 / cr2;
            h[k - 1] = 1.0 / cr;
        } else {
            if (x == 0.0) return KineticStatus::ZeroElement;
            g[k - 1] = 1.0 / x;
            h[k - 1] = r / x;
        }
        if (!std::isfinite(g[k - 1]) || !std::isfinite(h[k - 1])) return KineticStatus::NotFinite;
    }
    TransferCoefficients b = a;
    switch (n) {
        case 1:
            b[1] = g[0];
            b[5] = h[0];
            break;
        case 2:
            b[1] = g[0] * h[1] + g[1] * h[0];
            b[2] = g[0] + g[1];
            b[5] = h[0] * h[1];
            b[6] = h[0] + h[1];
            break;
        case 3:
            b[1] = g[0] * h[1] * h[2] + g[1] * h[0] * h[2] + g[2] * h[0] * h[1];
            b[2] = g[0] * (h[1] + h[2]) + g[1] * (h[0] + h[2]) + g[2] * (h[0] + h[1]);
            b[3] = g[0] + g[1] + g[2];
            b[5] = h[0] * h[1] * h[2];
            b[6] = h[0] * h[1] + h[1] * h[2] + h[0] * h[2];
            b[7] = h[0] + h[1] + h[2];
            break;
        default: {
            // For each k the elementary symmetric sums of the other three h.
            double s1 = 0.0, s2 = 0.0, s3 = 0.0, g1 = 0.0;
            for (int k = 0; k < 4; ++k) {
                double o[3];
                int q = 0;
                for (int l = 0; l < 4; ++l)
                    if (l != k) o[q++] = h[l];
                s3 += g[k] * (o[0] * o[1] * o[2]);
                s2 += g[k] * (o[0] * o[1] + o[0] * o[2] + o[1] * o[2]);
                s1 += g[k] * (o[0] + o[1] + o[2]);
                g1 += g[k];
            }
            b[1] = s3;
            b[2] = s2;
            b[3] = s1;
            b[4] = g1;
            b[5] = h[0] * h[1] * h[2] * h[3];
            b[6] = h[0] * h[1] * h[2] + h[0] * h[1] * h[3] + h[0] * h[2] * h[3] + h[1] * h[2] * h[3];
            b[7] = h[0] * h[1] + h[0] * h[2] + h[0] * h[3] + h[1] * h[2] + h[1] * h[3] + h[2] * h[3];
            b[8] = h[0] + h[1] + h[2] + h[3];
        }
    }
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(b[i]) || !std::isfinite(b[4 + i])) return KineticStatus::NotFinite;
    a = b;
    return KineticStatus::Ok;
}

Complex FaradaicAdmittance(int n, double omega, const TransferCoefficients& a, KineticStatus* status) {
    const double w = omega, w2 = omega * omega;
    Complex num, den;
    switch (n) {
        case 1:
            num = {a[1], 0.0};
            den = {a[5], w};
            break;
        case 2:
            num = {a[1], a[2] * w};
            den = {a[5] - w2, a[6] * w};
            break;
        case 3:
            num = {a[1] - a[3] * w2, a[2] * w};
            den = {a[5] - a[7] * w2, a[6] * w - w2 * w};
            break;
        case 4:
            num = {a[1] - a[3] * w2, a[2] * w - a[4] * w2 * w};
            den = {a[5] - a[7] * w2 + w2 * w2, a[6] * w - a[8] * w2 * w};
            break;
        default:
            if (status) *status = KineticStatus::BadOrder;
            return {0.0, 0.0};
    }
    // A divisor that is not a number is turned into a tiny one, so the
    // operands are tested as well as the quotient.
    const Complex y = kinetic_detail::Quotient(num, den);
    const bool finite = std::isfinite(num.re) && std::isfinite(num.im) && std::isfinite(den.re) &&
                        std::isfinite(den.im) && std::isfinite(y.re) && std::isfinite(y.im);
    if (!finite) {
        if (status) *status = KineticStatus::NotFinite;
        return {0.0, 0.0};
    }
    if (status) *status = den.re == 0.0 && den.im == 0.0 ? KineticStatus::Singular : KineticStatus::Ok;
    return y;
}

}  // namespace pellucor
