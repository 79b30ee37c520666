#include "core/Derivatives.h"

#include <cctype>
#include <cmath>

#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/NumericLib.h"

namespace pellucor {
namespace {

// What the routine derives from the code, kept between calls: the covariance
// pass calls it once per point with the same code.
struct CodeFacts {
    bool valid = false;
    std::string code;
    std::string prepared;  // PreparedCode of the whole code
    CircuitCodeLayout layout;
};

const CodeFacts& FactsFor(const std::string& code) {
    static CodeFacts f;
    if (f.valid && f.code == code) return f;
    f.valid = true;
    f.code = code;
    f.layout = AnalyseCircuitCode(code);
    if (f.layout.withinLimits) {
        std::string& stateText = State().Circuit.PreparedCode;
        const std::string keep = stateText;
        PrepareCdcLevels(code, static_cast<int>(code.size()));
        f.prepared = stateText;
        stateText = keep;
    }
    return f;
}

// Running sums of every open level at every point, and the points whose
// levels summed to zero.
struct Walk {
    double re[MaxCodeLevels + 1][MaxPoints];
    double im[MaxCodeLevels + 1][MaxPoints];
    double omega[MaxPoints], wInv[MaxPoints];
    bool zeroLevel[MaxPoints];
};

}  // namespace

void CdcImpedanceDerivativeRows(const ParamArray<double>& values, const double* frequency, int n,
                                DerivativeRows& rows) {
    ProgramState& st = State();
    n = n < 0 ? 0 : (n > MaxPoints ? MaxPoints : n);
    rows.n = n;
    for (int i = 0; i < n; ++i) {
        rows.zre[i] = rows.zim[i] = 0.0;
        rows.status[i] = DerivativeStatus::Ok;
    }
    for (int k = 1; k <= MaxParams; ++k)
        for (int i = 0; i < n; ++i) rows.dRe[k][i] = rows.dIm[k][i] = 0.0;
    const std::string& code = st.Circuit.Code;
    const CodeFacts& facts = FactsFor(code);
    if (!facts.layout.withinLimits) {
        for (int i = 0; i < n; ++i) rows.status[i] = DerivativeStatus::CodeBeyondLimits;
        return;
    }

    // PreparedCode as PrepareCdcLevels leaves it for the whole code.
    if (st.Circuit.PreparedCode != facts.prepared) st.Circuit.PreparedCode = facts.prepared;
    const std::string& prepared = facts.prepared;

    const int paramCount = facts.layout.paramCount;
    double v[MaxParams + 8] = {};  // room past the last slot for a partial element
    for (int k = 1; k <= paramCount; ++k) v[k] = st.Params.Sign[k] * values[k];
    // The reciprocal flags and values as CdcReciprocalFlags sets them.
    ApplyReciprocalValues(facts.layout, v);

    // The code is walked once, each step over all points: an element's
    // arithmetic then runs for one point after another, and its branches
    // (and the element kind's) go the same way every time.
    static Walk w;
    for (int i = 0; i < n; ++i) {
        w.omega[i] = TwoPi * frequency[i];
        w.wInv[i] = 1.0 / w.omega[i];
        w.zeroLevel[i] = false;
    }
    int start[MaxCodeLevels + 1];
    int level = 1;
    for (int i = 0; i < n; ++i) w.re[1][i] = w.im[1][i] = 0.0;
    start[1] = 1;
    int k = 1;

    for (size_t ci = 0; ci < code.size(); ++ci) {
        const char c = code[ci];
        if (c == '(') {
            ++level;
            start[level] = k;
            for (int i = 0; i < n; ++i) w.re[level][i] = w.im[level][i] = 0.0;
            continue;
        }
        if (c == ')') {
            for (int i = 0; i < n; ++i) {
                double a = w.re[level][i], b = w.im[level][i];
                double d = 1.0 / (a * a + b * b);
                if (std::isinf(d)) {
                    // A level that sums to zero has no inverse and no
                    // derivative; keep the evaluator's guarded value and
                    // report the point.
                    w.zeroLevel[i] = true;
                    a = ClampMagnitude(a);
                    b = ClampMagnitude(b);
                    d = 1.0 / (a * a + b * b);
                }
                const double pf = (b * b - a * a) * d * d;
                const double qf = 2.0 * a * b * d * d;
                for (int j = start[level]; j < k && j <= MaxParams; ++j) {
                    const double r = rows.dRe[j][i], m = rows.dIm[j][i];
                    rows.dRe[j][i] = r * pf - m * qf;
                    rows.dIm[j][i] = m * pf + r * qf;
                }
                w.re[level - 1][i] += a * d;
                w.im[level - 1][i] -= b * d;
            }
            --level;
            continue;
        }
        const CircuitElement* element = CircuitElementOf(c);
        if (!element) continue;  // the prepared code only tells the level
        const int count = element->paramCount;
        const bool series = std::islower(static_cast<unsigned char>(prepared[ci])) != 0;
        double* p = v + k;
        for (int i = 0; i < n; ++i) {
            ElementSlopes r;
            element->derivatives(series, p, w.omega[i], w.wInv[i], r);
            w.re[level][i] += r.re;
            w.im[level][i] += r.im;
            for (int j = 0; j < count && k + j <= MaxParams; ++j) {
                rows.dRe[k + j][i] = r.d[j].re;
                rows.dIm[k + j][i] = r.d[j].im;
            }
        }
        k += count;
    }
    for (int i = 0; i < n; ++i) {
        rows.zre[i] = w.re[1][i];
        rows.zim[i] = -w.im[1][i];
        if (w.zeroLevel[i]) {
            rows.status[i] = DerivativeStatus::ZeroLevelSum;
            continue;
        }
        bool finite = std::isfinite(rows.zre[i]) && std::isfinite(rows.zim[i]);
        for (int j = 1; j <= paramCount && finite; ++j)
            finite = std::isfinite(rows.dRe[j][i]) && std::isfinite(rows.dIm[j][i]);
        if (!finite) rows.status[i] = DerivativeStatus::NonFinite;
    }
}

DerivativeStatus CdcImpedanceDerivatives(const ParamArray<double>& values, double frequency, double& zre,
                                         double& zim, ParamArray<double>& dRe, ParamArray<double>& dIm) {
    static DerivativeRows rows;
    CdcImpedanceDerivativeRows(values, &frequency, 1, rows);
    zre = rows.zre[0];
    zim = rows.zim[0];
    for (int k = 1; k <= MaxParams; ++k) {
        dRe[k] = rows.dRe[k][0];
        dIm[k] = rows.dIm[k][0];
    }
    return rows.status[0];
}

}  // namespace pellucor
