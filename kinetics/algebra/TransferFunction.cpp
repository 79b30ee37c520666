#include "kinetics/algebra/TransferFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "kinetics/algebra/ElementsFromTransfer.h"
#include "kinetics/algebra/Quotient.h"

namespace pellucor {

namespace {

// The linearised kinetics as plain fixed arrays (0-based), copied once; the
// coefficients are worked in long double (KineticsOf<long double>), so that
// their rounding no longer decides the digits of a weak relaxation.
template <class Real>
using KineticsOf = LinearKinetics<Real>;
using Kinetics = KineticsOf<double>;
using Extended = long double;

template <class Real>
[[gnu::always_inline]] inline KineticsOf<Extended> Widened(const KineticsOf<Real>& k) {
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
// singular) takes the adjugate by cofactors instead. Inlined into the
// subset loop, the hot part of every window's and optimiser's elements.
template <class Real>
[[gnu::always_inline]] inline void SubsetTerms(const KineticsOf<Real>& k, const int* S, int m, Real& det, Real& numer) {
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
// for three and four, worked in long double whatever the precision of the
// linearisation. ext holds them in long double, a as double. Inputs beyond
// the range of double are refused in either precision: what the windows
// show and keep is double.
template <class Real>
KineticStatus Coefficients(const KineticsOf<Real>& k, TransferCoefficients& a, ExtendedCoefficients& ext) {
    a.fill(0.0);
    ext.fill(0);
    const int n = k.n;
    if (n < 1 || n > 4) return KineticStatus::BadOrder;
    const auto finite = [](Real v) { return std::isfinite(static_cast<double>(v)); };
    for (int i = 0; i < n; ++i) {
        if (!finite(k.u[i]) || !finite(k.w[i])) return KineticStatus::NotFinite;
        for (int j = 0; j < n; ++j)
            if (!finite(k.J[i][j])) return KineticStatus::NotFinite;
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

// Solves the m x m system M z = b (m <= 3) by elimination with partial
// pivoting and returns det M; 0 (z not set) where M is singular.
template <class Real>
Real SolveSmall(int m, Real M[3][3], Real b[3], Real z[3]) {
    Real det = 1;
    for (int c = 0; c < m; ++c) {
        int p = c;
        for (int i = c + 1; i < m; ++i)
            if (std::abs(M[i][c]) > std::abs(M[p][c])) p = i;
        if (M[p][c] == 0) return 0;
        if (p != c) {
            for (int j = 0; j < m; ++j) std::swap(M[p][j], M[c][j]);
            std::swap(b[p], b[c]);
            det = -det;
        }
        det *= M[c][c];
        for (int i = c + 1; i < m; ++i) {
            const Real f = M[i][c] / M[c][c];
            for (int j = c; j < m; ++j) M[i][j] -= f * M[c][j];
            b[i] -= f * b[c];
        }
    }
    for (int i = m - 1; i >= 0; --i) {
        Real r = b[i];
        for (int j = i + 1; j < m; ++j) r -= M[i][j] * z[j];
        z[i] = r / M[i][i];
    }
    return det;
}

// An eigenvector of J for the eigenvalue p with component `pin` set to 1:
// the right one (J x = p x) or the left one (y^T J = p y^T), from the n - 1
// equations of J - pI without the row (right) or column (left) of `pin`.
// Returns the determinant of the principal submatrix of J - pI without
// `pin` (0: singular, x not set).
template <class Real>
Real PinnedEigenvector(const KineticsOf<Real>& k, Real p, int pin, bool left, Real x[4]) {
    const int m = k.n - 1;
    int others[3], q = 0;
    for (int i = 0; i < k.n; ++i)
        if (i != pin) others[q++] = i;
    auto A = [&](int r, int c) {
        const Real j = left ? k.J[c][r] : k.J[r][c];
        return r == c ? j - p : j;
    };
    Real M[3][3], b[3], z[3];
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c) M[r][c] = A(others[r], others[c]);
        b[r] = -A(others[r], pin);
    }
    const Real det = SolveSmall(m, M, b, z);
    if (det == 0) return 0;
    x[pin] = 1;
    for (int r = 0; r < m; ++r) x[others[r]] = z[r];
    return det;
}

// The residue at a pole of J from J, u, w themselves:
// (w^T x)(y^T u)/(y^T x) for the right and left eigenvectors x, y, the pole
// first settled by two-sided Rayleigh steps. A relaxation that carries a
// millionth of the admittance or less has a residue that the coefficients
// give only as a difference of terms some 1e13 times larger (so its element
// values kept five or six digits however precise the coefficients were);
// the eigenvectors give it as products of small terms, each to nearly the
// precision of the arithmetic. The eigenvectors pin the component with the
// largest principal minor of J - pI (the species the relaxation lives on):
// the equation of that species holds the difference of the pole and its
// diagonal entry, which is where the digits cancel, and it is the one left
// out. False where a submatrix is singular or the steps wander from p.
template <class Real>
bool ResidueFromEigenvectors(const KineticsOf<Real>& k, Real& p, Real& residue) {
    const Real start = p;
    Real x[4] = {}, y[4] = {};
    for (int step = 0; step < 3; ++step) {
        int pin = -1;
        Real best = 0;
        for (int i = 0; i < k.n; ++i) {
            Real trial[4];
            const Real det = std::abs(PinnedEigenvector(k, p, i, false, trial));
            if (det > best) {
                best = det;
                pin = i;
                std::copy(trial, trial + 4, x);
            }
        }
        if (pin < 0 || PinnedEigenvector(k, p, pin, true, y) == 0) return false;
        Real yx = 0, rowOfPin = 0;
        for (int j = 0; j < k.n; ++j) {
            yx += y[j] * x[j];
            rowOfPin += (j == pin ? k.J[pin][j] - p : k.J[pin][j]) * x[j];
        }
        if (yx == 0 || !std::isfinite(yx)) return false;
        const Real next = p + rowOfPin / yx;
        if (!std::isfinite(next) || !(std::abs(next - start) <= Real(1e-6) * std::abs(start))) return false;
        const bool settled = std::abs(next - p) <= 4 * std::numeric_limits<Real>::epsilon() * std::abs(p);
        p = next;
        if (settled) break;
    }
    Real wx = 0, yu = 0, yx = 0;
    for (int j = 0; j < k.n; ++j) {
        wx += k.w[j] * x[j];
        yu += y[j] * k.u[j];
        yx += y[j] * x[j];
    }
    residue = wx * yu / yx;
    return std::isfinite(residue) && residue != 0;
}

// The branches of e (all n drawn) again from their poles and the residues
// of ResidueFromEigenvectors; a branch whose residue that does not give
// keeps its values.
template <class Real>
void BranchesFromEigenvectors(CircuitType type, const KineticsOf<Real>& k, BranchElements& e) {
    const bool cr = type == CircuitType::CRBased;
    for (int b = 1; b <= k.n; ++b) {
        const Real first = e[2 * b - 1], second = e[2 * b];
        // LR: p = -R/L; CR: p = -1/(C R).
        Real p = cr ? -1 / (first * second) : -second / first, r = 0;
        if (!std::isfinite(p) || !ResidueFromEigenvectors(k, p, r)) continue;
        const double c = static_cast<double>(cr ? -r / (p * p) : 1 / r);
        const double d = static_cast<double>(cr ? p / r : -p / r);
        if (!std::isfinite(c) || !std::isfinite(d) || c == 0 || d == 0) continue;
        e[2 * b - 1] = c;
        e[2 * b] = d;
    }
}

// Coefficients, then the branch elements from them. A linearisation given
// in extended precision (the iron window) has its residues from J, u and w
// themselves (BranchesFromEigenvectors); the double one keeps those of the
// coefficients.
template <class Real>
KineticStatus WithElements(CircuitType type, const KineticsOf<Real>& k, TransferCoefficients& a,
                           BranchElements& e) {
    e.fill(0.0);
    ExtendedCoefficients ext{};
    const KineticStatus s = Coefficients(k, a, ext);
    if (s != KineticStatus::Ok) return s;
    const KineticStatus elements = ElementsFromExtendedTransferFunction(type, k.n, ext, e);
    if constexpr (std::is_same_v<Real, Extended>)
        if (elements == KineticStatus::Ok) BranchesFromEigenvectors(type, k, e);
    return elements;
}

// The errors of BranchElementErrors: the inputs moved by two units of
// their own precision's rounding.
template <class Real>
BranchElements NudgedErrors(CircuitType type, const KineticsOf<Real>& k, const BranchElements& e) {
    BranchElements err{};
    err.fill(0.0);
    const int n = k.n;
    if (n < 1 || n > 4) return err;
    constexpr int kCopies = 8;
    constexpr Real kShift = 2 * std::numeric_limits<Real>::epsilon();
    constexpr double kSafety = 3;
    std::uint32_t state = 0x2545F491u;
    auto moved = [&](Real x) {
        state = state * 1664525u + 1013904223u;
        return x * (1 + ((state >> 31) != 0 ? kShift : -kShift));
    };
    for (int copy = 0; copy < kCopies; ++copy) {
        KineticsOf<Real> p = k;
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
    // Plus one unit of double: the value shown is itself rounded to double,
    // which the copies cannot see where they all round alike.
    for (int i = 1; i <= 2 * n; ++i)
        err[i] = std::isfinite(err[i]) ? kSafety * err[i] + std::numeric_limits<double>::epsilon() : HUGE_VAL;
    return err;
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

KineticStatus TransferFunctionFromExtendedJacobian(CircuitType type, const ExtendedKinetics& k,
                                                   TransferCoefficients& a, BranchElements& e) {
    return WithElements(type, k, a, e);
}

BranchElements BranchElementErrors(CircuitType type, int n, const DMatrix& J, const DVector& u, const DVector& w,
                                   const BranchElements& e) {
    return NudgedErrors(type, FromReal(n, J, u, w), e);
}

BranchElements BranchElementErrors(CircuitType type, const ExtendedKinetics& k, const BranchElements& e) {
    return NudgedErrors(type, k, e);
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
