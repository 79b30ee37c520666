/*
 * Provides the numbers behind confidence ellipses: the level table, the ellipse's axes and
 * outline, the reciprocal flags of a circuit's parameters, and the normalized covariance table
 * read from a result file. EllipseOf turns two variances and their covariance into an Ellipse,
 * which EllipsePoints then traces. Failures come back as a status or a reason text.
 */
#include "dialogs/results/ConfidenceRegions.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "core/CircuitCode.h"
#include "core/ReadingKit.h"
#include "core/ResultFiles.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"

namespace pellucor::results {

namespace {

constexpr ConfidenceLevel kLevels[6] = {
    {"", "", 0, 0},
    {"68.3%-1 sigma", "68.3%", 2.3, 1.0},
    {"90%", "90%", 4.61, 1.65},
    {"95.4%-2 sigmas", "95.4%", 6.17, 2.0},
    {"99%", "99%", 9.21, 2.58},
    {"99.7%-3 sigmas", "99.7%", 11.8, 3.0},
};

}  // namespace

// Levels outside 1..5 get row 0, with empty texts and zeros, so the reference is valid for any
// argument.
const ConfidenceLevel& Level(int level) { return kLevels[level >= 1 && level <= 5 ? level : 0]; }

// Writes `out` only when it returns Drawn; q must not be negative. With A = 5, B = 2, K = 2 and q
// = 1 the eigenvalues are 6 and 1, so h1 is about 244.9 and h2 is 100.
EllipseStatus EllipseOf(double A, double B, double K, double q, Ellipse& out) {
    if (!std::isfinite(A) || !std::isfinite(B) || !std::isfinite(K) || !std::isfinite(q))
        return EllipseStatus::NotFinite;
    // Tested before the signs, so a tiny negative variance counts as Empty, not NotPositive.
    if (std::fabs(A) < 1e-32 || std::fabs(B) < 1e-32) return EllipseStatus::Empty;
    if (A < 0 || B < 0 || A * B - K * K <= 0) return EllipseStatus::NotPositive;
    // Eigenvalues of C: the squared semi-axes per unit of q. The tilt is the
    // direction of the larger one; with K = 0 it is an axis (no division).
    const double mean = 0.5 * (A + B);
    const double half = std::hypot(0.5 * (A - B), K);
    const double l1 = mean + half;
    const double l2 = (A * B - K * K) / l1;  // the smaller one without cancellation
    out.tilt = 0.5 * std::atan2(2 * K, A - B);
    out.h1 = std::sqrt(l1 * q) * 100;
    out.h2 = std::sqrt(l2 * q) * 100;
    return EllipseStatus::Drawn;
}

// Points lie around the origin at 2-degree steps of phi, ending at 358; the first is not repeated,
// so a closed outline needs joining up.
std::vector<std::pair<double, double>> EllipsePoints(const Ellipse& e) {
    std::vector<std::pair<double, double>> pts;
    pts.reserve(180);
    const double c = std::cos(e.tilt), s = std::sin(e.tilt);
    for (int i = 0; i < 180; ++i) {
        const double phi = i * (2 * M_PI / 180);
        const double u = e.h1 * std::cos(phi), v = e.h2 * std::sin(phi);
        pts.emplace_back(u * c - v * s, u * s + v * c);
    }
    return pts;
}

void SetReciprocalFlags(const std::string& code, ParamSet& params) {
    // The element table's rule, as the evaluator applies it; the code's
    // letters in either case.
    std::string letters = code;
    for (char& c : letters) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const unsigned mask = AnalyseCircuitCode(letters).reciprocalMask;
    // Parameter i uses bit i, and bit 0 is ignored: a mask of 6 marks parameters 1 and 2 and
    // clears the rest.
    for (int i = 1; i <= MaxParams; ++i) params.Reciprocal[i] = (mask & (1u << i)) != 0;
}

bool ReadNormalizedCovariance(const std::string& path, int n, CovarianceTable& table, std::string& reason) {
    std::string text;
    if (!ReadWholeFile(path, ResultFileByteLimit, &text, &reason)) {
        if (reason.empty()) reason = "cannot be read";
        return false;
    }
    // One parameter has no pair to correlate, so the table stays untouched, though an unreadable
    // file has already failed.
    if (n < 2) return true;
    const std::vector<std::string> lines = SplitTextLines(text);
    // Zero-based index of the first row, with the heading just before it: n = 3 puts the heading
    // at 8 and the rows at 9 to 11.
    const size_t first = static_cast<size_t>(n) + 6;
    if (lines.size() < first + static_cast<size_t>(n)) {
        reason = "it ends before its normalized table";
        return false;
    }
    if (lines[first - 1].find("Normalized") == std::string::npos) {
        reason = "it holds no normalized table for " + std::to_string(n) + " parameters";
        return false;
    }
    // Filled as a copy so that a damaged row leaves the caller's table unchanged.
    CovarianceTable read = table;
    for (int j = 1; j <= n; ++j) {
        std::istringstream in(CommaToPoint(lines[first + static_cast<size_t>(j) - 1]));
        in.imbue(std::locale::classic());
        int row = 0;
        if (!(in >> row)) {
            reason = "row " + std::to_string(j) + " of the normalized table is damaged";
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            std::string word;
            if (!(in >> word)) {
                reason = "row " + std::to_string(j) + " of the normalized table is short";
                return false;
            }
            double v = 0;
            if (!WholeNumber(word, v)) {
                reason = "row " + std::to_string(j) + " of the normalized table is damaged";
                return false;
            }
            read[j][k] = v;
        }
    }
    table = read;
    return true;
}

}  // namespace pellucor::results
