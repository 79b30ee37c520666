#include "core/FitContinuation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/Evaluator.h"
#include "core/FitDriver.h"
#include "core/LocalDescent.h"
#include "core/RoughSearch.h"

namespace pellucor {
namespace {

// A relative error above this (in percent: ten times the value) says the
// data do not determine the parameter at all: the element hardly shapes the
// spectrum.
constexpr double kMeaninglessErrorPercent = 1e3;
// Magnitudes beyond these are no element of a cell.
constexpr double kLargestMagnitude = 1e15, kSmallestMagnitude = 1e-15;
// A constant-phase exponent at its limit of 1, or near 0 (a resistor).
constexpr double kExponentAtLimit = 0.999, kExponentNearZero = 0.05;
// The exponent an arc's constant-phase element starts from when the arc is
// given another place: the automatic start value.
constexpr double kPlainExponent = 0.8;
// An arc spread nearly to one half beside one spread less by more than this
// can hold a weak minimum of its own (see the starts among the last).
constexpr double kNearlyHalf = 0.6, kMuchLessSpread = 0.2;
// A constant-phase exponent below a diffusion's one half: the arc has spread
// over more than one feature of the spectrum.
constexpr double kSpreadExponent = 0.5;
// Below this a constant-phase arc is spread nearly as far: it can stand in
// for a small feature beside its own.
constexpr double kNearAHalf = 0.6;
// Arcs closer than this in ln(time constant) sit at one time constant.
const double kOneTimeConstant = 0.5 * std::log(10.0);
// An arc whose time constant lies within this of the lowest measured
// frequency's (in ln), or beyond, sits at the slow edge of the spectrum. Half
// a decade left out a geometric capacitance whose arc had gone to a decade
// inside; where an arc of the cell does sit there, the few starts it calls
// for follow those any end has.
const double kSlowEdge = std::log(10.0);
// A runs score of the residuals below this says the circuit misses a
// feature of the data (random signs fall that low once in 700 spectra).
constexpr double kMissedFeatureScore = -3.0;
// The share of two coincident arcs' resistance the moved one starts with.
constexpr double kMovedShare = 0.1;
// The least share of its resistance a spread arc keeps where it gives the
// series resistor back its resistance.
constexpr double kGivenBackShare = 0.1;
// The share a capacitor's arc starts with at a small feature that a
// constant-phase arc beside it had spread over.
constexpr double kSmallFeatureShare = 0.01;
// A resistance whose relative error lies above this (in percent) the data
// hardly determine: its arc shapes the spectrum little more than the noise.
// R(CR)(QR) ends whose (CR) arc held 12 ohm at 0.01 s, its resistance
// about 60 % off, or 11 ohm at 0.06 s, 43 % off, lay 2 % above the
// minimum, which holds that arc inside the (QR) arc; from 100 % and 50 %
// those ends were not given the starts that lead on.
constexpr double kLooseErrorPercent = 40.0;
// A smaller arc whose resistance is off by more than this (in percent) may
// belong inside the other arc, at its place.
constexpr double kInsideErrorPercent = 30.0;
// The share of its arc's resistance a diffusion placed inside that arc holds.
constexpr double kInsideItsArc = 0.03;
// Two constant-phase arcs of one kind closer than this (in ln of their time
// constants) need not show how their resistance is shared between them: one
// of them, spread, can widen over part of the other's feature. The ends that
// called for it lay 1.1 to 2.7 decades apart.
const double kSharingDistance = 3.0 * std::log(10.0);
// The share of such arcs' resistance the one that takes more starts with.
constexpr double kTakerShare = 2.0 / 3.0;
// An arc whose time constant lies this many decades beyond the measured
// frequencies has left the spectrum.
constexpr double kGoneDecades = 3.0;
// An arc within this many decades beyond them at the end point still had a
// place in the spectrum: a geometric capacitance half a decade above the
// highest frequency. Where a descent loses such an arc, it is placed again
// as one the spectrum held: a ring the other way round put the (RC) arc of
// a geometric capacitance from there on the slow tail and short-circuited
// it (its resistor at 1e-32 ohm), 2.5 % above the end; placed again at the
// lowest frequency from there, that arc led to the minimum, 3.5 % below.
constexpr double kStillPlacedDecades = 1.0;
// A series resistor below this share of the real part at the highest
// frequency starts again at that real part where arcs are placed anew. At
// a tenth, a resistor at a sixth of it (1 ohm beside 6, the minimum's 1.7)
// was left, and the descent took it on to nothing.
constexpr double kSeriesShare = 0.5;

// The share of the modulus at the highest frequency by which the series
// resistor may stand above the real part there before the top of the
// spectrum is taken for an arc above it: twice the noise of a good
// measurement. Under unity weighting a minimum's resistor can stand that
// far above too (the small points of the top weigh little beside the large
// ones); such an end pays for a start or two.
constexpr double kSeriesAboveTop = 0.02;
// The share of the modulus by which the data may be more capacitive than
// the end at each of the two highest frequencies before the top of the
// spectrum is taken for the onset of an arc above it that the end left
// out: three times the noise of a good measurement.
constexpr double kTopMiss = 0.03;
const double kLn10 = std::log(10.0);
const double kLn2 = std::log(2.0);

struct Element {
    char letter;
    int first, count;
    bool Holds(int j) const { return j >= first && j < first + count; }
};

struct Group {
    bool parallel = false;
    size_t parent = 0;
    std::vector<Element> elements;
    std::vector<size_t> children;
};

// The groups of a code: group 0 is the top level, a series connection, and
// the connection alternates with every parenthesis.
std::vector<Group> GroupsOfCode(const std::string& code) {
    std::vector<Group> groups(1);
    std::vector<size_t> open = {0};
    int index = 1;
    for (char c : code) {
        if (c == '(') {
            Group g;
            g.parallel = !groups[open.back()].parallel;
            g.parent = open.back();
            groups.push_back(g);
            groups[open.back()].children.push_back(groups.size() - 1);
            open.push_back(groups.size() - 1);
        } else if (c == ')') {
            if (open.size() > 1) open.pop_back();
        } else {
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const int n = ElementParamCount(letter);
            if (n > 0) {
                groups[open.back()].elements.push_back({letter, index, n});
                index += n;
            }
        }
    }
    return groups;
}

int FirstResistor(const Group& g) {
    for (const Element& e : g.elements)
        if (e.letter == 'R') return e.first;
    return 0;
}

// The relative error of parameter j in percent, as the search choice takes it.
double RelativeErrorPercent(int j, const FitOptions& fit) {
    const ProgramState& s = State();
    const double e = DecisionError(s.Params, j);
    if (!fit.errorAsStdDev) return e;
    const double scale = s.Fit.ScaleVector.empty() ? 0.0 : std::fabs(s.Fit.ScaleVector[j]);
    return scale > 0.0 ? e * 100.0 / scale : std::numeric_limits<double>::quiet_NaN();
}

// The arc's constant-phase exponent n at `ln`; 1 for a capacitor.
double ExponentOf(const CodeArc& a, const ParamArray<double>& ln) {
    return a.exponent ? std::exp(ln[a.exponent]) : 1.0;
}

// Of two arcs, the one with the higher exponent (a capacitor's is 1).
const CodeArc& LessSpread(const CodeArc& x, const CodeArc& y, const ParamArray<double>& ln) {
    return ExponentOf(x, ln) > ExponentOf(y, ln) ? x : y;
}

// ln of the arc's time constant: R C, or (R Q)^(1/n).
double LnTimeConstant(const CodeArc& a, const ParamArray<double>& ln) {
    return (ln[a.resistor] + ln[a.capacitive]) / ExponentOf(a, ln);
}

// Whether the time constant e^lnTau lies more than `decades` beyond the
// measured angular frequencies omegaMin to omegaMax, either way.
bool TimeBeyondTheSpectrum(double lnTau, double omegaMin, double omegaMax, double decades) {
    return lnTau > -std::log(omegaMin) + decades * kLn10 || lnTau < -std::log(omegaMax) - decades * kLn10;
}

// ln of the modulus at the lowest angular frequency omegaMin of a diffusion
// slower than the spectrum, a slope 1/(Yo sqrt(omega)) there (lnYo = ln Yo).
double LnSlopeModulus(double lnYo, double omegaMin) { return -(lnYo + 0.5 * std::log(omegaMin)); }

// ln B of a finite diffusion whose time B^2 lies a decade beyond the lowest
// angular frequency omegaMin's: a slope over the measured frequencies but
// for the lowest points.
double LnBADecadeBeyond(double omegaMin) { return 0.5 * std::log(10.0 / omegaMin); }

// Gives the arc the resistance e^lnR and the time constant e^lnTau, with the
// exponent it has in `ln`.
void PlaceArc(const CodeArc& a, double lnR, double lnTau, ParamArray<double>& ln) {
    ln[a.resistor] = lnR;
    ln[a.capacitive] = ExponentOf(a, ln) * lnTau - lnR;
}

// Arc a and the diffusion yo sharing one place: the arc half of the
// resistance e^lnR at the time constant e^lnTau, the diffusion, in its own
// form (an arc of B/Yo with the time constant B^2/3), the other half.
void ShareWithDiffusion(const CodeArc& a, int yo, double lnR, double lnTau, ParamArray<double>& ln) {
    const double lnHalf = lnR + std::log(0.5);
    PlaceArc(a, lnHalf, lnTau, ln);
    const double lnB = 0.5 * (std::log(3.0) + lnTau);
    ln[yo + 1] = ClampedLog(std::exp(lnB));
    ln[yo] = ClampedLog(std::exp(lnB - lnHalf));
}

// The time B^2 of the diffusion whose Yo is parameter yo moved by
// `decades` (longer where positive), its resistance B/Yo kept.
void MoveDiffusionTime(int yo, double decades, ParamArray<double>& ln) {
    // B^2 a decade longer is B half a decade (in ln10) larger.
    const double lnShift = 0.5 * decades * kLn10;
    ln[yo + 1] = ClampedLog(std::exp(ln[yo + 1] + lnShift));
    ln[yo] = ClampedLog(std::exp(ln[yo] + lnShift));
}

// Arc a's feature given to the diffusion yo behind its resistor: the
// resistor on a tenth of the arc's resistance, the diffusion, in its own
// form, the rest at the arc's time constant (B^2/3), the capacitor kept, as
// it spans both.
ContinuationStart FeatureToItsDiffusion(const CodeArc& a, int yo, const ParamArray<double>& end) {
    ContinuationStart c{"the arc of parameter " + std::to_string(a.capacitive) +
                            " giving its feature to the diffusion of parameter " + std::to_string(yo),
                        end};
    const double lnR = end[a.resistor];
    c.ln[a.resistor] = lnR + std::log(kMovedShare);
    const double lnB = 0.5 * (std::log(3.0) + LnTimeConstant(a, end));
    c.ln[yo + 1] = ClampedLog(std::exp(lnB));
    c.ln[yo] = ClampedLog(std::exp(lnB - lnR - std::log(1.0 - kMovedShare)));
    c.anotherForm = true;
    return c;
}

// Gives the arc the capacitance e^lnC with its time constant a decade
// beyond the lowest angular frequency omegaMin's: a capacitance in series
// over the measured frequencies, its resistor nearly open there.
void PlaceAsACapacitance(const CodeArc& a, double lnC, double omegaMin, ParamArray<double>& ln) {
    const double lnTau = std::log(10.0 / omegaMin);
    PlaceArc(a, lnTau - lnC, lnTau, ln);
}

// The arc's parameters are the code's and free.
bool ArcFree(const ParamSet& par, const CodeArc& a) {
    const int last = std::max({a.capacitive, a.exponent, a.resistor});
    return last <= par.ParamCount && last <= MaxParams && !par.Fixed[a.capacitive] && !par.Fixed[a.resistor] &&
           !(a.exponent && par.Fixed[a.exponent]);
}

// Two arcs side by side that differ: exchanged, they are another circuit
// (two alike exchanged are the same one).
bool Exchangeable(const ParamSet& par, const CodeArc& x, const CodeArc& y) {
    return ArcFree(par, x) && ArcFree(par, y) && x.parent == y.parent && x.letters != y.letters;
}

std::string ArcPair(const CodeArc& x, const CodeArc& y) {
    return "the arcs of parameters " + std::to_string(x.capacitive) + " and " + std::to_string(y.capacitive);
}

// The constant-phase exponents of arcs x and y at the plain one: an arc
// given another place starts its shape afresh.
void PlainExponents(const CodeArc& x, const CodeArc& y, ParamArray<double>& ln) {
    for (int e : {x.exponent, y.exponent})
        if (e) ln[e] = std::log(kPlainExponent);
}

// The two arcs' resistances and time constants exchanged. A constant-phase
// exponent had bent its arc to stand in for the other's shape; in its new
// place it starts from the plain exponent.
ContinuationStart Exchanged(const CodeArc& x, const CodeArc& y, const ParamArray<double>& end) {
    ContinuationStart c{ArcPair(x, y) + " exchanged", end};
    PlainExponents(x, y, c.ln);
    PlaceArc(x, end[y.resistor], LnTimeConstant(y, end), c.ln);
    PlaceArc(y, end[x.resistor], LnTimeConstant(x, end), c.ln);
    return c;
}

// Whether some value of start a lies beyond a factor e^lnFactor of start b's.
bool FarFrom(const ContinuationStart& a, const ContinuationStart& b, double lnFactor) {
    for (int j = 1; j <= State().Params.ParamCount; ++j)
        if (std::fabs(a.ln[j] - b.ln[j]) > lnFactor) return true;
    return false;
}

// Two arcs' resistance shared anew: kTakerShare of it to arc m, halfway (in
// ln) from its time constant to arc o's, the rest to o at its own; the
// exponents kept.
ContinuationStart TakesMore(const CodeArc& m, const CodeArc& o, const ParamArray<double>& end) {
    const CodeArc& first = m.capacitive < o.capacitive ? m : o;
    const CodeArc& second = &first == &m ? o : m;
    ContinuationStart c{ArcPair(first, second) + ", two thirds of their resistance to the arc of parameter " +
                            std::to_string(m.capacitive) + " halfway to the other's time constant",
                        end};
    const double lnTotal = std::log(std::exp(end[m.resistor]) + std::exp(end[o.resistor]));
    const double lnMiddle = 0.5 * (LnTimeConstant(m, end) + LnTimeConstant(o, end));
    PlaceArc(m, lnTotal + std::log(kTakerShare), lnMiddle, c.ln);
    PlaceArc(o, lnTotal + std::log(1.0 - kTakerShare), LnTimeConstant(o, end), c.ln);
    return c;
}

// The arcs exchanged, then arc m (one of the two) moved `decades` from the
// place the exchange gave it.
ContinuationStart ExchangedAndMoved(const CodeArc& x, const CodeArc& y, const CodeArc& m, double decades,
                                    const ParamArray<double>& end) {
    ContinuationStart c = Exchanged(x, y, end);
    PlaceArc(m, c.ln[m.resistor], LnTimeConstant(m, c.ln) + decades * kLn10, c.ln);
    c.what += ", the arc of parameter " + std::to_string(m.capacitive) + " " +
              std::to_string(static_cast<int>(std::fabs(decades))) + (std::fabs(decades) > 1 ? " decades " : " decade ") +
              (decades > 0 ? "slower" : "faster");
    return c;
}

// The arc's group and the groups inside it.
std::vector<size_t> GroupsOfArc(const CodeArc& a, const std::vector<Group>& groups) {
    std::vector<size_t> held = {a.group};
    for (size_t c : groups[a.group].children) held.push_back(c);
    return held;
}

// The parameters of the arc's group, and of the groups inside it, other
// than the arc's own (a diffusion element in series with its resistor).
std::vector<int> RestOfArc(const CodeArc& a, const std::vector<Group>& groups) {
    std::vector<int> rest;
    for (size_t g : GroupsOfArc(a, groups))
        for (const Element& e : groups[g].elements)
            for (int j = e.first; j < e.first + e.count; ++j)
                if (j != a.capacitive && j != a.exponent && j != a.resistor) rest.push_back(j);
    return rest;
}

// Whether parameter j is the arc's own or one of what its groups hold.
bool ArcHolds(const CodeArc& a, const std::vector<Group>& groups, int j) {
    if (j == a.capacitive || j == a.exponent || j == a.resistor) return true;
    for (size_t g : GroupsOfArc(a, groups))
        for (const Element& e : groups[g].elements)
            if (e.Holds(j)) return true;
    return false;
}

// The first parameter (Yo) of a free finite-space diffusion (O) in the arc's
// group or the groups inside it; 0 where there is none.
int OpenDiffusionOf(const CodeArc& a, const std::vector<Group>& groups, const ParamSet& par) {
    for (size_t g : GroupsOfArc(a, groups))
        for (const Element& e : groups[g].elements)
            if (e.letter == 'O' && e.count == 2 && e.first + 1 <= par.ParamCount && e.first + 1 <= MaxParams &&
                !par.Fixed[e.first] && !par.Fixed[e.first + 1])
                return e.first;
    return 0;
}

// Below its diffusion time a finite-space diffusion is an arc of its own.
// Where it stood in for arc d's feature, d for arc m's, and m's capacitor
// for the diffusion (running to farads below the lowest frequency): each in
// the next one's place. m takes d's resistance and time constant, d the
// diffusion's, and the diffusion m's. The diffusion is taken in the form of
// a resistance B/(3 Yo) in series with a capacitance Yo B (B = sqrt(3 R C),
// Yo = C / B), the reflective element's. The O element's own, tanh(x)/x =
// 1 - x^2/3, is an arc of B/Yo with the time constant B^2/3 (`ownForm`).
// Taken in that form alone, over 208,000 seeded fits this start rescued two
// fits and led seven that it had taken to the minimum to ends up to 20 %
// above, and with the diffusion's time within the measured frequencies the
// own form alone led one fit 25 times above: the reflective form is always
// given, the own form beside it only where that time is measured.
ContinuationStart InARing(const CodeArc& m, const CodeArc& d, int yo, const ParamArray<double>& end,
                          bool ownForm) {
    ContinuationStart c{"the arcs of parameters " + std::to_string(m.capacitive) + " and " +
                            std::to_string(d.capacitive) + " and the diffusion of parameter " + std::to_string(yo) +
                            " each in the next one's place",
                        end};
    PlainExponents(m, d, c.ln);
    const double lnB = end[yo + 1], lnYo = end[yo];
    const double lnTauM = LnTimeConstant(m, end), lnRM = end[m.resistor];
    const double lnThird = ownForm ? 0.0 : std::log(3.0);
    PlaceArc(m, end[d.resistor], LnTimeConstant(d, end), c.ln);
    PlaceArc(d, lnB - lnYo - lnThird, 2.0 * lnB - std::log(3.0), c.ln);
    const double lnBNew = 0.5 * (std::log(3.0) + lnTauM);
    c.ln[yo + 1] = ClampedLog(std::exp(lnBNew));
    // B/Yo is 3 R in the reflective form (Yo B = C), R in the own form.
    c.ln[yo] = ClampedLog(std::exp(ownForm ? lnBNew - lnRM : lnTauM - lnRM - lnBNew));
    if (ownForm) c.what += ", the diffusion as an arc of B/Yo";
    c.anotherForm = ownForm;
    return c;
}

// The ring where arc m's time constant lies more than a decade beyond the
// lowest measured frequency's: m is a capacitance in series there, and it
// may stand in for the slope of a diffusion slower than the spectrum (a
// capacitor of 35 F beside a resistor of 1e32 ohm where the minimum's
// diffusion has a time of 2e4 s). Placed at m's resistance and time
// constant, the diffusion's B ran to the clamp and its Yo to nothing, and
// the descent led to another basin 6 % above the minimum. Here the
// diffusion is a Warburg slope whose modulus at the lowest frequency is
// the capacitance's there, Yo = C sqrt(omega), its time a decade beyond
// that frequency's (`decades`), or two decades beyond: from one decade, the
// descent can settle where B holds the slope's bend within the spectrum.
ContinuationStart InARingAsASlope(const CodeArc& m, const CodeArc& d, int yo, const ParamArray<double>& end,
                                  double omegaMin, int decades = 1) {
    ContinuationStart c = InARing(m, d, yo, end, false);
    const double lnC = LnTimeConstant(m, end) - end[m.resistor];
    c.ln[yo] = ClampedLog(std::exp(lnC + 0.5 * std::log(omegaMin)));
    c.ln[yo + 1] = ClampedLog(std::sqrt(std::pow(10.0, decades) / omegaMin));
    c.what += ", the diffusion a slope in the place of the capacitance";
    if (decades != 1) c.what += ", its time " + std::to_string(decades) + " decades beyond the lowest frequency's";
    c.anotherForm = true;
    return c;
}

// The ring the other way round (the diffusion in m's own group) where the
// diffusion is slower than the spectrum: d takes the slope's place as an
// arc at the lowest frequency's time constant whose resistance is the
// slope's modulus there. The end the circuit's own reading (the (RC) arc on
// 8.4 ohm at 1e-4 s, the C(RO) arc on 1.1 ohm at 1e-3 s, the diffusion a
// slope with B^2 at 175 s), where the minimum holds the slow tail with the
// (RC) arc (0.25 ohm at 2.8 s), the fast feature with the C(RO) arc and the
// other with the diffusion, 4 % lower: with d taken in the reflective form
// the descent led 39 % above the end; as a capacitance a decade beyond the
// lowest frequency, its resistance ran out to 1e19 ohm, 20 % above.
// With `decadeInside`, d a decade faster than the lowest frequency: from an
// end with the (RC) arc on the large feature (73 ohm at 1.7e-5 s), the C(RO)
// arc on 2.2 ohm at 7e-4 s and the diffusion a slope, 3.2 % above a minimum
// that holds the (RC) arc on 0.67 ohm at 0.26 s, the ring with d at the
// lowest frequency settled with it at 4.8 s, 2.2 % above the end; a decade
// faster (anywhere from 0.03 to 3 s) it leads to the minimum.
ContinuationStart InARingWithAnArcOnTheSlope(const CodeArc& m, const CodeArc& d, int yo, const ParamArray<double>& end,
                                             double omegaMin, bool decadeInside = false) {
    ContinuationStart c = InARing(m, d, yo, end, false);
    PlaceArc(d, LnSlopeModulus(end[yo], omegaMin), -std::log(omegaMin) - (decadeInside ? kLn10 : 0.0), c.ln);
    c.what += ", the arc of parameter " + std::to_string(d.capacitive) + " on the slope " +
              (decadeInside ? "a decade faster than the lowest frequency" : "at the lowest frequency");
    c.anotherForm = true;
    return c;
}

// An arc g above the highest frequency (a geometric capacitance the end
// holds) beside arc m and the finite-space diffusion yo, held by one of the
// two, whose time lies beyond the lowest frequency: the slow tail reads as
// well as a diffusion a decade quicker with an arc on its slope, and the
// geometric capacitance's resistance as part of the series resistor. The
// arc that holds the diffusion takes m's place (or keeps it), the other
// goes on the slope at the lowest frequency's time constant with the
// slope's modulus there as its resistance. Geometric-capacitance ends with
// the C(RO) arc at the top of the spectrum, the diffusion behind it at B^2
// of 90 to 280 s, lay 3 % to 5 % above minima that hold the (RC) arc at 30
// to 80 s beside a diffusion of 5 to 12 s; no start of one or two of these
// moves led there, all four together do. Where the diffusion's time is
// right, the arc on the slope may be a capacitance in series with it, its
// resistor open: the same start with the diffusion's time kept and that
// arc a capacitance whose modulus at the lowest frequency is the slope's.
// An end with the (RC) arc at 4.7e-7 s, half a decade above the highest
// frequency, lay 15 % above a minimum that holds it as 7.6 F in series;
// on the slope with the diffusion's time a decade shorter it led 4 times
// above the end, as a capacitance with the time kept to the minimum. On the
// slope, the diffusion's time is `decadesShorter` decades shorter; at 0
// the arc is that capacitance instead.
ContinuationStart GeometricArcToTheSeriesResistor(const CodeArc& g, const CodeArc& m, bool diffusionInG, int yo,
                                                  int series, const ParamArray<double>& end, double omegaMin,
                                                  int decadesShorter) {
    ContinuationStart c{"the resistance of the arc of parameter " + std::to_string(g.capacitive) +
                            " added to parameter " + std::to_string(series),
                        end};
    c.ln[series] = ClampedLog(std::exp(end[series]) + std::exp(end[g.resistor]));
    const CodeArc& onTheSlope = diffusionInG ? m : g;
    if (diffusionInG) {
        if (g.exponent) c.ln[g.exponent] = std::log(kPlainExponent);
        PlaceArc(g, end[m.resistor], LnTimeConstant(m, end), c.ln);
        c.what += ", that arc in the place of the arc of parameter " + std::to_string(m.capacitive);
    }
    if (onTheSlope.exponent) c.ln[onTheSlope.exponent] = std::log(kPlainExponent);
    if (decadesShorter > 0) {
        PlaceArc(onTheSlope, LnSlopeModulus(end[yo], omegaMin), -std::log(omegaMin), c.ln);
        // A time that ran on so far that even two decades shorter it lies
        // more than two decades beyond the lowest frequency's is shortened
        // from a decade beyond it: the end is a plain slope there, and so it
        // stays a decade or two off. A geometric-capacitance end under
        // unity weighting with the series resistor at 4e-5 ohm and B at
        // 1.7e8 lay 2.1 % above a minimum that holds the diffusion at
        // B^2 = 4 s, the (RC) arc on 10 ohm at 31 s and the geometric arc's
        // 1.2 ohm in series; with the time at the lowest frequency's or a
        // decade shorter, this start leads there. Counted so where an end's
        // B^2 lay at 1e4 s, three decades beyond, the start led 9 % above
        // that end, where two decades shorter than its own time had led
        // 0.25 % below it.
        const double lnBack = LnBADecadeBeyond(omegaMin);
        const bool ranOn = end[yo + 1] - kLn10 > lnBack + 0.5 * kLn10;
        c.ln[yo + 1] = (ranOn ? lnBack : end[yo + 1]) - 0.5 * decadesShorter * kLn10;
        c.what += ", the arc of parameter " + std::to_string(onTheSlope.capacitive) +
                  " on the slope at the lowest frequency, the time of parameter " + std::to_string(yo + 1) +
                  (decadesShorter == 1 ? " a decade shorter" : " two decades shorter") +
                  (ranOn ? " than a decade beyond the lowest frequency's" : "");
    } else {
        // The slope's modulus at the lowest frequency as a capacitance's,
        // C = Yo / sqrt(omega).
        PlaceAsACapacitance(onTheSlope, end[yo] - 0.5 * std::log(omegaMin), omegaMin, c.ln);
        c.what += ", the arc of parameter " + std::to_string(onTheSlope.capacitive) +
                  " a capacitance in the place of the slope";
    }
    c.anotherForm = true;
    return c;
}

// Arc m whose resistor fell to nothing beside the finite-space diffusion yo
// in its group: m's capacitor and the diffusion behind it together are an
// arc of B/Yo, which arc o can hold as well, and m can then take o's
// feature with the diffusion behind its resistor, B kept and B/Yo o's
// resistance. An R(RC)(C(RO)) end with the C(RO) arc's resistor at 7 mohm
// (its capacitor and the 41 ohm diffusion the slow feature, the (RC) arc
// the fast one) lay 3.6 % above a minimum that holds the slow feature with
// the (RC) arc and the fast one with the C(RO) arc; no exchange or reset
// of one element led there.
ContinuationStart ArcAndItsDiffusionToTheOtherArc(const CodeArc& m, int yo, const CodeArc& o,
                                                  const ParamArray<double>& end) {
    ContinuationStart c{"the arc of parameter " + std::to_string(m.capacitive) + " with the diffusion of parameter " +
                            std::to_string(yo) + " in the place of the arc of parameter " +
                            std::to_string(o.capacitive),
                        end};
    PlainExponents(m, o, c.ln);
    const double lnDiffusionResistance = end[yo + 1] - end[yo];
    const double lnCapacitance = LnTimeConstant(m, end) - end[m.resistor];
    PlaceArc(o, lnDiffusionResistance, lnCapacitance + lnDiffusionResistance, c.ln);
    PlaceArc(m, end[o.resistor], LnTimeConstant(o, end), c.ln);
    c.ln[yo] = std::clamp(end[yo + 1] - end[o.resistor], -LnValueLimit, LnValueLimit);
    return c;
}

// The same arc m: its capacitor and the diffusion behind it may hold a
// feature the minimum gives m's resistor, the other arc o the diffusion's,
// and o's own feature be left out. m's
// resistor takes B/Yo (its capacitance kept), the diffusion, in its own
// form, takes o's resistance and time constant, and o goes a decade past
// m's new place, on the side away from its own, its resistance kept. Two
// R(RC)(C(RO)) ends with the C(RO) arc's resistor gone (2e-7 and 1e-4 ohm),
// its diffusion on 46 and 52 ohm and the (RC) arc on the slow feature (15
// ohm at 0.06 s, 10 ohm at 21 s) lay 4 times and 31 % above minima that
// hold about that resistance with the resistor, the slow feature with the
// diffusion and a feature the ends had left out with the (RC) arc (4 ohm at
// 1.4e-5 s, 1.2 ohm at 3.8e-4 s). Placed at the feature the end misses
// most, the second descent stayed 21 % above the end: under unity
// weighting that lay on the slow tail. Not only where the residuals miss a
// feature: a long-diffusion end with that resistor on 0.01 ohm beside an
// 82 ohm diffusion, and the (RC) arc on the slow tail, left out a 5 ohm arc
// at 1e-5 s that its residuals did not show, and lay 18 % above the minimum
// this start leads to.
ContinuationStart ArcOnItsDiffusionsFeature(const CodeArc& m, int yo, const CodeArc& o,
                                            const ParamArray<double>& end) {
    ContinuationStart c{"the arc of parameter " + std::to_string(m.capacitive) +
                            " on the feature of the diffusion of parameter " + std::to_string(yo) +
                            ", that diffusion in the place of the arc of parameter " + std::to_string(o.capacitive) +
                            ", that arc a decade past the arc of parameter " + std::to_string(m.capacitive),
                        end};
    PlainExponents(m, o, c.ln);
    const double lnDiffusionResistance = end[yo + 1] - end[yo];
    const double lnTauM = LnTimeConstant(m, end) - end[m.resistor] + lnDiffusionResistance;
    const double lnTauO = LnTimeConstant(o, end);
    PlaceArc(m, lnDiffusionResistance, lnTauM, c.ln);
    const double lnB = 0.5 * (std::log(3.0) + lnTauO);
    c.ln[yo + 1] = ClampedLog(std::exp(lnB));
    c.ln[yo] = std::clamp(lnB - end[o.resistor], -LnValueLimit, LnValueLimit);
    PlaceArc(o, end[o.resistor], lnTauM + (lnTauO > lnTauM ? -kLn10 : kLn10), c.ln);
    return c;
}

// The modulus of a finite-space diffusion's impedance at the angular
// frequency omega, as the evaluator gives it.
double DiffusionModulus(double yo, double b, double omega) {
    const CircuitElement* o = CircuitElementOf('O');
    double p[2] = {yo, b};
    if (o->inverted == InvertedAt::SeriesLevel) p[0] = 1.0 / yo;
    const Complex z = o->value(true, p, omega, 1.0 / omega);
    return std::hypot(z.re, z.im);
}

// The exchange with each arc that holds a finite-space diffusion placed at
// its new time constant by its resistor and that diffusion together. Placed
// by the resistor alone, the capacitance is the one that resistor alone
// would need: where the diffusion's impedance there is as large, the arc
// lands a few times slower than the feature it is to take (5.4 ohm at
// 0.043 s given to a C(RO) arc's resistor beside a diffusion of 8 ohm there
// led back to the end; with the resistor and the diffusion's modulus at
// that time constant, to the minimum). yoX and yoY are the diffusions the
// arcs' groups hold (0 for none). Null where neither holds one.
// Arc d of start c kept at its time constant, its capacitance that of its
// resistor and the diffusion of parameter yo (in d's group) together there.
// False, c unchanged, where that modulus is not finite.
bool PlaceBesideItsDiffusion(const CodeArc& d, int yo, ContinuationStart& c) {
    const double lnTau = LnTimeConstant(d, c.ln);
    const double resistance =
        std::exp(c.ln[d.resistor]) + DiffusionModulus(std::exp(c.ln[yo]), std::exp(c.ln[yo + 1]), std::exp(-lnTau));
    if (!std::isfinite(resistance)) return false;
    c.ln[d.capacitive] = ExponentOf(d, c.ln) * lnTau - std::log(resistance);
    c.what += ", the arc of parameter " + std::to_string(d.capacitive) + " with its diffusion";
    return true;
}

std::optional<ContinuationStart> ExchangedBesideTheirDiffusions(const CodeArc& x, int yoX, const CodeArc& y, int yoY,
                                                                 const ParamArray<double>& end) {
    if (!yoX && !yoY) return std::nullopt;
    const std::pair<const CodeArc*, int> held[] = {{&x, yoX}, {&y, yoY}};
    ContinuationStart c = Exchanged(x, y, end);
    bool placed = false;
    for (const auto& [d, yo] : held)
        if (yo && PlaceBesideItsDiffusion(*d, yo, c)) placed = true;
    c.anotherForm = true;
    if (!placed) return std::nullopt;
    return c;
}

// Arc m and the finite-space diffusion of parameter yo (in another arc's
// group) each in the other's place, both in the O element's own form: m
// takes the diffusion's resistance B/Yo at its time B^2/3, the diffusion
// m's resistance and time constant. The ring of three with the other arc
// left where it is: where the slow tail of a diffusion is the slower
// feature, an arc can hold it as well as the diffusion would, and the
// diffusion an arc's feature better than the arc.
ContinuationStart ArcAndDiffusionExchanged(const CodeArc& m, int yo, const ParamArray<double>& end) {
    ContinuationStart c{"the arc of parameter " + std::to_string(m.capacitive) + " and the diffusion of parameter " +
                            std::to_string(yo) + " each in the other's place",
                        end};
    PlainExponents(m, m, c.ln);
    const double lnB = end[yo + 1], lnYo = end[yo];
    const double lnTauM = LnTimeConstant(m, end), lnRM = end[m.resistor];
    PlaceArc(m, ClampedLog(std::exp(lnB - lnYo)), 2.0 * lnB - std::log(3.0), c.ln);
    const double lnBNew = 0.5 * (std::log(3.0) + lnTauM);
    c.ln[yo + 1] = ClampedLog(std::exp(lnBNew));
    c.ln[yo] = ClampedLog(std::exp(lnBNew - lnRM));
    c.anotherForm = true;
    return c;
}

// The exchange above with the arc a capacitance e^lnC on the slow tail, its
// time constant a decade beyond the lowest measured frequency's (its
// resistor nearly open over the spectrum). Where the diffusion's time B^2
// lies beyond that frequency's, the diffusion is a Warburg slope at every
// measured frequency, and the arc takes the slope's place, its modulus at
// the lowest frequency the slope's there, C = Yo / sqrt(omega). At the
// diffusion's B/Yo and B^2/3 instead, the arc took 2.8 ohm at 37 s where
// the minimum holds a capacitance of 12.6 F (beside 44 ohm), and the descent
// led to another basin, 4 % above an end that lay 2 % above the minimum.
// Where the diffusion's time lies within the measured frequencies, the
// diffusion in its own form takes the arc's feature and the arc's modulus
// at the lowest frequency is its resistance: a long-diffusion end whose (RC)
// arc held 1.2 ohm at 3e-3 s beside a diffusion of 0.27 ohm lay 4.2 % above
// a minimum that holds that feature with the diffusion and the slow tail
// with the (RC) arc as 35 F in series; with the arc at the diffusion's place
// the descent went no lower.
ContinuationStart ArcAsACapacitanceAndDiffusionExchanged(const CodeArc& m, int yo, const ParamArray<double>& end,
                                                         double omegaMin) {
    ContinuationStart c = ArcAndDiffusionExchanged(m, yo, end);
    const bool slope = 2.0 * end[yo + 1] > -std::log(omegaMin);
    PlaceAsACapacitance(m, slope ? end[yo] - 0.5 * std::log(omegaMin) : -std::log(omegaMin) - end[m.resistor],
                        omegaMin, c.ln);
    c.what += slope ? ", the arc a capacitance in the place of the slope" : ", the arc a capacitance on the slow tail";
    return c;
}

// The two arcs exchanged, but arc m, which lay above the highest frequency,
// a capacitance on the slow tail whose modulus at the lowest frequency is
// its own resistance rather than in the other's place; what else the other
// arc's group holds is kept.
ContinuationStart ExchangedWithOneOnTheSlowTail(const CodeArc& x, const CodeArc& y, const CodeArc& m,
                                                const ParamArray<double>& end, double omegaMin) {
    ContinuationStart c = Exchanged(x, y, end);
    PlaceAsACapacitance(m, -std::log(omegaMin) - end[m.resistor], omegaMin, c.ln);
    c.what += ", the arc of parameter " + std::to_string(m.capacitive) + " a capacitance on the slow tail";
    return c;
}

// Arc m at the time constant e^lnTauM with a share of the two arcs'
// resistance (a tenth unless given), arc o at e^lnTauO with the rest. A
// constant-phase exponent had spread its arc over the other's feature too;
// apart, each starts from the plain exponent, unless o keeps its own
// (`keepShapeOfO`).
ContinuationStart SharedApart(std::string what, const CodeArc& m, double lnTauM, const CodeArc& o, double lnTauO,
                              const ParamArray<double>& end, bool keepShapeOfO = false, double share = kMovedShare) {
    ContinuationStart c{std::move(what), end};
    PlainExponents(m, o, c.ln);
    if (keepShapeOfO && o.exponent) c.ln[o.exponent] = end[o.exponent];
    const double total = std::exp(end[m.resistor]) + std::exp(end[o.resistor]);
    PlaceArc(o, std::log((1.0 - share) * total), lnTauO, c.ln);
    PlaceArc(m, std::log(share * total), lnTauM, c.ln);
    return c;
}

// Arc m, the smaller and plainer, half a decade slower than arc o with a
// tenth of their resistance and its own exponent, o with the rest at its
// place at the plain exponent; or (`plainInside`) m at the plain exponent
// and o keeping its own.
ContinuationStart InsideOnItsSlowSide(const CodeArc& m, const CodeArc& o, const ParamArray<double>& end,
                                      bool plainInside = false) {
    const double lnTauO = LnTimeConstant(o, end);
    const double lnTauM = lnTauO + 0.5 * kLn10;
    ContinuationStart c = SharedApart("the arc of parameter " + std::to_string(m.capacitive) +
                                          " half a decade slower than the arc of parameter " + std::to_string(o.capacitive),
                                      m, lnTauM, o, lnTauO, end, plainInside);
    if (plainInside) {
        c.what += ", at the plain exponent, the arc of parameter " + std::to_string(o.capacitive) + " keeping its own";
        return c;
    }
    // Placed again with its own exponent: at the plain one, beside the
    // other arc at the plain one too, it leads back.
    if (m.exponent) c.ln[m.exponent] = end[m.exponent];
    PlaceArc(m, c.ln[m.resistor], lnTauM, c.ln);
    return c;
}

// Arc m moved `decades` from its time constant, the other at e^lnTauO.
ContinuationStart MovedApart(const CodeArc& m, const CodeArc& o, double decades, double lnTauO,
                             const ParamArray<double>& end, bool keepShapeOfO = false) {
    return SharedApart(ArcPair(m, o) + " moved apart", m, LnTimeConstant(m, end) + decades * kLn10, o, lnTauO, end,
                       keepShapeOfO);
}

// Where the end misses a feature most: ln of the time constant 1/omega at
// the point where the weighted squared residuals of it and its neighbours
// sum highest, and whether it is one of the two highest frequencies or one
// of the two lowest. Zero where there are no calculated rows.
struct LargestMisfit {
    double lnTau = 0.0;
    bool atTop = false, atBottom = false;
};

LargestMisfit LargestMisfitOfEnd(int weighting) {
    const SpectrumBlock& sp = State().Spectrum;
    std::vector<double> r;
    WeightedResiduals(weighting, r);
    const size_t points = r.size() / 2;
    std::vector<double> square(points);
    for (size_t i = 0; i < points; ++i) square[i] = r[2 * i] * r[2 * i] + r[2 * i + 1] * r[2 * i + 1];
    size_t most = points;
    double largest = -1.0;
    for (size_t i = 0; i < points; ++i) {
        const double around = square[i] + (i > 0 ? square[i - 1] : 0.0) + (i + 1 < points ? square[i + 1] : 0.0);
        if (around > largest) {
            largest = around;
            most = i;
        }
    }
    if (most == points) return {};
    const double omega = sp.Omega[static_cast<int>(most) + 1];
    if (!(omega > 0.0)) return {};
    // The two highest frequencies lie at one end of the rows or the other.
    const int n = static_cast<int>(points);
    const bool descending = sp.Omega[1] > sp.Omega[n];
    const bool atTop = n >= 6 && (descending ? most < 2 : most + 2 >= points);
    const bool atBottom = n >= 6 && (descending ? most + 2 >= points : most < 2);
    return {-std::log(omega), atTop, atBottom};
}

// Where one arc took the large feature and the other spread its
// constant-phase element over what is left, the small feature the two
// should share has no arc of its own, and neither exchanging them nor
// moving one a fixed number of decades need put one there: arc m at the
// feature the end misses most (lnTau), the other at the time constant of
// the arc that held more of the two arcs' resistance.
ContinuationStart AtTheMissedFeature(const CodeArc& m, const CodeArc& o, double lnTau, const ParamArray<double>& end,
                                     double share = kMovedShare) {
    return SharedApart("the arc of parameter " + std::to_string(m.capacitive) + " at the feature the end misses most",
                       m, lnTau, o, LnTimeConstant(end[m.resistor] > end[o.resistor] ? m : o, end), end, false,
                       share);
}

// Arc a half a decade above the highest measured frequency with the
// resistance e^lnR and the plain exponent.
ContinuationStart AboveTheHighestFrequency(const CodeArc& a, double lnR, double omegaMax,
                                           const ParamArray<double>& end) {
    ContinuationStart c{"the arc of parameter " + std::to_string(a.capacitive) + " above the highest frequency", end};
    if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
    PlaceArc(a, lnR, -std::log(omegaMax) - 0.5 * kLn10, c.ln);
    return c;
}

// Arcs m and o of one kind, m the faster: m half a decade above the highest
// measured frequency with nine tenths of the series resistor's resistance
// (its onset alone shows, so it bends the top of the spectrum where the
// resistor cannot), o holding both arcs' resistance at the place of the
// one that held more, spread as the more spread of them.
ContinuationStart AboveTheHighestFrequencyWithTheSeries(const CodeArc& m, const CodeArc& o, int series,
                                                        double omegaMax, const ParamArray<double>& end) {
    ContinuationStart c = AboveTheHighestFrequency(m, end[series] + std::log(1.0 - kMovedShare), omegaMax, end);
    c.what += " with most of parameter " + std::to_string(series) + ", the arc of parameter " +
              std::to_string(o.capacitive) + " holding both arcs' resistance";
    c.ln[series] = end[series] + std::log(kMovedShare);
    if (o.exponent) c.ln[o.exponent] = std::min(end[o.exponent], end[m.exponent]);
    const double total = std::exp(end[m.resistor]) + std::exp(end[o.resistor]);
    PlaceArc(o, std::log(total), LnTimeConstant(end[m.resistor] > end[o.resistor] ? m : o, end), c.ln);
    return c;
}

// The diffusion elements with a time (T and O) whose two parameters lie
// within the parameter list: the number of each one's Yo (its B follows).
std::vector<int> TimedDiffusions(const std::vector<Group>& groups, const ParamSet& par) {
    std::vector<int> yo;
    for (const Group& g : groups)
        for (const Element& e : g.elements)
            if ((e.letter == 'T' || e.letter == 'O') && e.count == 2 && e.first + 1 <= par.ParamCount &&
                e.first + 1 <= MaxParams)
                yo.push_back(e.first);
    return yo;
}

// Start c again with one loose diffusion time (B over 40 % off, free) a
// decade shorter, as another form, once for each such time (each free one,
// loose or not, where onlyLoose is false). c is taken by value: it may be an
// element of `into`.
void WithEachLooseTimeShorter(ContinuationStart c, const std::vector<Group>& groups, const ParamSet& par,
                              const FitOptions& fit, std::vector<ContinuationStart>& into, bool onlyLoose = true) {
    for (int yo : TimedDiffusions(groups, par)) {
        const int b = yo + 1;
        if (par.Fixed[b] || (onlyLoose && !(RelativeErrorPercent(b, fit) > kLooseErrorPercent))) continue;
        ContinuationStart shorter = c;
        shorter.ln[b] = ClampedLog(std::exp(c.ln[b] - kLn10));
        shorter.what += ", the time of parameter " + std::to_string(b) + " a decade shorter";
        shorter.anotherForm = true;
        into.push_back(std::move(shorter));
    }
}

// The kinds whose value sets a diffusion element's admittance: W, and the
// Yo of T, O and G.
bool IsDiffusionAdmittance(int kind) { return kind == 4 || kind == 7 || kind == 9 || kind == 11; }

std::string ParameterList(const std::vector<int>& js) {
    std::string text;
    for (size_t i = 0; i < js.size(); ++i) {
        if (i > 0) text += i + 1 == js.size() ? " and " : ", ";
        text += std::to_string(js[i]);
    }
    return (js.size() == 1 ? "parameter " : "parameters ") + text;
}

}  // namespace

// The runs test of Wald and Wolfowitz. Residuals of noise change sign at
// random; a circuit that misses a feature of the data leaves long stretches
// of one sign, whatever the weighting.
double ResidualRunsScore() {
    const SpectrumBlock& sp = State().Spectrum;
    double runs = 0, mean = 0, variance = 0;
    for (int part = 0; part < 2; ++part) {
        double plus = 0, minus = 0;
        int stretches = 0, last = 0;
        for (int i = 1; i <= sp.PointCount && i < MaxPoints; ++i) {
            const double r = part == 0 ? sp.ZRealCalc[i] - sp.ZReal[i] : sp.ZImagCalc[i] - sp.ZImag[i];
            if (!(r != 0.0)) continue;
            const int sign = r > 0 ? 1 : -1;
            (sign > 0 ? plus : minus) += 1;
            if (sign != last) ++stretches;
            last = sign;
        }
        const double n = plus + minus;
        if (n < 2) continue;
        if (plus == 0 || minus == 0) {
            // One sign throughout: as few stretches as there can be, held
            // against the count random signs would give.
            runs += 1;
            mean += n / 2 + 1;
            variance += (n - 1) / 4;
            continue;
        }
        runs += stretches;
        mean += 2 * plus * minus / n + 1;
        variance += 2 * plus * minus * (2 * plus * minus - n) / (n * n * (n - 1));
    }
    return variance > 0 ? (runs - mean) / std::sqrt(variance) : 0.0;
}

bool ResidualsMissAFeature() { return ResidualRunsScore() < kMissedFeatureScore; }

bool SpreadArcMissesAFeature() {
    const ProgramState& s = State();
    const std::vector<CodeArc> arcs = ArcsOfCode(s.Circuit.Code);
    const bool spread = std::any_of(arcs.begin(), arcs.end(), [&](const CodeArc& a) {
        return ArcFree(s.Params, a) && ExponentOf(a, s.Params.LnValue) < kSpreadExponent;
    });
    return spread && ResidualsMissAFeature();
}

std::vector<CodeArc> ArcsOfCode(const std::string& code) {
    const std::vector<Group> groups = GroupsOfCode(code);
    std::vector<CodeArc> arcs;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        if (!g.parallel) continue;
        CodeArc arc;
        int capacitive = 0;
        for (const Element& e : g.elements) {
            if (e.letter != 'C' && e.letter != 'Q') continue;
            ++capacitive;
            arc.capacitive = e.first;
            arc.exponent = e.letter == 'Q' ? e.first + 1 : 0;
        }
        if (capacitive != 1) continue;
        arc.resistor = FirstResistor(g);
        for (size_t c = 0; c < g.children.size() && arc.resistor == 0; ++c)
            arc.resistor = FirstResistor(groups[g.children[c]]);
        if (arc.resistor == 0) continue;
        arc.group = gi;
        arc.parent = g.parent;
        for (const Element& e : g.elements) arc.letters += e.letter;
        for (size_t c : g.children) {
            arc.letters += '(';
            for (const Element& e : groups[c].elements) arc.letters += e.letter;
        }
        arcs.push_back(arc);
    }
    return arcs;
}

namespace {

// Free parameters whose end value is degenerate; an exponent at its limit
// of 1 counts when `exponentAtOne`.
std::vector<int> Degenerate(const FitOptions& fit, bool exponentAtOne) {
    const ParamSet& par = State().Params;
    std::vector<int> out;
    for (int k = 1; k <= par.FreeCount; ++k) {
        const int j = par.FreeIndex[k];
        const double v = std::exp(par.LnValue[j]);
        bool degenerate = !(RelativeErrorPercent(j, fit) <= kMeaninglessErrorPercent);
        if (IsExponentKind(par.Kind[j]))
            degenerate = degenerate || (exponentAtOne && v >= kExponentAtLimit) || v < kExponentNearZero;
        else
            degenerate = degenerate || v > kLargestMagnitude || v < kSmallestMagnitude;
        if (degenerate) out.push_back(j);
    }
    return out;
}

}  // namespace

std::vector<int> DegenerateParameters(const FitOptions& fit) { return Degenerate(fit, true); }

bool AnElementLeftTheSpectrum(const FitOptions& fit) { return !Degenerate(fit, false).empty(); }

namespace {

// Rows may run either way along the frequencies.
int HighestFrequencyRow(const SpectrumBlock& sp) { return sp.Omega[1] >= sp.Omega[sp.PointCount] ? 1 : sp.PointCount; }

}  // namespace

double ShapingValue(int kind, bool topLevel, double startValue) {
    const SpectrumBlock& sp = State().Spectrum;
    const int n = sp.PointCount;
    if (n < 1) return startValue;
    auto modulus = [&](int i) { return std::hypot(sp.ZReal[i], sp.ZImag[i]); };
    const int mid = std::max(1, n / 2);
    const int high = HighestFrequencyRow(sp);
    const int low = high == 1 ? n : 1;
    switch (kind) {
        case 1:  // R
            return topLevel && sp.ZReal[high] != 0.0 ? std::fabs(sp.ZReal[high]) : modulus(mid);
        case 2:  // C
            return 1.0 / (sp.Omega[mid] * modulus(mid));
        case 3:  // L
            return modulus(high) / sp.Omega[high];
        case 4: case 7: case 9: case 11:  // W, and the Yo of T, O and G
            return 1.0 / (modulus(low) * std::sqrt(sp.Omega[low]));
        case 5:  // Q-Yo
            return 1.0 / (modulus(mid) * std::pow(sp.Omega[mid], kPlainExponent));
        case 6:  // Q-n
            return kPlainExponent;
        default:
            return startValue;
    }
}

namespace {
// The lowest measured angular frequency; none (0) below two points.
double LowestOmega(const SpectrumBlock& sp) {
    return sp.PointCount < 2 ? 0.0 : std::min(sp.Omega[1], sp.Omega[sp.PointCount]);
}
}  // namespace

void PlaceTheScannedTime(const ContinuationStart& c, ParamArray<double>& ln, int weighting) {
    const int b = c.scannedTime;
    const double omegaMin = LowestOmega(State().Spectrum);
    if (b < 1 || b > State().Params.ParamCount || !(omegaMin > 0.0)) return;
    constexpr int kSteps = 24;
    const double lnTimeFirst = -std::log(omegaMin), lnTimeStep = kLn10 / 8.0;
    double lowest = std::numeric_limits<double>::infinity(), lnBLowest = ln[b];
    for (int i = 0; i <= kSteps; ++i) {
        ln[b] = 0.5 * (lnTimeFirst + i * lnTimeStep);
        const double chi = EvaluateChiSquare(ln, weighting);
        if (chi < lowest) {
            lowest = chi;
            lnBLowest = ln[b];
        }
    }
    ln[b] = lnBLowest;
}

std::vector<ContinuationStart> GoneArcsPlacedAgain(const ParamArray<double>& from, const std::string& what) {
    const ProgramState& s = State();
    const ParamSet& par = s.Params;
    const SpectrumBlock& sp = s.Spectrum;
    std::vector<ContinuationStart> starts;
    const double omegaMin = LowestOmega(sp);
    if (sp.PointCount < 2) return starts;
    const double omegaMax = std::max(sp.Omega[1], sp.Omega[sp.PointCount]);
    const double omegaMid = sp.Omega[std::max(1, sp.PointCount / 2)];
    if (!(omegaMin > 0.0)) return starts;
    const double lnR = ClampedLog(kMovedShare * ShapingValue(1, false, 1.0));
    for (const CodeArc& a : ArcsOfCode(s.Circuit.Code)) {
        if (!ArcFree(par, a)) continue;
        auto beyond = [&](const ParamArray<double>& ln, double decades) {
            return TimeBeyondTheSpectrum(LnTimeConstant(a, ln), omegaMin, omegaMax, decades);
        };
        if (!beyond(from, kGoneDecades) || beyond(par.LnValue, kStillPlacedDecades)) continue;
        // The middle as well: an LR(QR)(QR) descent that lost the smaller
        // arc ended 12 % above the end on one spread arc, and from there a
        // small arc inside it led to the minimum (2.4 % below the end),
        // where neither the top nor the lowest frequency did.
        const std::pair<const char*, double> places[] = {
            {" again at higher frequencies", -0.5 * std::log(omegaMid * omegaMax)},
            {" again at the lowest frequency", -std::log(omegaMin)},
            {" again in the middle of the spectrum", -std::log(omegaMid)}};
        for (const auto& [where, lnTau] : places) {
            ContinuationStart c{what + ", from there the arc of parameter " + std::to_string(a.capacitive) + where,
                                from};
            if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
            PlaceArc(a, lnR, lnTau, c.ln);
            c.anotherForm = true;
            starts.push_back(c);
        }
    }
    return starts;
}

// A geometric capacitance whose arc took the diffusion's place led 0.4 %
// above the end with both arcs at a lower basin's places and the diffusion's B
// at 46 (the end's 14), on its way to a Warburg slope; with B back at 12.6
// the descent leads 2.8 % below the end (B at 12), and the next round on to
// the minimum, 3.6 % below.
std::vector<ContinuationStart> RunAwayDiffusionsBack(const ParamArray<double>& from, const std::string& what) {
    const ParamSet& par = State().Params;
    std::vector<ContinuationStart> starts;
    const double omegaMin = LowestOmega(State().Spectrum);
    if (!(omegaMin > 0.0)) return starts;
    const double lnBack = LnBADecadeBeyond(omegaMin);
    // B^2 a decade longer is B half a decade (in ln10) larger.
    const double lnDecadeOfTime = 0.5 * kLn10;
    for (int yo : TimedDiffusions(GroupsOfCode(State().Circuit.Code), par)) {
        const int b = yo + 1;
        if (par.Fixed[b]) continue;
        if (!(from[b] > par.LnValue[b] + lnDecadeOfTime && from[b] > lnBack + lnDecadeOfTime)) continue;
        ContinuationStart c{what + ", from there the time of parameter " + std::to_string(b) +
                                " back a decade beyond the lowest frequency's",
                            from};
        c.ln[b] = lnBack;
        c.anotherForm = true;
        starts.push_back(c);
    }
    return starts;
}

std::vector<ContinuationStart> ContinuationStarts(const ParamArray<double>& startValues, const FitOptions& fit) {
    const ProgramState& s = State();
    const ParamSet& par = s.Params;
    const ParamArray<double>& end = par.LnValue;
    std::vector<ContinuationStart> starts;
    // Further forms of the ring and of the exchanges beside a diffusion come
    // after every other start. Tried with the exchanges, at the minimum of a
    // measured-like spectrum of R(RC)(C(RO)), where no start leads lower,
    // four of them raised what the end of a run costs from 4.7 % of the
    // fit's evaluations to 5.5 %; last, they are reached where an element
    // left the spectrum (every start is tried) and in small fits within
    // their share, where they led ends up to 43 % above to the minimum.
    std::vector<ContinuationStart> later;
    const std::vector<Group> groups = GroupsOfCode(s.Circuit.Code);

    const std::vector<int> degenerate = DegenerateParameters(fit);
    // An arc that collapsed: its capacitor or resistance degenerate (a
    // capacitor at femtofarads beside a fraction of an ohm, or at 1e32 F,
    // a short circuit). Its resistance means nothing any more; an arc placed
    // anew takes one of the data's scale.
    auto collapsed = [&](const CodeArc& a) {
        return std::any_of(degenerate.begin(), degenerate.end(),
                           [&](int j) { return j == a.capacitive || j == a.resistor; });
    };
    // A resistance of the data's scale for arc a's resistor.
    auto shapingResistance = [&](const CodeArc& a) {
        return ClampedLog(ShapingValue(par.Kind[a.resistor], false, startValues[a.resistor]));
    };
    const bool misfit = ResidualsMissAFeature();
    // The other Auto Setup method's start values: where one method's start
    // leads into a wrong basin, the other's resistances from other points of
    // the spectrum often lead to the minimum within a few dozen evaluations.
    auto fromOtherMethod = [&] {
        const int otherMethod = s.Options.AutoSetupMethod == 2 ? 1 : 2;
        const ParamArray<double> other = AutomaticStartValues(otherMethod);
        ContinuationStart c{"the start values of Auto Setup method " + std::to_string(otherMethod), end};
        for (int k = 1; k <= par.FreeCount; ++k) {
            const int j = par.FreeIndex[k];
            c.ln[j] = ClampedLog(IsExponentKind(par.Kind[j]) ? kPlainExponent : other[j]);
        }
        return c;
    };
    // It comes first: the starts are tried while they stay within a share
    // of the run's evaluations, and in a small fit whose two arcs sit at one
    // time constant the moves of those arcs alone would take that share.
    if (!degenerate.empty() || misfit) starts.push_back(fromOtherMethod());

    const std::vector<CodeArc> arcs = ArcsOfCode(s.Circuit.Code);
    const SpectrumBlock& sp = s.Spectrum;
    const double omegaMax = sp.PointCount > 0 ? std::max(sp.Omega[1], sp.Omega[sp.PointCount]) : 0.0;
    const double omegaMin = sp.PointCount > 0 ? std::min(sp.Omega[1], sp.Omega[sp.PointCount]) : 0.0;
    const double omegaMid = sp.PointCount > 0 ? sp.Omega[std::max(1, sp.PointCount / 2)] : 0.0;
    // Arcs whose time constant lies within a decade of the lowest measured
    // frequency's or beyond: such an arc shows little or no feature of its
    // own in the spectrum (a capacitor's is a capacitance in series there),
    // and the feature it was meant for may be left out, below the noise
    // (a small arc) or at the spectrum's edge (a geometric capacitance),
    // while the residuals keep random signs.
    std::vector<const CodeArc*> slow;
    if (omegaMin > 0.0)
        for (const CodeArc& a : arcs)
            if (ArcFree(par, a) && LnTimeConstant(a, end) > -std::log(omegaMin) - kSlowEdge) slow.push_back(&a);
    const bool slowOnly = degenerate.empty() && !misfit && !slow.empty() && omegaMax > 0.0;
    const LargestMisfit missed = misfit || slowOnly ? LargestMisfitOfEnd(fit.weighting) : LargestMisfit{};
    const double lnTauMissed = missed.lnTau;
    // Where the end misses the spectrum most at its two lowest frequencies,
    // an arc whose resistance the data hardly determine may serve better as
    // a capacitance in series, bending the slow tail: an R(RC)(C(RO)) end
    // under unity weighting whose (RC) arc held 1.3 ohm at 1.7e-4 s (61 %
    // off) beside 93 ohm and its diffusion lay 25 % above the minimum, which
    // opens that arc's resistor and holds its capacitor as 1.4 F in series.
    // Such an arc a capacitance on the slow tail whose modulus at the lowest
    // frequency is its own resistance (ten times more or less lead there as
    // well); right after the other method's start values, since the share of
    // the run ended that end's starts after the ninth. It is another form of
    // those values, outside the share: counted in it, it took the turn of
    // the start that leads a geometric capacitance end under modulus
    // weighting to its minimum (2.3 times above instead).
    auto onTheSlowTail = [&](const CodeArc& m) {
        ContinuationStart c{"the arc of parameter " + std::to_string(m.capacitive) + " a capacitance on the slow tail",
                            end};
        PlaceAsACapacitance(m, -std::log(omegaMin) - end[m.resistor], omegaMin, c.ln);
        c.anotherForm = true;
        return c;
    };
    if (misfit && missed.atBottom && degenerate.empty() && omegaMin > 0.0)
        for (const CodeArc& m : arcs)
            if (ArcFree(par, m) && RelativeErrorPercent(m.resistor, fit) > kLooseErrorPercent)
                starts.push_back(onTheSlowTail(m));
    // Where the residuals keep random signs, an arc whose resistance or
    // capacitance the data hardly determine sits within the noise, and the
    // minimum can hold it as that capacitance in series instead, bending
    // the slow tail where the largest moduli weigh most: an R(RC)(C(RO))
    // end under unity weighting at the values drawn, the (RC) arc on 2.4
    // ohm at 1.7e-4 s (its capacitor 76 % off) beside 83 ohm and a diffusion
    // of 515 ohm, lay 23 % above the minimum, which opens that arc's
    // resistor and holds its capacitor as 1.3 F in series. The same start,
    // after every other start and taking none's turn.
    if (!misfit && degenerate.empty() && omegaMin > 0.0)
        for (const CodeArc& m : arcs)
            if (ArcFree(par, m) && (RelativeErrorPercent(m.resistor, fit) > kLooseErrorPercent ||
                                    RelativeErrorPercent(m.capacitive, fit) > kLooseErrorPercent))
                later.push_back(onTheSlowTail(m));
    // A series resistor well below the real part of the highest frequency
    // may have given its place to an arc spread over the feature left out
    // (a constant-phase exponent near a half is nearly a resistance over
    // much of the spectrum). Where an arc is placed at the feature the end
    // misses most or the arcs are moved apart, with the resistor left near
    // nothing the descent takes it on to nothing and spreads the other arc
    // once more: the resistor starts again at that real part as well.
    const int series = FirstResistor(groups[0]);
    const bool seriesFree = series > 0 && series <= par.ParamCount && series <= MaxParams && !par.Fixed[series];
    const double lnSeriesShaping =
        seriesFree ? ClampedLog(ShapingValue(par.Kind[series], true, startValues[series])) : 0.0;
    const bool seriesGone = seriesFree && end[series] < lnSeriesShaping + std::log(kSeriesShare);
    auto seriesBack = [&](ContinuationStart c) {
        if (seriesGone) {
            c.ln[series] = lnSeriesShaping;
            c.what += ", parameter " + std::to_string(series) + " at a value that shapes the spectrum";
        }
        return c;
    };
    // Whether a finite diffusion's time B^2 lies within the measured
    // frequencies: there it is an arc of its own.
    auto diffusionTimeMeasured = [&](double lnB) {
        return omegaMin > 0.0 && omegaMax > 0.0 && 2.0 * lnB > -std::log(omegaMax) && 2.0 * lnB < -std::log(omegaMin);
    };
    // Whether the time B^2 of the diffusion whose Yo is parameter yo lies
    // beyond the lowest frequency's: there it is a slope or a resistance.
    auto diffusionBeyondTheLowestFrequency = [&](int yo) { return 2.0 * end[yo + 1] >= -std::log(omegaMin); };
    // Where one of the two arcs collapsed, they share only the other's
    // resistance, and that arc's place is the one kept: an R(CR)(QR) end
    // under modulus weighting whose capacitor had gone to 1e32 F beside
    // 1.7e9 ohm gave the arc at the missed feature a tenth of those 1.7e9
    // ohm, and the fit ended twice above the minimum, the circuit's own
    // reading. A tenth of the (QR) arc's resistance there leads to it.
    auto atTheMissedFeature = [&](const CodeArc& m, const CodeArc& o, double lnTau, double share = kMovedShare) {
        ParamArray<double> shown = end;
        if (collapsed(m) != collapsed(o)) shown[collapsed(m) ? m.resistor : o.resistor] = std::log(kSmallestMagnitude);
        return seriesBack(AtTheMissedFeature(m, o, lnTau, shown, share));
    };
    // Arcs already given the start that shares their own place with their
    // diffusion: it does not depend on the arc beside them.
    std::vector<const CodeArc*> sharingOwnPlace;
    for (size_t a = 0; a < arcs.size(); ++a) {
        for (size_t b = a + 1; b < arcs.size(); ++b) {
            const CodeArc &x = arcs[a], &y = arcs[b];
            const bool alike = ExponentOf(x, end) == ExponentOf(y, end);
            // Arcs spread alike describe one feature between them only at
            // one time constant. Where one is spread more, it can stand in
            // for a neighbour's feature as well as its own with the less
            // spread arc up to a decade off, and the residuals need not
            // miss a feature by the runs test.
            const bool atOnePlace =
                std::fabs(LnTimeConstant(x, end) - LnTimeConstant(y, end)) < (alike ? kOneTimeConstant : kLn10);
            const CodeArc& plainer = LessSpread(x, y, end);
            const CodeArc& spread = &plainer == &x ? y : x;
            // Arc m, the smaller, slower than o with a resistance the data
            // hardly determine: it may sit on noise on o's slow side while
            // the minimum holds it on the other side of o (see the arcs away
            // from each other below).
            auto looseAndSlower = [&](const CodeArc& m, const CodeArc& o) {
                return degenerate.empty() && ArcFree(par, x) && ArcFree(par, y) && !atOnePlace &&
                       end[m.resistor] < end[o.resistor] &&
                       RelativeErrorPercent(m.resistor, fit) > kLooseErrorPercent &&
                       LnTimeConstant(o, end) < LnTimeConstant(m, end);
            };
            auto beyondTheOther = [&](const CodeArc& m, const CodeArc& o, double decades) {
                const double lnTauO = LnTimeConstant(o, end);
                ContinuationStart c = SharedApart("the arc of parameter " + std::to_string(m.capacitive) +
                                                      " a decade " + (decades > 0 ? "slower" : "faster") +
                                                      " than the arc of parameter " + std::to_string(o.capacitive),
                                                  m, lnTauO + decades * kLn10, o, lnTauO, end);
                c.anotherForm = true;
                return c;
            };
            if (Exchangeable(par, x, y)) {
                // The diffusion each arc's groups hold (0 for none).
                const int yoX = OpenDiffusionOf(x, groups, par), yoY = OpenDiffusionOf(y, groups, par);
                auto diffusionOf = [&](const CodeArc* a) { return a == &x ? yoX : yoY; };
                // What else a group holds (a diffusion in series with the
                // arc's resistor) had bent to the arc's old place: the
                // descent from the exchange falls slowly at first.
                starts.push_back(Exchanged(x, y, end));
                starts.back().slowToShow = !RestOfArc(x, groups).empty() || !RestOfArc(y, groups).empty();
                // The exchange with the arcs placed beside their diffusions.
                // Where a diffusion there is larger than its arc's resistor,
                // the arc lands far from the plain exchange's place, and
                // the form comes in the exchange's own turn: among the later
                // starts, the share of a run ended the starts before it. An
                // R(RC)(C(RO)) end under unity weighting with the (RC) arc on
                // 1.4 ohm at 0.016 s and the C(RO) arc on 1.3 ohm at
                // 6.5e-5 s beside a diffusion of 41 ohm (10 ohm at the
                // (RC) arc's time constant) lay 43 % above the minimum,
                // which holds the (RC) arc on 2.2 ohm at 1.8e-4 s and the
                // C(RO) arc on 4.9 ohm at 3.1e-3 s; from this form the
                // descent leads there, from the plain exchange back to the
                // end. Nearly at the plain exchange's place, it stays among
                // the later starts, where it costs the fits at the minima of
                // measured-like spectra less.
                const std::optional<ContinuationStart> beside =
                    ExchangedBesideTheirDiffusions(x, yoX, y, yoY, end);
                const bool besideFarOff = beside && FarFrom(*beside, starts.back(), kLn2);
                if (besideFarOff) starts.push_back(*beside);
                // A loose arc slower than the other a decade beyond it, in
                // the exchange's turn: a long-diffusion end under unity
                // weighting with the (RC) arc on 4.4 ohm (51 % off) at 6 s,
                // on the slow edge, beside the C(RO) arc's 90 ohm at 3e-4 s
                // lay 2.6 % above a minimum that holds it on 1.3 ohm at
                // 2e-5 s; among the later starts, a small fit's share ended
                // the starts before it. So too where the loose arc lies
                // within the spectrum: an R(RC)(C(RO)) end under unity
                // weighting with the (RC) arc on 2.7 ohm (366 % off) at
                // 0.33 s beside the C(RO) arc's 70 ohm at 9.8e-3 s lay 3.9 %
                // above the minimum, which holds it on 1.6 ohm at 9e-5 s.
                for (const auto& [m, o] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (looseAndSlower(*m, *o)) starts.push_back(beyondTheOther(*m, *o, -1.0));
                // An arc whose group holds a diffusion, left small beside
                // an arc that took the large feature: exchanged, the other
                // arc gets that small resistance, and the descent shorts it.
                // An R(RC)(C(RO)) end under unity weighting with the (RC)
                // arc on 28 ohm at 0.013 s and the C(RO) arc on 0.94 ohm at
                // 4.5e-5 s lay 5 % above the minimum, the circuit's own
                // reading, which holds the C(RO) arc on 43 ohm at 8e-3 s and
                // the (RC) arc on 4 ohm at 4e-4 s; the exchange led to a
                // corner with the (RC) arc shorted. The diffusion's arc in
                // the other's place with nine tenths of both arcs'
                // resistance, the other a decade faster with a tenth, leads
                // there (so does that arc with a tenth of its own resistance
                // anywhere from 1e-5 to 0.03 s).
                // Another form of the exchange: it takes no other start's
                // turn. And where the diffusion there is large enough to
                // move the arc's place by more than a factor of two, that
                // arc placed beside it as well: an R(RC)(C(RO)) end under
                // unity weighting with the (RC) arc on 7.5 ohm at 0.011 s
                // and the C(RO) arc on 0.16 ohm (370 % off) at 3.8e-6 s
                // beside a diffusion of 65 ohm (9 ohm at 0.011 s) lay 23 %
                // above the circuit's own reading, the C(RO) arc on 12 ohm
                // at 5.2e-3 s; from the arc placed by its resistor alone the
                // descent led back to the end, beside its diffusion there.
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (diffusionOf(d) && !diffusionOf(m) &&
                        end[d->resistor] < end[m->resistor] + std::log(kMovedShare)) {
                        const double lnTauM = LnTimeConstant(*m, end);
                        ContinuationStart shared =
                            SharedApart("the arc of parameter " + std::to_string(d->capacitive) +
                                            " in the place of the arc of parameter " + std::to_string(m->capacitive) +
                                            ", that arc a decade faster",
                                        *m, lnTauM - kLn10, *d, lnTauM, end);
                        shared.anotherForm = true;
                        starts.push_back(shared);
                        if (PlaceBesideItsDiffusion(*d, diffusionOf(d), shared) && FarFrom(shared, starts.back(), kLn2))
                            starts.push_back(shared);
                    }
                // An arc above the highest frequency beside one whose group
                // holds a diffusion: the minimum can hold the onset at the
                // top with the other arc, its diffusion much as it was, and
                // this arc as a capacitance in series at every measured
                // frequency. A geometric-capacitance end with the (RC) arc on
                // 36 ohm at 7e-7 s and the C(RO) arc on 0.2 ohm at 3e-5 s
                // beside its diffusion (1.6 ohm at 1.4e-3 s) lay 2 % above
                // the minimum, which holds the C(RO) arc on the top feature
                // and the (RC) arc as 56 F; the exchange alone led to another
                // end. Among the last starts.
                if (omegaMin > 0.0 && omegaMax > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (diffusionOf(d) && LnTimeConstant(*m, end) < -std::log(omegaMax))
                            later.push_back(ExchangedWithOneOnTheSlowTail(x, y, *m, end, omegaMin));
                // The same where the diffusion's arc is loose and its
                // diffusion slower than the lowest frequency: there the
                // slow tail the arc takes in series was the diffusion's,
                // which moves to a quicker place. A geometric-capacitance
                // end under unity weighting, the (RC) arc on 61 ohm at
                // 5e-4 s, the C(RO) arc on 1.2 ohm (640 % off) beside a
                // diffusion of 18 ohm at B^2 = 190 s, lay 5 % above the
                // minimum, which holds the C(RO) arc on the (RC) arc's
                // feature, the (RC) arc as 5 F in series and the diffusion
                // at B^2 = 9.5 s. The exchange with the arc on the slow tail
                // alone led back; with the diffusion a decade or two
                // quicker (its resistance kept), to the minimum. Another form
                // of the exchange: among the last starts, the share of that
                // run ended the starts before it.
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                        const int yo = diffusionOf(d);
                        if (!yo || diffusionOf(m) || par.Fixed[yo] || par.Fixed[yo + 1] ||
                            !diffusionBeyondTheLowestFrequency(yo) ||
                            !(RelativeErrorPercent(d->resistor, fit) > kLooseErrorPercent))
                            continue;
                        ContinuationStart c = ExchangedWithOneOnTheSlowTail(x, y, *m, end, omegaMin);
                        MoveDiffusionTime(yo, -1.0, c.ln);
                        c.what += ", the diffusion of parameter " + std::to_string(yo) + " a decade quicker";
                        c.anotherForm = true;
                        starts.push_back(c);
                    }
                // Where that diffusion is quicker than the lowest frequency,
                // the slow tail is the arc's alone, and the loose arc's
                // resistance, not its own, gives it: a long-diffusion end
                // under modulus weighting with the (RC) arc on the large
                // feature (68 ohm at 1.9e-5 s) and the C(RO) arc on 1.3 ohm
                // (510 % off) beside a diffusion at B^2 = 2.2e-3 s lay 3.2 %
                // above the minimum, which holds the C(RO) arc on that
                // feature and the (RC) arc as 18 F in series. The exchange
                // with the arc a capacitance of 68 ohm at the lowest
                // frequency led 0.5 % above the end; of 1.3 ohm, to the
                // minimum. Another form, among the last starts. Where the
                // diffusion's arc holds less than the other, as loose as a
                // smaller arc that may belong inside the other: another
                // long-diffusion end under unity weighting, the C(RO) arc on
                // 2.8 ohm (34 % off) beside 73 ohm, lay 3.9 % above such a
                // minimum, the (RC) arc as 16 F in series.
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                        const int yo = diffusionOf(d);
                        const double errorPercent = RelativeErrorPercent(d->resistor, fit);
                        const bool loose = errorPercent > kLooseErrorPercent ||
                                           (end[d->resistor] < end[m->resistor] && errorPercent > kInsideErrorPercent);
                        if (!yo || diffusionOf(m) || diffusionBeyondTheLowestFrequency(yo) || !loose) continue;
                        ContinuationStart c = Exchanged(x, y, end);
                        PlaceAsACapacitance(*m, -std::log(omegaMin) - end[d->resistor], omegaMin, c.ln);
                        c.what += ", the arc of parameter " + std::to_string(m->capacitive) +
                                  " a capacitance on the slow tail on the other's resistance";
                        c.anotherForm = true;
                        later.push_back(c);
                    }
                if (misfit)
                    for (const auto& [m, o] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                        starts.push_back(atTheMissedFeature(*m, *o, lnTauMissed));
                        // A capacitor's arc beside a constant-phase arc
                        // that spread over a small feature two decades and
                        // more from both: R(CR)(QR) under modulus
                        // weighting, the (CR) arc on 731 ohm at 7e-3 s and
                        // the (QR) arc spread to 0.58 over both features,
                        // lay 18 times above the minimum, which holds the
                        // (CR) arc on 11 ohm at 1.4e-5 s, where the end
                        // misses most. With a tenth of both arcs'
                        // resistance there the descent went back to the
                        // end; with a three-hundredth to a thirtieth it
                        // leads to the minimum. A hundredth in place of the
                        // tenth lost another such end's way to its minimum
                        // (5 times above): the hundredth is another form.
                        if (!m->exponent && o->exponent &&
                            std::fabs(lnTauMissed - LnTimeConstant(*m, end)) > 2.0 * kLn10 &&
                            std::fabs(lnTauMissed - LnTimeConstant(*o, end)) > 2.0 * kLn10) {
                            ContinuationStart c = atTheMissedFeature(*m, *o, lnTauMissed, kSmallFeatureShare);
                            c.what += ", a hundredth of the two arcs' resistance";
                            c.anotherForm = true;
                            starts.push_back(c);
                        }
                    }
                // The ring moves the diffusion itself: like arcs exchanged
                // beside a diffusion branch, it takes its shape at the new
                // place first while the descent falls slowly (a long
                // diffusion end 2.5 times above the minimum, the small fast
                // arc left out, stood 2.6 times above the end after the
                // short descent from the ring that leads to the minimum).
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (const int yo = diffusionOf(d)) {
                        starts.push_back(InARing(*m, *d, yo, end, false));
                        starts.back().slowToShow = true;
                    }
                // The ring the other way round, the diffusion in m's own
                // group: m on d's feature, d on the diffusion's and the
                // diffusion on m's. Where the end is the circuit's own
                // reading (the C(RO) arc on 6 ohm at 4e-3 s, its diffusion
                // 36 ohm at 0.07 s, the (RC) arc on 40 ohm at 7e-5 s), the
                // minimum can be this one, 2 % lower; no start above leads
                // there. Another form of the ring: it takes no other
                // start's turn. Where the diffusion holds less than a tenth
                // of m's resistance (B/Yo, its resistance at the lowest
                // frequencies) it has all but left the spectrum, and this
                // form comes in the ring's own turn: an end with the (RC)
                // arc on the C(RO) arc's feature, the C(RO) arc on the
                // diffusion's and its diffusion on 0.4 ohm beside 119, the
                // small fast arc left out, lay 1.8 times above the minimum,
                // to which this form leads; among the last starts, the
                // share of the run had ended the starts before it.
                // Where m's own resistor holds less than a third of what its
                // diffusion does, m's time constant (that resistor's with the
                // capacitor) is hardly a feature of the spectrum, and the
                // diffusion placed there can run its resistance out: d on
                // the diffusion's feature as the O element's own arc (B/Yo
                // at B^2) with nine tenths of it, the diffusion on the last
                // tenth a decade quicker. An R(RC)(C(RO)) end under modulus
                // weighting with the (RC) arc on 19 ohm at 9e-5 s and the
                // C(RO) arc's resistor on 0.01 ohm beside a diffusion of 28
                // ohm at 0.12 s lay 3.5 % above a minimum that holds the
                // (RC) arc on 26 ohm at 0.09 s, the C(RO) arc on the fast
                // feature and the diffusion on 1.5 ohm at 0.02 s; from the
                // diffusion at its own time the descent settled 6 % above
                // the end, from a decade quicker it leads to the minimum.
                // One under unity weighting, the circuit's own reading with
                // the resistor on 3.4 ohm beside 27, lay 2 % above such a
                // minimum, and this start leads there too. Another form,
                // last.
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (const int yo = diffusionOf(m); yo && !diffusionOf(d)) {
                        const double lnDiffusionR = end[yo + 1] - end[yo];
                        const bool diffusionAllButGone = lnDiffusionR < end[m->resistor] - kLn10;
                        // So does one that holds less than half of m's
                        // resistance where its time B^2 lies at the slow
                        // edge, within a decade of the lowest frequency's:
                        // there it shows little feature of its own, and d
                        // can hold that slow tail. An R(RC)(C(RO)) end under
                        // unity weighting with the C(RO) arc on 6.3 ohm at
                        // 6e-3 s, its diffusion on 2.3 ohm with B^2 at 5 s
                        // and the (RC) arc on 52 ohm at 1e-4 s lay 2.7 %
                        // above a minimum that holds the (RC) arc on 2 ohm
                        // at 1.8 s, the diffusion on the C(RO) arc's
                        // feature and that arc on the (RC) arc's; among the
                        // last starts, the share of the run (19,000
                        // evaluations) had ended the starts before it.
                        // Wherever the time lies at that edge, whatever the
                        // diffusion holds, the form raised what the end of a
                        // run costs at the minima of measured-like spectra
                        // of R(RC)(C(RO)) from 4.95 % to 5.08 %.
                        const bool diffusionAtTheSlowEdge = diffusionTimeMeasured(end[yo + 1]) &&
                                                            2.0 * end[yo + 1] > -std::log(omegaMin) - kLn10 &&
                                                            lnDiffusionR < end[m->resistor] - std::log(2.0);
                        std::vector<ContinuationStart>& list =
                            diffusionAllButGone || diffusionAtTheSlowEdge ? starts : later;
                        list.push_back(InARing(*m, *d, yo, end, false));
                        list.back().anotherForm = true;
                        // Where the data hardly determine m's resistor (over
                        // 40 % off), in the diffusion's own form with its
                        // time at m's time constant: an R(RC)(C(RO)) end
                        // under unity weighting, the circuit's own reading
                        // with the C(RO) arc's resistor on 1.1 ohm (89 %
                        // off) at 0.1 s and its diffusion on 5.2 ohm at
                        // B^2 = 3.3 s, lay 2.2 % above a minimum that holds
                        // the (RC) arc on that diffusion's feature, the
                        // C(RO) arc on the (RC) arc's and the diffusion on
                        // 1.2 ohm at 0.4 s. With the diffusion's time three
                        // times m's time constant, as the ring's own form
                        // places it, the descent led back. Another form,
                        // last.
                        if (RelativeErrorPercent(m->resistor, fit) > kLooseErrorPercent) {
                            ContinuationStart c = InARing(*m, *d, yo, end, true);
                            c.ln[yo + 1] = ClampedLog(std::exp(0.5 * LnTimeConstant(*m, end)));
                            c.ln[yo] = ClampedLog(std::exp(c.ln[yo + 1] - end[m->resistor]));
                            c.what += ", its time at the time constant of the arc of parameter " +
                                      std::to_string(m->capacitive);
                            later.push_back(c);
                        }
                        if (end[m->resistor] < lnDiffusionR - std::log(3.0)) {
                            ContinuationStart c = InARing(*m, *d, yo, end, false);
                            PlaceArc(*d, lnDiffusionR + std::log(1.0 - kMovedShare), 2.0 * end[yo + 1], c.ln);
                            c.ln[yo + 1] = std::clamp(end[yo + 1] - 0.5 * kLn10, -LnValueLimit, LnValueLimit);
                            c.ln[yo] = std::clamp(c.ln[yo + 1] - lnDiffusionR - std::log(kMovedShare), -LnValueLimit,
                                                  LnValueLimit);
                            c.what += ", the arc of parameter " + std::to_string(d->capacitive) +
                                      " on the diffusion's own arc, the diffusion a decade quicker on a tenth of it";
                            c.anotherForm = true;
                            later.push_back(c);
                        }
                    }
                // Where arc m lies beyond the lowest frequency, a capacitance
                // over the slow end of the spectrum, the ring with the
                // diffusion a slope in its place, two decades beyond that
                // frequency, in the ring's own turn: a long diffusion end
                // with the (RC) arc on 5 ohm at 110 s, the C(RO) arc on the
                // large feature and its diffusion on the small one (4.5 ohm
                // at 0.12 s) lay 7 % above a minimum that holds the (RC) arc
                // on the large feature, the C(RO) arc on the small one and
                // the diffusion as a Warburg slope. From the ring the descent
                // settled 9 % above the end; with the slope a decade beyond,
                // B settled at 1.9 with the bend inside the spectrum, 4 %
                // above the minimum.
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(d); yo && LnTimeConstant(*m, end) > -std::log(omegaMin))
                            starts.push_back(InARingAsASlope(*m, *d, yo, end, omegaMin, 2));
                // Another form of the ring, where the arc that gives the
                // diffusion its place is a capacitance at every measured
                // frequency.
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(d);
                            yo && LnTimeConstant(*m, end) > -std::log(omegaMin) + kLn10)
                            later.push_back(InARingAsASlope(*m, *d, yo, end, omegaMin));
                // What else the two groups hold had bent to the arcs' old
                // places: it starts again too.
                ContinuationStart c = Exchanged(x, y, end);
                bool reset = false;
                for (const CodeArc* arc : {&x, &y}) {
                    for (int j : RestOfArc(*arc, groups)) {
                        if (par.Fixed[j]) continue;
                        c.ln[j] = ClampedLog(ShapingValue(par.Kind[j], false, startValues[j]));
                        reset = true;
                    }
                }
                c.what += ", the rest of their groups at values that shape the spectrum";
                if (reset) starts.push_back(c);
                // The arc that holds a diffusion in the other's place with
                // that diffusion: the other arc may have held the feature of
                // both (633 ohm at 0.67 s where the minimum's arc holds
                // 42 ohm at 0.04 s and its diffusion 593 ohm at 0.08 s).
                // Exchanged at the resistor's alone, the descent led to
                // another basin five times above the end; with a tenth on
                // the resistor, 1400 times. Here the resistor takes half
                // the other arc's resistance at its time constant and the
                // diffusion, in its own form, the other half. Where the
                // other arc has left the spectrum (its time more than a
                // decade beyond the measured frequencies), its place is no
                // feature to share: the arc shares its diffusion's own
                // place, if that lies within them, while the other arc takes
                // the arc's. The (RC) arc a capacitance of 68 F beside
                // 11 kohm, the C(RO) arc on the (RC) arc's feature and its
                // diffusion on the feature of the C(RO) arc and the
                // diffusion together: exchanged at the other arc's place,
                // the C(RO) arc's resistor ran to nothing, 4.3 times above
                // the end; sharing the diffusion's place, the descent led
                // to the minimum, 11 % below the end.
                for (const CodeArc* arc : {&x, &y}) {
                    const int yo = diffusionOf(arc);
                    if (!yo || par.Fixed[yo]) continue;
                    const CodeArc* other = arc == &x ? &y : &x;
                    ContinuationStart r = Exchanged(x, y, end);
                    double lnR = end[other->resistor], lnTau = LnTimeConstant(*other, end);
                    const bool otherLeft =
                        omegaMin > 0.0 && omegaMax > 0.0 && TimeBeyondTheSpectrum(lnTau, omegaMin, omegaMax, 1.0);
                    const bool atTheDiffusion = otherLeft && diffusionTimeMeasured(end[yo + 1]);
                    if (atTheDiffusion) {
                        lnR = end[yo + 1] - end[yo];
                        lnTau = 2.0 * end[yo + 1] - std::log(3.0);
                    }
                    ShareWithDiffusion(*arc, yo, lnR, lnTau, r.ln);
                    r.what += ", the arc of parameter " + std::to_string(arc->capacitive) +
                              " sharing its place with the diffusion of parameter " + std::to_string(yo);
                    if (atTheDiffusion) r.what += " at the diffusion's place";
                    r.anotherForm = true;
                    later.push_back(r);
                    // Where the data hardly determine the diffusion's Yo,
                    // the minimum can hold the diffusion quicker than the
                    // arc it shares: an R(RC)(C(RO)) end under modulus
                    // weighting with the (RC) arc on 58 ohm at 1.2 s and a
                    // diffusion of 0.7 ohm (Yo 87 % off) lay 2.3 % above a
                    // minimum that holds the C(RO) arc on 23 ohm at 0.46 s,
                    // its diffusion on 35 ohm at 0.09 s. From the diffusion
                    // at the arc's time constant the descent settled 2 %
                    // above the end; a decade or more quicker, on a third to
                    // seven tenths of the resistance, it leads there.
                    // Another form, last.
                    if (RelativeErrorPercent(yo, fit) > kLooseErrorPercent && !par.Fixed[yo + 1]) {
                        ContinuationStart q = r;
                        MoveDiffusionTime(yo, -1.0, q.ln);
                        q.what += ", the diffusion a decade quicker";
                        later.push_back(q);
                    }
                }
                // The diffusion's Yo that shapes the spectrum gives it the
                // whole spectrum's modulus at the lowest frequency. Beside
                // a large resistance elsewhere in the circuit (a geometric
                // capacitance's 98 ohm, where the arc the diffusion's group
                // now holds has 1.9 ohm) it adds a hundred ohms there, and
                // the descent took the other arc out of the spectrum (1 %
                // above an end that lay 7 % above the minimum). Another
                // form: each diffusion with its arc's new resistance as
                // its modulus at the lowest frequency.
                if (omegaMin > 0.0)
                    for (const CodeArc* arc : {&x, &y}) {
                        const int yo = diffusionOf(arc);
                        if (!yo || par.Fixed[yo]) continue;
                        ContinuationStart r = c;
                        r.ln[yo] = ClampedLog(1.0 / (std::exp(r.ln[arc->resistor]) * std::sqrt(omegaMin)));
                        r.what += ", the diffusion of parameter " + std::to_string(yo) +
                                  " at its arc's resistance at the lowest frequency";
                        r.anotherForm = true;
                        later.push_back(r);
                    }
                // Within the measured frequencies the diffusion of the end
                // may have stood in for an arc in its own form: the ring in
                // that form too. It is another form of the ring, and where
                // arc m is faster than the diffusion's time it comes after
                // the resistance of the diffusion added to its resistor: in
                // fits of a few thousand evaluations, where the least number
                // of starts is all that is tried, it took the turn of the
                // exchange with the rest of the groups reset (placed beside
                // the other ring) or of the diffusion's time a decade
                // shorter, which had led out.
                // Where the data hardly determine d's resistance, m given it
                // in d's place sits on the noise: that form again with m on
                // a tenth of the two arcs' resistance. An R(RC)(C(RO)) end
                // with the C(RO) arc's resistor on 0.17 ohm (the (RC) arc on
                // 79 ohm at 0.07 s, the diffusion on 17 ohm at 7e-3 s) lay
                // 19 % above a minimum that holds this ring, the (RC) arc on
                // 1.9 ohm; with 0.17 ohm the descent took that arc to the
                // slow tail, 2.5 times above the end.
                // Where m is slower than the diffusion's time, m holds the
                // slowest feature, which the diffusion's own arc may hold at
                // the minimum: the form comes before that start, in the turn
                // of the start it follows. An R(RC)(C(RO)) end with the (RC)
                // arc on 118 ohm at 0.13 s, the diffusion on 21 ohm at
                // 0.04 s and the C(RO) arc's resistor on 1.9 ohm at 1.4e-4 s
                // lay 6.5 % above the minimum this form leads to, and the
                // share of the run had ended the starts before it. With m
                // faster than the diffusion, as at the minima of
                // measured-like spectra, it would there only add to what the
                // end of a run costs.
                // And where d's resistor is loose, d placed at its new time
                // constant by that resistor and the moved diffusion together
                // (as the exchange beside the diffusions places it), where
                // that lands far from the resistor's own place: an
                // R(RC)(C(RO)) end under unity weighting with the (RC) arc
                // on 226 ohm at 0.47 s, the C(RO) arc's resistor on 0.39 ohm
                // (loose) at 4.6e-5 s and its diffusion on 11 ohm at
                // B^2 = 0.12 s lay 4.9 % above the ring's minimum. The ring
                // gave the C(RO) arc a capacitance 4.5 times what its 11
                // ohm and the diffusion's 38 ohm at 0.04 s ask, and the
                // descent settled 17 % above the end; placed with the
                // diffusion, it leads to the minimum.
                auto ringsInTheirOwnForm = [&](bool slowerThanTheDiffusion) {
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                        const int yo = diffusionOf(d);
                        if (!yo || !diffusionTimeMeasured(end[yo + 1]) ||
                            (LnTimeConstant(*m, end) > 2.0 * end[yo + 1]) != slowerThanTheDiffusion)
                            continue;
                        const ContinuationStart ring = InARing(*m, *d, yo, end, true);
                        starts.push_back(ring);
                        if (RelativeErrorPercent(d->resistor, fit) > kLooseErrorPercent) {
                            ContinuationStart c = ring;
                            const double total = std::exp(end[m->resistor]) + std::exp(end[d->resistor]);
                            PlaceArc(*m, std::log(kMovedShare * total), LnTimeConstant(*d, end), c.ln);
                            c.what += ", the arc of parameter " + std::to_string(m->capacitive) +
                                      " on a tenth of the two arcs' resistance";
                            starts.push_back(c);
                            ContinuationStart beside = ring;
                            if (PlaceBesideItsDiffusion(*d, yo, beside) && FarFrom(beside, ring, kLn2))
                                starts.push_back(beside);
                        }
                    }
                };
                ringsInTheirOwnForm(true);
                // A finite-space diffusion whose time lies above the highest
                // frequency is the resistance B/Yo at every measured one: its
                // arc's feature is that of its resistor and the diffusion
                // together (a geometric capacitance's 8.3 ohm held as 0.27
                // beside B/Yo = 8), and an arc exchanged with it at the
                // resistor's alone lands at a thirtieth of its time
                // constant. The other arc in its place with both, the
                // diffusion at values that shape the spectrum.
                // Within the measured frequencies the diffusion is an arc of
                // its own, and it can take the feature of its arc's
                // resistor: beside a diffusion slower than the lowest
                // frequency, the diffusion held 8.3 ohm at 0.02 s where the
                // minimum's arc holds 6.3 ohm at 0.017 s, the resistor kept
                // 1.9 ohm, and the slow diffusion's slope was left out (4.9
                // times above); with the resistor at 1e-32 ohm, the
                // diffusion stood in for it alone (2.1 times above). Its time
                // a decade either way led back. The resistor with the
                // diffusion's resistance, the diffusion's time at the lowest
                // measured frequency and its B/Yo the resistor's new
                // resistance: at a Yo that shapes the spectrum instead, the
                // diffusion a small arc there, the short descent rose to 3.5
                // times the end where a small C(RO) arc had fallen beside
                // the other (1.3 times above), while with B/Yo at the
                // resistor's it reaches the minimum.
                // It comes after the exchanges: placed before them, in fits
                // of a few thousand evaluations it took the share of the
                // start that led out.
                // Both only where the diffusion holds more than the
                // resistor: with B/Yo at 1e-19 ohm the first is the exchange
                // with the rest of the groups reset, and it won the first
                // round by a hair and led two fits on to ends 0.1 % and
                // 0.7 % above those they had reached; the second, beside a
                // resistor that held more, took the share of the start that
                // led one fit to its minimum.
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                    const int yo = diffusionOf(d);
                    if (!yo) continue;
                    // The diffusion time is B squared.
                    const double lnB = end[yo + 1];
                    if (!(lnB - end[yo] > end[d->resistor])) continue;
                    const double resistance = std::exp(end[d->resistor]) + std::exp(lnB - end[yo]);
                    if (omegaMax > 0.0 && omegaMid > 0.0 && 2.0 * lnB < -std::log(omegaMax)) {
                        ContinuationStart r = Exchanged(x, y, end);
                        const double lnR = std::log(resistance);
                        PlaceArc(*m, lnR, LnTimeConstant(*d, end) + (lnR - end[d->resistor]) / ExponentOf(*d, end),
                                 r.ln);
                        r.ln[yo] = ClampedLog(ShapingValue(par.Kind[yo], false, startValues[yo]));
                        r.ln[yo + 1] = -0.5 * std::log(omegaMid);
                        r.what += ", the arc of parameter " + std::to_string(m->capacitive) +
                                  " with the resistance of the diffusion of parameter " + std::to_string(yo) +
                                  ", that diffusion at values that shape the spectrum";
                        starts.push_back(r);
                    } else if (diffusionTimeMeasured(lnB)) {
                        ContinuationStart r{"the resistance of the diffusion of parameter " + std::to_string(yo) +
                                                " added to parameter " + std::to_string(d->resistor) +
                                                ", that diffusion's time at the lowest measured frequency and "
                                                "its B/Yo that resistance",
                                            end};
                        r.ln[d->resistor] = ClampedLog(resistance);
                        r.ln[yo + 1] = -0.5 * std::log(omegaMin);
                        r.ln[yo] = std::clamp(r.ln[yo + 1] - r.ln[d->resistor], -LnValueLimit, LnValueLimit);
                        starts.push_back(r);
                    }
                }
                ringsInTheirOwnForm(false);
                // The ring the other way round in that form as well, where
                // the two arcs sit at one place: a long-diffusion end whose
                // C(RO) arc lay on the (RC) arc's feature and whose
                // diffusion (2.4 ohm at 0.04 s) held the slower arc lay 4 %
                // above the minimum this reading gives, and after every
                // other start it was not reached. With the arcs apart, at
                // the minima of measured-like spectra, it only added to
                // what the end of a run costs.
                if (atOnePlace)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(m); yo && !diffusionOf(d) && diffusionTimeMeasured(end[yo + 1]))
                            starts.push_back(InARing(*m, *d, yo, end, true));
                // And, after every other start, where that diffusion is
                // slower than the spectrum and B is loose (over 40 % off):
                // the reflective form gives d, on the slow tail, a third of
                // the resistance the data ask of it there. A long-diffusion
                // end under unity weighting, the circuit's own reading with
                // the diffusion on 1.9 ohm at B^2 = 70 s (B 190 % off), lay
                // 2.1 % above a minimum that holds the (RC) arc on 3.5 ohm
                // at 41 s, the C(RO) arc on its feature and the diffusion on
                // the C(RO) arc's; from the reflective form the descent led
                // 7 % above the end, from the own form to the minimum.
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(m); yo && !diffusionOf(d) && !diffusionTimeMeasured(end[yo + 1]) &&
                                                           diffusionBeyondTheLowestFrequency(yo) &&
                                                           RelativeErrorPercent(yo + 1, fit) > kLooseErrorPercent)
                            later.push_back(InARing(*m, *d, yo, end, true));
                // The exchange beside the diffusions nearly at the plain
                // exchange's place, and each arc with the diffusion of the
                // other's group: like the ring's own form, other forms of
                // starts above, which in a small fit take no other start's
                // turn.
                if (beside && !besideFarOff) starts.push_back(*beside);
                // A diffusion whose Yo the data hardly determine may have
                // settled inside its arc's feature, where that arc's
                // capacitor shunts it. With the arcs exchanged, its arc
                // takes the faster feature and the diffusion, no longer
                // shunted there, stands on its own beside the other arc's:
                // an R(RC)(C(RO)) end under modulus weighting, its
                // diffusion on 6 ohm at 0.05 s (Yo 56 % off) inside the
                // C(RO) arc's 28 ohm at 0.07 s, lay 4 % above a minimum
                // that exchanges the arcs and holds the diffusion on 4 ohm
                // at 0.19 s. From the exchange alone the descent settled
                // 5 % above the end; with the diffusion's time half a
                // decade longer or more, it leads to the minimum. Its time
                // a decade longer, B/Yo kept; another form, last. And with
                // Yo kept, the diffusion's slope where it shows: an end
                // under unity weighting with the diffusion on 24 ohm at
                // 0.11 s beside the C(RO) arc's 20 ohm at 0.06 s lay 2.4 %
                // above a minimum that exchanges the arcs, the (RC) arc on
                // 38 ohm at 0.15 s and the diffusion on 5 ohm at 0.6 s.
                // With B/Yo kept the descent settled at the end's height;
                // the exchange alone, and the diffusion sharing the faster
                // arc's place, settled beside it, each a local minimum of
                // its own. With Yo kept it led to the minimum.
                // Where B alone is that loose, with Yo kept: a
                // geometric-capacitance end under unity weighting with the
                // diffusion at B^2 = 410 s (B 231 % off, Yo 2 %) lay 4.2 %
                // above a minimum that exchanges the arcs and holds it at
                // 4e4 s; the exchange alone settled 1.3 % above the end,
                // with B a decade longer and Yo kept it leads there.
                for (const CodeArc* arc : {&x, &y}) {
                    const int yo = diffusionOf(arc);
                    if (!yo || par.Fixed[yo] || par.Fixed[yo + 1]) continue;
                    const bool yoLoose = RelativeErrorPercent(yo, fit) > kLooseErrorPercent;
                    if (!yoLoose && !(RelativeErrorPercent(yo + 1, fit) > kLooseErrorPercent)) continue;
                    for (const bool yoKept : {false, true}) {
                        if (!yoKept && !yoLoose) continue;
                        ContinuationStart r = Exchanged(x, y, end);
                        if (yoKept)
                            r.ln[yo + 1] = ClampedLog(std::exp(end[yo + 1] + 0.5 * kLn10));
                        else
                            MoveDiffusionTime(yo, 1.0, r.ln);
                        r.what += ", the time of parameter " + std::to_string(yo + 1) + " a decade longer" +
                                  (yoKept ? ", parameter " + std::to_string(yo) + " kept" : std::string());
                        r.anotherForm = true;
                        later.push_back(r);
                    }
                }
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (const int yo = diffusionOf(d)) starts.push_back(ArcAndDiffusionExchanged(*m, yo, end));
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(d))
                            later.push_back(ArcAsACapacitanceAndDiffusionExchanged(*m, yo, end, omegaMin));
                if (omegaMin > 0.0)
                    for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                        if (const int yo = diffusionOf(m);
                            yo && !diffusionOf(d) && diffusionBeyondTheLowestFrequency(yo))
                            for (bool decadeInside : {false, true})
                                later.push_back(InARingWithAnArcOnTheSlope(*m, *d, yo, end, omegaMin, decadeInside));
                // A diffusion that stands alone for a feature the minimum
                // splits with an arc. Each arc that holds a diffusion
                // sharing its own place with it: a geometric capacitance's
                // C(RO) arc held 1.23 ohm at 2.5e-3 s beside a slow
                // diffusion of 0.12 ohm, where the minimum's holds 0.89 ohm
                // at 1.6e-3 s and its diffusion 0.37 ohm at 2e-3 s (5 %
                // lower). And the arc without one sharing the diffusion's
                // place: a geometric capacitance's diffusion alone on the
                // slow tail (71 ohm, B^2/3 at 100 s), where the minimum
                // holds the (RC) arc there (80 ohm at 170 s) and the
                // diffusion on a quicker part of it (12 % lower). Both are
                // other forms: they take no other start's turn.
                for (const CodeArc* arc : {&x, &y}) {
                    const int yo = diffusionOf(arc);
                    if (!yo || par.Fixed[yo] || par.Fixed[yo + 1]) continue;
                    if (std::find(sharingOwnPlace.begin(), sharingOwnPlace.end(), arc) != sharingOwnPlace.end())
                        continue;
                    sharingOwnPlace.push_back(arc);
                    ContinuationStart r{"the arc of parameter " + std::to_string(arc->capacitive) +
                                            " sharing its own place with the diffusion of parameter " +
                                            std::to_string(yo),
                                        end};
                    ShareWithDiffusion(*arc, yo, end[arc->resistor], LnTimeConstant(*arc, end), r.ln);
                    r.anotherForm = true;
                    later.push_back(r);
                    // Or the diffusion may hold that feature alone: a
                    // long-diffusion end whose C(RO) arc held 55 ohm at
                    // 1.6e-5 s, its diffusion 0.2 ohm at the slow end of the
                    // spectrum, lay 2.2 % above a minimum that holds the
                    // feature with the diffusion, the resistor on 6 mohm;
                    // from the halves the descent did not leave the
                    // resistor.
                    later.push_back(FeatureToItsDiffusion(*arc, yo, end));
                    // Where the data hardly determine the diffusion (Yo over
                    // 40 % off), the minimum can hold it a part of the arc,
                    // its time quicker than the arc's time constant: an
                    // R(RC)(C(RO)) end under modulus weighting with the C(RO)
                    // arc on 15.7 ohm at 9.1e-4 s beside a diffusion of
                    // 0.11 ohm (Yo 180 % off) lay 7.5 % above a minimum that
                    // holds the arc's resistance in the diffusion, 15.7 ohm
                    // at B^2 = 8.6e-5 s, and the resistor at nothing. With
                    // the diffusion at the arc's time constant the descent
                    // led back; a decade quicker, there. Among the later
                    // starts the share of the run ended the starts before
                    // it: it comes here, in the turn of the start before.
                    if (RelativeErrorPercent(yo, fit) > kLooseErrorPercent) {
                        ContinuationStart q = later.back();
                        MoveDiffusionTime(yo, -1.0, q.ln);
                        q.what += ", the diffusion a decade quicker";
                        starts.push_back(q);
                    }
                    // Such an arc above the highest frequency, beside a
                    // diffusion whose time is measured: the diffusion had
                    // taken the arc's feature as an arc of its own. The arc
                    // there (B/Yo at B^2/3) and the diffusion a slope, its
                    // time a decade beyond the lowest frequency's, Yo kept:
                    // a long-diffusion end with the C(RO) arc at 1e-6 s and
                    // the diffusion on 1.2 ohm at 0.3 s lay 29 % above a
                    // minimum that holds that arc at 0.05 s and a Warburg
                    // slope behind it.
                    if (omegaMax > 0.0 && omegaMin > 0.0 && LnTimeConstant(*arc, end) < -std::log(omegaMax) &&
                        diffusionTimeMeasured(end[yo + 1])) {
                        ContinuationStart s{"the arc of parameter " + std::to_string(arc->capacitive) +
                                                " in the place of the diffusion of parameter " + std::to_string(yo) +
                                                ", that diffusion's time a decade beyond the lowest frequency",
                                            end};
                        if (arc->exponent) s.ln[arc->exponent] = std::log(kPlainExponent);
                        PlaceArc(*arc, end[yo + 1] - end[yo], 2.0 * end[yo + 1] - std::log(3.0), s.ln);
                        s.ln[yo + 1] = LnBADecadeBeyond(omegaMin);
                        s.anotherForm = true;
                        later.push_back(s);
                    }
                }
                for (const auto& [m, d] : {std::pair(&x, &y), std::pair(&y, &x)})
                    if (const int yo = diffusionOf(d); yo && !diffusionOf(m) && !par.Fixed[yo]) {
                        ContinuationStart r{"the arc of parameter " + std::to_string(m->capacitive) +
                                                " sharing the place of the diffusion of parameter " + std::to_string(yo),
                                            end};
                        PlainExponents(*m, *m, r.ln);
                        ShareWithDiffusion(*m, yo, end[yo + 1] - end[yo], 2.0 * end[yo + 1] - std::log(3.0), r.ln);
                        r.anotherForm = true;
                        later.push_back(r);
                    }
                // Where the arc that took the large feature is the less
                // spread of the two, the small fast feature may have no arc
                // of its own; the resistance it adds below its frequency
                // shifts the end's at every frequency above, and the misfit
                // then sums highest at the highest frequencies, not at the
                // missing arc: the larger arc a decade slower than that,
                // the other at its place.
                const CodeArc& larger = end[x.resistor] > end[y.resistor] ? x : y;
                const CodeArc& other = &larger == &x ? y : x;
                if (misfit && missed.atTop && ExponentOf(other, end) < ExponentOf(larger, end)) {
                    ContinuationStart slower = atTheMissedFeature(larger, other, lnTauMissed + kLn10);
                    slower.what += ", a decade slower";
                    starts.push_back(slower);
                } else if (!alike && (misfit || ExponentOf(spread, end) < kNearAHalf)) {
                    // Elsewhere the spread arc may stand in for two
                    // features, and the less spread one sit where neither
                    // is: the exchanged arcs with the less spread one a
                    // decade beyond the spread one's place, on the way the
                    // exchange moved it, can take the feature it left out.
                    // Among the exchanged arcs moved off below, that start
                    // comes beyond a small fit's share. Spread near a half,
                    // the arc can stand in for both so closely that the
                    // residuals' signs do not tell: an R(CR)(QR) end under
                    // modulus weighting, the (CR) arc on the large feature
                    // (79 ohm at 2.4e-5 s) and the (QR) arc spread to 0.52
                    // at 2.8e-4 s, lay 65 % above the minimum, which holds
                    // the (QR) arc on the large feature and the (CR) arc on
                    // 13 ohm at 1.9e-3 s; the exchange alone led 4 times
                    // above the end, this start leads to the minimum. There
                    // it is another form, last.
                    const double beyond = LnTimeConstant(spread, end) < LnTimeConstant(plainer, end) ? -1.0 : 1.0;
                    ContinuationStart c = ExchangedAndMoved(x, y, plainer, beyond, end);
                    if (misfit) {
                        starts.push_back(c);
                    } else {
                        c.anotherForm = true;
                        later.push_back(c);
                    }
                }
            }
            // An arc that holds less than the other, away from it, with a
            // resistance the data hardly determine, may sit on the noise
            // while the other arc, spread a little more, stands in for its
            // feature as well: that arc a decade either side of the other,
            // with a tenth of the two arcs' resistance. An R(CR)(QR) end
            // with the (CR) arc on 1.2 ohm at 0.6 s (its resistance 200 %
            // off) beside the (QR) arc on 694 ohm at 2e-5 s lay 3.5 % above
            // the minimum, which holds the (CR) arc on 16 ohm a decade
            // slower than the other; no start above moves an arc so far.
            // After every other start, and taking none's turn: among the
            // first starts, a geometric-capacitance end whose (RC) arc held
            // 0.35 ohm lost the diffusion's shorter time that had led on
            // 2.3 % lower. Not where an element left the spectrum: every
            // start is tried there, and from a corner this one took the
            // turn of those that led to a lower one.
            if (degenerate.empty() && ArcFree(par, x) && ArcFree(par, y) && !atOnePlace)
                for (const auto& [m, o] : {std::pair(&x, &y), std::pair(&y, &x)}) {
                    const double errorPercent = RelativeErrorPercent(m->resistor, fit);
                    if (!(end[m->resistor] < end[o->resistor]) || !(errorPercent > kInsideErrorPercent)) continue;
                    const double lnTauO = LnTimeConstant(*o, end);
                    // A decade faster than the lowest frequency: the slow
                    // tail, where an arc can still shape the spectrum (read
                    // only where the spectrum has a lowest frequency).
                    const double lnTauSlow = -std::log(omegaMin) - kLn10;
                    // The arc's capacitance off as well tells that its time
                    // constant is as loose: an R(CR)(CR) end under unity
                    // weighting with the smaller arc on 4.6 ohm at 0.1 s
                    // (39.5 % off, its capacitor 112 %) beside 413 ohm at
                    // 1.1e-5 s lay 2.7 times above the minimum, which holds
                    // it on 18 ohm at 1.5e-4 s; no start was given, and a
                    // decade slower than the other arc leads there.
                    const bool loose = errorPercent > kLooseErrorPercent ||
                                       RelativeErrorPercent(m->capacitive, fit) > kLooseErrorPercent;
                    if (loose) {
                        for (double decades : {1.0, -1.0})
                            if (!(decades < 0.0 && Exchangeable(par, x, y) && looseAndSlower(*m, *o)))
                                later.push_back(beyondTheOther(*m, *o, decades));
                        // Or a decade further from the other arc than it
                        // lies, its resistance kept: an R(CR)(QR) end under
                        // modulus weighting with the (CR) arc on 39 ohm at
                        // 4.3e-4 s (81 % off) a decade slower than the (QR)
                        // arc's 2604 ohm lay 3.7 % above the minimum, which
                        // holds it on 24 ohm at 0.039 s. With a tenth of the
                        // resistance the descent led back; with its own, a
                        // decade or more further, there.
                        // And a decade nearer, where it lies more than three
                        // decades from the other: an R(CR)(QR) end under
                        // modulus weighting with the (CR) arc on 20 ohm at
                        // 0.3 s beside the (QR) arc's 2390 ohm at 4e-5 s lay
                        // 2.2 % above the minimum, which holds it on 21 ohm
                        // at 0.016 s; from half a decade to a decade and a
                        // half nearer the descent leads there, from the
                        // moves beside the other arc or a decade further it
                        // went 0.9 % to 3.7 % above the end.
                        const double lnTauM = LnTimeConstant(*m, end);
                        const double further = lnTauM > lnTauO ? kLn10 : -kLn10;
                        for (double move : {further, -further}) {
                            if (move != further && !(std::fabs(lnTauM - lnTauO) > 3.0 * kLn10)) continue;
                            ContinuationStart c{"the arc of parameter " + std::to_string(m->capacitive) + " a decade " +
                                                    (move > 0.0 ? "slower" : "faster") +
                                                    " than its own place, its resistance kept",
                                                end};
                            PlaceArc(*m, end[m->resistor], lnTauM + move, c.ln);
                            c.anotherForm = true;
                            later.push_back(c);
                        }
                    }
                    // Under unity weighting a small arc beside a diffusion's
                    // hundreds of ohms can serve the noise of the slow tail
                    // better than its own feature at the top, which the
                    // series resistor then holds: an R(RC)(C(RO)) end, the
                    // circuit's own reading with the (RC) arc on 1 ohm at
                    // 4.5e-5 s (40 % off), lay 11 % above the minimum, which
                    // holds that arc on 2.4 ohm at 10 s. A decade faster
                    // than the lowest frequency with its own resistance
                    // (from 1 to 5 ohm, at 0.2 to 10 s) leads there; a
                    // decade beside the other arc does not. Once per arc,
                    // beside however many others it is the smaller of.
                    if (errorPercent > kLooseErrorPercent && omegaMin > 0.0) {
                        ContinuationStart c{"the arc of parameter " + std::to_string(m->capacitive) +
                                                " a decade faster than the lowest frequency",
                                            end};
                        if (LnTimeConstant(*m, end) < lnTauSlow - kLn10 &&
                            std::none_of(later.begin(), later.end(),
                                         [&](const ContinuationStart& l) { return l.what == c.what; })) {
                            PlaceArc(*m, end[m->resistor], lnTauSlow, c.ln);
                            c.anotherForm = true;
                            later.push_back(c);
                            // Where the other arc's diffusion holds a time
                            // the data hardly determine, the slow tail can
                            // be the two's to share: a long-diffusion end
                            // under unity weighting with the (RC) arc on
                            // 1.2 ohm at 3e-4 s (42 % off) and the
                            // diffusion at B^2 = 513 s (B 157 % off) lay
                            // 4.9 % above a minimum that holds the arc on
                            // 3.1 ohm at 2.2 s and the diffusion at 86 s.
                            // With the diffusion's time kept, B ran off to
                            // no end; a decade or half a decade quicker, it
                            // leads there.
                            const int yo = OpenDiffusionOf(*o, groups, par);
                            if (yo && RelativeErrorPercent(yo + 1, fit) > kLooseErrorPercent) {
                                ContinuationStart q = c;
                                MoveDiffusionTime(yo, -1.0, q.ln);
                                q.what += ", the diffusion of parameter " + std::to_string(yo) + " a decade quicker";
                                later.push_back(q);
                            }
                        }
                    }
                    // Or inside the other arc, at its place, where that arc
                    // keeps its spread: an R(CR)(QR) end under modulus
                    // weighting with the (CR) arc on 10 ohm at 2.9e-3 s
                    // (on the slow side of the (QR) arc, 1179 ohm spread to
                    // 0.73 at 2.3e-5 s) lay 3.5 % above the minimum, which
                    // holds the (CR) arc on 128 ohm at 2e-5 s beside the
                    // (QR) arc spread to 0.69. With the plain exponent the
                    // descent went back to the end; with its own, from a
                    // thirtieth to three tenths of the two arcs' resistance
                    // at that place or half a decade faster, it leads there.
                    // An R(CR)(QR) end under unity weighting whose (CR) arc
                    // held 23 ohm at 4e-3 s, 36 % off, beside 1357 ohm at
                    // 2.3e-4 s lay 2.1 % above the minimum, which holds 626
                    // ohm in the (CR) arc at 2e-4 s: from there too.
                    if (o->exponent) {
                        later.push_back(SharedApart("the arc of parameter " + std::to_string(m->capacitive) +
                                                        " at the place of the arc of parameter " +
                                                        std::to_string(o->capacitive) + ", which keeps its exponent",
                                                    *m, lnTauO, *o, lnTauO, end, true));
                        later.back().anotherForm = true;
                    }
                    // Or exchanged, and the arc that takes m's small
                    // resistance two decades slower than m's place: an
                    // R(RC)(C(RO)) end under unity weighting with the (RC)
                    // arc on 68 ohm at 3.8e-4 s and the C(RO) arc on 2 ohm
                    // (39 % off) at 1.5e-3 s lay 3.3 % above the minimum,
                    // which holds the C(RO) arc on the large feature and the
                    // (RC) arc on 0.7 ohm at 0.11 s. The exchange alone, or
                    // with a decade, led 0.2 % above the end; with two
                    // decades (anywhere from 0.03 to 0.3 s) it leads there.
                    // Where the residuals miss a feature it is among the
                    // exchanged arcs moved off below already.
                    if (!misfit && Exchangeable(par, x, y)) {
                        later.push_back(ExchangedAndMoved(x, y, *o, 2.0, end));
                        later.back().anotherForm = true;
                        // Where m's resistance is loose and the slow tail
                        // lies further still, that arc a decade faster than
                        // the lowest frequency too: an R(RC)(C(RO)) end
                        // under modulus weighting with the C(RO) arc on
                        // 0.39 ohm (82 % off) at 3.8e-4 s beside the (RC)
                        // arc's 25 ohm at 5e-5 s lay 3.8 % above a minimum
                        // that holds the C(RO) arc on the large feature and
                        // the (RC) arc on 0.31 ohm at 5.5 s. Two decades
                        // slower led back; from 0.16 s to 16 s, there.
                        if (errorPercent > kLooseErrorPercent && omegaMin > 0.0 &&
                            lnTauSlow > LnTimeConstant(*m, end) + 3.0 * kLn10) {
                            ContinuationStart c = Exchanged(x, y, end);
                            PlaceArc(*o, c.ln[o->resistor], lnTauSlow, c.ln);
                            c.what += ", the arc of parameter " + std::to_string(o->capacitive) +
                                      " a decade faster than the lowest frequency";
                            c.anotherForm = true;
                            later.push_back(c);
                        }
                    }
                }
            // Two constant-phase arcs of one kind one to three decades apart:
            // the minimum can share their resistance otherwise than the end,
            // the slower arc spread over part of the faster one's feature,
            // holding more and nearer to it, the faster one small and
            // plainer. An LR(QR)(QR) end with 1.5 ohm at 6e-4 s (0.86) and
            // 0.43 ohm at 0.017 s (0.74) lay 9 % above the minimum, which
            // holds 0.84 ohm in a plain arc at 5.6e-4 s and 1.16 ohm spread
            // to 0.53 at 2.1e-3 s; its residuals kept random signs. Where
            // the faster arc is the more spread, the same the other way
            // round as well: an end with 22 mohm at 3e-4 s (0.64) and
            // 33 mohm at 0.01 s (0.83) lay 4.9 % above the minimum, whose
            // faster arc, spread to 0.49, holds 39 mohm at 1.1e-3 s. Among
            // the last starts.
            if (x.exponent && y.exponent && x.letters == y.letters && x.parent == y.parent && ArcFree(par, x) &&
                ArcFree(par, y) && !atOnePlace &&
                std::fabs(LnTimeConstant(x, end) - LnTimeConstant(y, end)) < kSharingDistance) {
                const bool xSlower = LnTimeConstant(x, end) > LnTimeConstant(y, end);
                const CodeArc& slower = xSlower ? x : y;
                const CodeArc& faster = xSlower ? y : x;
                later.push_back(TakesMore(slower, faster, end));
                if (ExponentOf(faster, end) < ExponentOf(slower, end)) later.push_back(TakesMore(faster, slower, end));
                // Where one arc is spread nearly to one half and the other
                // much less, that arc again at the plain exponent at its own
                // place: an R(QR)(QR) end under modulus weighting with
                // 853 ohm at 6.8e-4 s (0.77) beside 224 ohm at 9.2e-3 s
                // spread to 0.52, its residuals' signs random, lay 23 % above
                // the minimum, which holds the slower arc on 88 ohm at 0.05 s
                // (0.93). The resistance shared anew led back; that arc at
                // 0.8, from its own place to a decade slower, leads there.
                // Another form. Where the series resistor is gone as well,
                // the spread arc had stood in for it too, and it comes back
                // beside that arc: an R(QR)(QR) end under modulus weighting
                // with the resistor at 1e-32 ohm and 84 ohm spread to 0.56
                // at 4.5e-4 s lay 2 % above the minimum, which holds 0.86
                // ohm in series and 45 ohm spread to 0.78. The resistor
                // back alone, or the arc plain alone, led back to the end.
                if (ExponentOf(spread, end) < kNearlyHalf &&
                    ExponentOf(plainer, end) - ExponentOf(spread, end) > kMuchLessSpread) {
                    ContinuationStart c{"the arc of parameter " + std::to_string(spread.capacitive) +
                                            " at the plain exponent",
                                        end};
                    c.ln[spread.exponent] = std::log(kPlainExponent);
                    PlaceArc(spread, end[spread.resistor], LnTimeConstant(spread, end), c.ln);
                    c.anotherForm = true;
                    later.push_back(c);
                    if (seriesGone) later.push_back(seriesBack(c));
                }
                // Where the faster arc is the smaller and the plainer, the
                // minimum can hold it inside the spread one, on its slow
                // side: an R(QR)(QR) end with 31 ohm at 1.6e-4 s (0.88)
                // beside 532 ohm at 1.9e-3 s (0.72), the circuit's own
                // reading, lay 2.2 % above the minimum, which holds 46 ohm
                // in a plain arc at 3.9e-3 s beside 520 ohm spread to 0.68.
                // No start above moves the small arc across the large one;
                // half a decade beyond it with its own exponent leads there
                // (a decade beyond, or at the plain 0.8, leads back).
                // Or the other way round, the small arc at the plain
                // exponent and the spread one keeping its own: an
                // LR(QR)(QR) end under unity weighting with 0.32 ohm at
                // 4.6e-4 s (0.70) beside 1.6 ohm at 5.8e-3 s (0.69) lay
                // 2.3 % above the minimum, which holds 0.2 ohm in a plain
                // arc at 0.011 s beside 1.76 ohm spread to 0.61; the form
                // above led back. Another form.
                if (end[faster.resistor] < end[slower.resistor] && ExponentOf(faster, end) > ExponentOf(slower, end)) {
                    later.push_back(InsideOnItsSlowSide(faster, slower, end));
                    later.push_back(InsideOnItsSlowSide(faster, slower, end, true));
                    later.back().anotherForm = true;
                }
                // Or the series resistor's resistance in the faster arc
                // above the highest frequency, as below for arcs at one
                // place: an LR(QR)(QR) end with 2.9 ohm in series, 5.1 ohm
                // spread to 0.67 at 0.09 s and 2.6 ohm spread to 0.76 at
                // 2.3e-3 s, its residuals' signs random, lay 9.9 % above
                // the minimum, which holds 2.9 ohm in a plain arc at 1e-6 s
                // (the highest frequency's time constant is 1.6e-6 s), the
                // resistor at nothing, and 8 ohm spread to 0.51 at 0.03 s.
                // Where the faster arc's resistance is loose (49 % off
                // there); another form, last.
                if (seriesFree && !seriesGone && degenerate.empty() && omegaMax > 0.0 &&
                    RelativeErrorPercent(faster.resistor, fit) > kLooseErrorPercent) {
                    later.push_back(AboveTheHighestFrequencyWithTheSeries(faster, slower, series, omegaMax, end));
                    later.back().anotherForm = true;
                }
            }
            if (!ArcFree(par, x) || !ArcFree(par, y) || !atOnePlace) continue;
            if (alike) {
                // Where the arc that holds less is loose (its resistance
                // over 40 % off), it may sit on the noise beside the other's
                // feature: its own moves first. An R(RC)(C(RO)) end under
                // modulus weighting with the (RC) arc on 0.7 ohm (590 % off)
                // at 3e-4 s beside the C(RO) arc's 32 ohm at 6e-4 s lay 2.7
                // times above the minimum, which holds the (RC) arc on
                // 2.2 ohm at 0.05 s; that arc moved a decade or two slower
                // leads there, but in turns taken by both arcs' moves the
                // share of that small fit ended the starts before them.
                const CodeArc& smaller = end[x.resistor] < end[y.resistor] ? x : y;
                const CodeArc& larger = &smaller == &x ? y : x;
                if (RelativeErrorPercent(smaller.resistor, fit) > kLooseErrorPercent) {
                    for (double decades : {-2.0, -1.0, 1.0, 2.0}) {
                        starts.push_back(
                            seriesBack(MovedApart(smaller, larger, decades, LnTimeConstant(larger, end), end)));
                        // The small arc slower, with a loose diffusion's time
                        // shorter: a geometric-capacitance end under unity
                        // weighting with the (RC) arc on 58 ohm at 6e-4 s and
                        // the C(RO) arc on 23 ohm (500 % off) at 4e-4 s
                        // sharing one feature, B at 23 (260 % off), lay 5.5 %
                        // above the minimum, which holds the feature in the
                        // (RC) arc, the C(RO) arc on 3 ohm at 0.045 s and B
                        // at 9. The moves a decade or two slower led back
                        // with B kept, and with B a decade shorter to the
                        // minimum.
                        if (decades > 0.0) WithEachLooseTimeShorter(starts.back(), groups, par, fit, starts);
                        // Two arcs at one place moved apart differ mostly in
                        // which of them keeps the feature: the larger's move,
                        // the smaller taking the feature at its own place, is
                        // another form of the smaller's move the same way,
                        // and the larger's moves take no turns of their own.
                        // A geometric-capacitance end under unity weighting
                        // with the (RC) arc on 66 ohm at 0.013 s and the
                        // C(RO) arc on 17 ohm (71 % off) at 7.9e-3 s sharing
                        // one feature lay 3.6 % above the minimum, which
                        // holds the feature in the C(RO) arc and the (RC) arc
                        // on 3.6 ohm at 6 s; the (RC) arc's move two decades
                        // slower leads there. Another, with the (RC) arc on
                        // 46 ohm at 0.012 s and the C(RO) arc on 4.8 ohm
                        // (260 % off) at 0.015 s, lay 20 % above the minimum,
                        // which holds the feature in the C(RO) arc and the
                        // (RC) arc on 3.9 ohm above the highest frequency;
                        // the (RC) arc's move two decades faster leads there.
                        // In their own turns, after the smaller's moves, the
                        // share of those small fits had ended the starts
                        // before them.
                        starts.push_back(
                            seriesBack(MovedApart(larger, smaller, decades, LnTimeConstant(smaller, end), end)));
                        starts.back().anotherForm = true;
                        // And where the slow tail lies more than three
                        // decades slower, the smaller there as well, with
                        // the move a decade slower: a long-diffusion end
                        // under modulus weighting with the (RC) arc on
                        // 24 ohm (540 % off) and the C(RO) arc on 42 ohm at
                        // 5e-5 s lay 3.3 % above the minimum, which holds the
                        // feature in the C(RO) arc and the (RC) arc on
                        // 0.8 ohm at 0.29 s. The moves a decade and two
                        // slower led no lower, and the share of the run
                        // ended the starts before the second.
                        if (decades == 1.0 && omegaMin > 0.0) {
                            const double lnTauSlow = -std::log(omegaMin) - kLn10;
                            if (lnTauSlow > LnTimeConstant(smaller, end) + 3.0 * kLn10) {
                                starts.push_back(seriesBack(SharedApart(
                                    "the arc of parameter " + std::to_string(smaller.capacitive) + " on the slow tail",
                                    smaller, lnTauSlow, larger, LnTimeConstant(larger, end), end)));
                                starts.back().anotherForm = true;
                            }
                        }
                    }
                } else {
                    for (double decades : {-2.0, -1.0, 1.0, 2.0}) {
                        starts.push_back(seriesBack(MovedApart(x, y, decades, LnTimeConstant(y, end), end)));
                        starts.push_back(seriesBack(MovedApart(y, x, decades, LnTimeConstant(x, end), end)));
                    }
                }
            } else {
                // The less spread arc keeps its shape wherever it goes, and
                // the spread one had widened over the feature it left: its
                // moves come first. Where the spread one fell below one half,
                // the arc that stays takes the place of the one that held
                // more, the large feature: a capacitor's arc that held it
                // moved two decades faster, with an arc spread to 0.42 left
                // at its own place half a decade off, led to another basin,
                // and with that arc in its place to the minimum. Between
                // arcs spread nearly alike (0.63 and 0.69) the arc that
                // stays is better left where it is. Where the spread one
                // moves, the less spread one stays with its own exponent: at
                // an R(QR)(QR) end of two arcs 0.3 decade apart (0.77 and
                // 0.65), 2.8 % above the minimum, the minimum holds the
                // first at 0.71 with nearly all the resistance and a small
                // plain arc a decade slower; from the staying arc at the
                // plain exponent the descent went back to the end. The
                // spread arc stays at the plain exponent: spread to a half
                // over a capacitor's arc's feature, it went back with its
                // own.
                const bool farSpread = ExponentOf(spread, end) < kSpreadExponent;
                const double lnTauHeld = LnTimeConstant(end[x.resistor] > end[y.resistor] ? x : y, end);
                // Where the end misses most at the top of the spectrum, the
                // arc placed there and a decade slower than there come
                // before these: the less spread arc's moves go to the slow
                // side first. An R(CR)(QR) end under modulus weighting, the
                // (CR) arc on 54 ohm at 7e-5 s beside the (QR) arc spread to
                // 0.45 over it, lay 4.5 times above the minimum, which holds
                // the (CR) arc on 10 ohm at 0.025 s; the moves a decade or
                // two slower lead there, and the share of that small fit
                // ended the starts at the first move, two decades faster.
                // Only where the spread arc fell below one half: beside one
                // spread to 0.77, an R(CR)(QR) end under modulus weighting
                // with the (CR) arc on 519 ohm at 3.2e-3 s beside the (QR)
                // arc's 856 ohm at 2.2e-3 s lay 22 times above the minimum,
                // which holds the (CR) arc on 18 ohm at 4e-5 s; its move two
                // decades faster leads there, and the share of that small
                // fit ended the starts after its first move slower.
                const bool slowSideFirst = misfit && missed.atTop && farSpread;
                // Where the less spread arc held more, the minimum can hold
                // the large feature with the spread one and the less spread
                // one small and faster: the less spread arc's move a decade
                // faster again with the spread one at the place it left. An
                // R(CR)(QR) end under modulus weighting, a small fit, with
                // the (CR) arc on 477 ohm at 5e-3 s beside the (QR) arc's
                // 272 ohm at 1.1e-3 s (0.85), lay 68 % above the minimum,
                // which holds the (CR) arc on 63 ohm at 4e-4 s and the (QR)
                // arc on 692 ohm at 3.9e-3 s. With the spread arc left at its
                // own place the moves led to another end 3 times above the
                // minimum; with it at the place the (CR) arc left, that arc
                // one or two decades faster leads there.
                const bool plainerHeldMore = !farSpread && end[plainer.resistor] > end[spread.resistor];
                for (const auto& [m, o] : {std::pair(&plainer, &spread), std::pair(&spread, &plainer)})
                    for (double decades : m == &plainer && slowSideFirst ? std::array{1.0, 2.0, -1.0, -2.0}
                                                                          : std::array{-2.0, -1.0, 1.0, 2.0}) {
                        starts.push_back(seriesBack(MovedApart(*m, *o, decades,
                                                               farSpread ? lnTauHeld : LnTimeConstant(*o, end), end,
                                                               o == &plainer)));
                        if (m == &plainer && plainerHeldMore && decades == -1.0) {
                            ContinuationStart c = seriesBack(MovedApart(*m, *o, decades, lnTauHeld, end));
                            c.what += ", the arc of parameter " + std::to_string(o->capacitive) +
                                      " at the place the arc of parameter " + std::to_string(m->capacitive) + " left";
                            c.anotherForm = true;
                            starts.push_back(c);
                        }
                    }
            }
            // Two arcs of one kind at one place may share one feature while
            // the minimum holds the series resistor's resistance in one of
            // them, above the highest frequency, where its onset bends the
            // top of the spectrum, and the other spread over the feature
            // alone. An LR(QR)(QR) end with 0.30 ohm in series, 0.37 ohm at
            // 9e-3 s (0.65) and 0.20 ohm at 0.06 s (0.97) lay 3.4 % above
            // the minimum, which holds the series resistor at nothing,
            // 0.31 ohm in a plain arc at 9e-7 s (the highest frequency's
            // time constant is 1.6e-6 s) and 0.57 ohm spread to 0.67 at
            // 0.02 s; no move of the arcs within the spectrum leads there.
            // The faster arc goes above; after the moves within the
            // spectrum.
            if (x.exponent && y.exponent && x.letters == y.letters && x.parent == y.parent && seriesFree &&
                !seriesGone && degenerate.empty() && omegaMax > 0.0) {
                const bool xFaster = LnTimeConstant(x, end) < LnTimeConstant(y, end);
                starts.push_back(AboveTheHighestFrequencyWithTheSeries(xFaster ? x : y, xFaster ? y : x, series,
                                                                       omegaMax, end));
            }
        }
    }
    // A diffusion much slower than the lowest measured frequency shows only
    // its Warburg slope, set by Yo: its time B is nearly free, and the
    // descent can settle where B bends the lowest points a little. B a
    // decade either way, with the slope kept.
    for (int yo : TimedDiffusions(groups, par)) {
        const int b = yo + 1;
        if (par.Fixed[b]) continue;
        for (double decades : {1.0, -1.0}) {
            ContinuationStart c{"the time of parameter " + std::to_string(b) + " a decade " +
                                    (decades > 0 ? "longer" : "shorter"),
                                end};
            c.ln[b] = ClampedLog(std::exp(end[b] + decades * kLn10));
            starts.push_back(c);
        }
        // Where B and Yo are both loose, the diffusion beyond the lowest
        // frequency may hold a small resistance B/Yo on the slow tail
        // rather than a slope, and B a decade shorter with Yo kept takes
        // nine tenths of it away. An R(RC)(C(RO)) end under unity
        // weighting with the diffusion on 1.1 ohm at B^2 = 130 s (B 290 %
        // off, Yo 49 %) lay 3.7 % above a minimum that holds it on 1.3 ohm
        // at 2 s; B shorter led back to the end, the diffusion's time a
        // decade or two quicker with its resistance kept leads there.
        // Another form, in that start's turn. Where Yo is held, the slope
        // is: with B loose alone, the form cost the long-diffusion fits
        // 0.4 % more evaluations, with Yo loose as well under 0.03 %. A
        // diffusion that holds less than the resistor of its own arc counts
        // as loose in Yo from 30 % off, as a smaller arc beside another
        // does: an R(RC)(C(RO)) end under unity weighting with the
        // diffusion on 0.6 ohm beside its arc's 3.7 ohm, at B^2 = 33 s (B
        // 62 % off, Yo 38 %), lay 3 % above a minimum that holds it at
        // 0.9 s.
        const auto yoLoose = [&] {
            const double errorPercent = RelativeErrorPercent(yo, fit);
            if (errorPercent > kLooseErrorPercent) return true;
            if (!(errorPercent > kInsideErrorPercent)) return false;
            for (const CodeArc& m : arcs)
                if (m.resistor && ArcHolds(m, groups, yo) && end[b] - end[yo] < end[m.resistor]) return true;
            return false;
        };
        if (omegaMin > 0.0 && !par.Fixed[yo] && 2.0 * end[b] >= -std::log(omegaMin) &&
            RelativeErrorPercent(b, fit) > kLooseErrorPercent && yoLoose()) {
            ContinuationStart c{"the diffusion of parameter " + std::to_string(yo) + " a decade quicker", end};
            MoveDiffusionTime(yo, -1.0, c.ln);
            c.anotherForm = true;
            starts.push_back(c);
        }
        // A diffusion whose time lies within the measured frequencies has
        // no such free B, and B ten times longer is its time two decades
        // longer: an R(RC)(C(RO)) end under unity weighting with the
        // diffusion at B^2 = 1.2 s (1 ohm) lay 6 % above the minimum, which
        // holds it at 6.4 s; B ten times longer led 65 % above the end, the
        // diffusion's time a decade longer (its resistance kept or not) to
        // the minimum. Another form, last.
        if (omegaMin > 0.0 && !par.Fixed[yo] && 2.0 * end[b] < -std::log(omegaMin)) {
            ContinuationStart c{"the diffusion of parameter " + std::to_string(yo) + " a decade slower", end};
            MoveDiffusionTime(yo, 1.0, c.ln);
            c.anotherForm = true;
            later.push_back(c);
        }
    }

    // Where the residuals miss a feature, everything may have bent to stand
    // in for it: every element at values that shape the spectrum. It comes
    // before the starts from the run's own start values, where the share of
    // a small fit (a single arc with a diffusion) would not reach it, and
    // after the moves of the arcs, which small fits of two arcs need first;
    // the exchanged arcs moved off follow it, before those starts too.
    if (misfit) {
        ContinuationStart all{"every element at values that shape the spectrum", end};
        for (size_t gi = 0; gi < groups.size(); ++gi)
            for (const Element& e : groups[gi].elements)
                for (int j = e.first; j < e.first + e.count; ++j)
                    if (!par.Fixed[j]) all.ln[j] = ClampedLog(ShapingValue(par.Kind[j], gi == 0, startValues[j]));
        starts.push_back(all);
        // A constant-phase element that stood in for another arc's shape had
        // no clear time constant to exchange: the exchanged arcs a decade or
        // two apart from where the exchange put them.
        for (size_t a = 0; a < arcs.size(); ++a) {
            for (size_t b = a + 1; b < arcs.size(); ++b) {
                const CodeArc &x = arcs[a], &y = arcs[b];
                if (!Exchangeable(par, x, y)) continue;
                for (const CodeArc* m : {&x, &y}) {
                    for (double decades : {-2.0, -1.0, 1.0, 2.0}) {
                        ContinuationStart c = ExchangedAndMoved(x, y, *m, decades, end);
                        // One of them may already be among the starts above.
                        if (std::none_of(starts.begin(), starts.end(),
                                         [&](const ContinuationStart& t) {
                                             return std::equal(t.ln.begin(), t.ln.end(), c.ln.begin());
                                         }))
                            starts.push_back(c);
                    }
                }
            }
        }
    }

    // An arc at the slow edge of an end that is otherwise not suspect: after
    // the starts above, which such an end has as well, the other Auto Setup
    // method's start values, then each such arc above the highest frequency
    // and at the feature the end misses most.
    // With a loose diffusion time, the arc above comes with that time a
    // decade shorter as another form: the arc had shared the slow tail with
    // the diffusion, which then took it on its own. A geometric-capacitance
    // end under unity weighting with the (RC) arc on 27 ohm at 97 s and B at
    // 23 lay 5.5 % above the minimum, which holds that arc on 3.4 ohm above
    // the spectrum and B at 11. From the arc above with B kept the descent
    // led 44 % above the end, with B a decade shorter to the minimum; after
    // every other start, where a like form came (on half the series
    // resistor's resistance), the share of the run had ended the starts
    // before it.
    if (slowOnly) {
        starts.push_back(fromOtherMethod());
        for (const CodeArc* a : slow) {
            starts.push_back(AboveTheHighestFrequency(*a, end[a->resistor], omegaMax, end));
            WithEachLooseTimeShorter(starts.back(), groups, par, fit, starts);
        }
        for (const CodeArc* a : slow)
            for (const CodeArc& o : arcs)
                if (&o != a && ArcFree(par, o)) starts.push_back(atTheMissedFeature(*a, o, lnTauMissed));
    }
    // An arc slower than the lowest frequency whose resistance left the
    // spectrum (the arc a capacitance in series there) may have taken the
    // slow tail from a diffusion whose time then ran on: that arc at the
    // lowest frequency's time constant, with each diffusion time a decade
    // shorter, after every other start. A geometric-capacitance end under
    // unity weighting with the (RC) arc on 17 ohm at 240 s and the diffusion
    // on 30 ohm at B = 9.2 lay 2.7 % above the minimum, which holds that arc
    // on 29 ohm at 36 s and the diffusion on 5 ohm at B = 2.2. The arc moved
    // alone, or the time alone, led back to the end; both at once, from half
    // a decade either side of the lowest frequency, to the minimum. The arc
    // takes a resistance of the data's scale, its own meaning nothing any
    // more, and the time need not be loose: another such end with the arc's
    // resistor on 2e5 ohm and B at 11 (29 % off) lay 5.2 % above a minimum
    // that holds the arc on 27 ohm at 41 s and B at 1.9; on 2e5 ohm, or
    // with B kept, the descent led far above the end or back to it.
    if (omegaMin > 0.0)
        for (const CodeArc* a : slow) {
            if (!(LnTimeConstant(*a, end) > -std::log(omegaMin)) ||
                std::find(degenerate.begin(), degenerate.end(), a->resistor) == degenerate.end())
                continue;
            ContinuationStart c{"the arc of parameter " + std::to_string(a->capacitive) +
                                    " at the lowest frequency on a resistance of the data's scale",
                                end};
            PlaceArc(*a, shapingResistance(*a), -std::log(omegaMin), c.ln);
            WithEachLooseTimeShorter(c, groups, par, fit, later, false);
        }
    // The series resistor above the real part at the highest frequency by
    // more than the noise there: nothing in series with it lowers the real
    // part, so the top of the spectrum lies below what the circuit can give.
    // An arc above the highest frequency (a geometric capacitance, whose
    // onset alone shows) had given its resistance to that resistor and
    // taken another arc's place, and the residuals can keep random signs:
    // each arc in turn half a decade above the highest frequency with half
    // of that resistor's resistance, the resistor keeping the other half,
    // and each unlike arc beside it in the place it left. Not where an
    // element left the spectrum (the series resistor holds every collapsed
    // arc's resistance there, and every start is tried).
    // The same starts where the end leaves that onset out with its resistor
    // just below the top: at the two highest frequencies the data more
    // capacitive than the end by more than the noise. A few points at the
    // top are too few for the runs test; an end with every arc three
    // decades below the top, 10 % short of the data's capacitive part at
    // the highest frequency and 6 % at the next, was 2 % above the minimum.
    bool seriesAboveTheTop = false;
    if (seriesFree && omegaMax > 0.0) {
        const int top = HighestFrequencyRow(sp);
        const double excess = std::exp(end[series]) - sp.ZReal[top];
        const int next = top == 1 ? 2 : sp.PointCount - 1;
        auto capacitiveMiss = [&](int i) {
            return sp.ZImag[i] > 0.0 &&
                   sp.ZImag[i] - sp.ZImagCalc[i] > kTopMiss * std::hypot(sp.ZReal[i], sp.ZImag[i]);
        };
        const bool topMissed = sp.PointCount >= 6 && capacitiveMiss(top) && capacitiveMiss(next);
        seriesAboveTheTop = excess > kSeriesAboveTop * std::hypot(sp.ZReal[top], sp.ZImag[top]) || topMissed;
    }
    const double lnHalfTheSeries = seriesFree ? end[series] - std::log(2.0) : 0.0;
    if (degenerate.empty() && seriesAboveTheTop) {
        for (const CodeArc& a : arcs) {
            if (!ArcFree(par, a)) continue;
            auto above = [&](ContinuationStart c) {
                if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
                PlaceArc(a, lnHalfTheSeries, -std::log(omegaMax) - 0.5 * kLn10, c.ln);
                c.ln[series] = lnHalfTheSeries;
                c.what += (c.what.empty() ? "" : ", ") + std::string("the arc of parameter ") +
                          std::to_string(a.capacitive) + " above the highest frequency with half of parameter " +
                          std::to_string(series);
                starts.push_back(c);
                // A slow diffusion beside the arcs that took each
                // other's places can settle where its time bends the
                // lowest points a little, and keep that time once the
                // arcs are back: its time a decade longer as well (a
                // geometric capacitance whose arc stood in the C(RO)
                // arc's place led 4.6 % above the end with B at 8.8,
                // and with B a decade longer to the minimum, 9 % below).
                for (int yo : TimedDiffusions(groups, par)) {
                    const int b = yo + 1;
                    if (par.Fixed[b]) continue;
                    ContinuationStart longer = c;
                    longer.what += ", the time of parameter " + std::to_string(b) + " a decade longer";
                    longer.ln[b] = ClampedLog(std::exp(end[b] + kLn10));
                    longer.anotherForm = true;
                    later.push_back(longer);
                }
            };
            bool exchanged = false;
            for (const CodeArc& o : arcs) {
                if (&o == &a || !Exchangeable(par, a, o)) continue;
                ContinuationStart c = Exchanged(a, o, end);
                c.what = "the arc of parameter " + std::to_string(o.capacitive) +
                         " in the place of the arc of parameter " + std::to_string(a.capacitive);
                above(c);
                exchanged = true;
            }
            if (!exchanged) above(ContinuationStart{"", end});
        }
    }
    // Where an arc left the spectrum, that arc alone above the highest
    // frequency with half of the series resistor's resistance, and a loose
    // diffusion's time (B over 40 % off) a decade shorter, after every other
    // start: a geometric-capacitance end under unity weighting with the
    // (RC) arc's resistor open and its capacitor (2.7 F) in series on the
    // slow tail, B at 28 (830 % off), lay 4 % above the minimum, which holds
    // that arc above the spectrum on 4.1 of the series resistor's 5.6 ohm
    // and B at 12. From the arc there with B kept the descent went 36 %
    // above the end; with B anywhere from 2.8 to 12, to the minimum. The
    // same where the arc is whole but slower than the spectrum, a
    // capacitance in series there: another such end with the (RC) arc on
    // 3.2 ohm at 32 s (the lowest frequency's time constant is 16 s) and B
    // at 22 (290 % off) lay 3.9 % above a minimum that holds that arc above
    // the spectrum and B at 9.8; the exchanged arcs' starts with the arc
    // above led 19 % above the end.
    if (seriesAboveTheTop && omegaMin > 0.0) {
        for (const CodeArc& a : arcs) {
            const bool slowerThanTheSpectrum = LnTimeConstant(a, end) > -std::log(omegaMin);
            if (!ArcFree(par, a) || !(collapsed(a) || slowerThanTheSpectrum)) continue;
            ContinuationStart c = AboveTheHighestFrequency(a, lnHalfTheSeries, omegaMax, end);
            c.ln[series] = lnHalfTheSeries;
            c.what += " with half of parameter " + std::to_string(series);
            WithEachLooseTimeShorter(c, groups, par, fit, later);
        }
    }
    // A geometric capacitance beside a diffusion slower than the spectrum:
    // its resistance in the series resistor and the slow tail read another
    // way (GeometricArcToTheSeriesResistor), after every other start. Also
    // where the series resistor is degenerate: the arc above the highest
    // frequency may have taken its resistance.
    if (seriesFree && omegaMin > 0.0 && omegaMax > 0.0) {
        for (const CodeArc& g : arcs) {
            if (!ArcFree(par, g) || LnTimeConstant(g, end) > -std::log(omegaMax)) continue;
            const int yoG = OpenDiffusionOf(g, groups, par);
            for (const CodeArc& m : arcs) {
                const double lnTauM = LnTimeConstant(m, end);
                if (&m == &g || !ArcFree(par, m) || TimeBeyondTheSpectrum(lnTauM, omegaMin, omegaMax, 0.0)) continue;
                const int yo = yoG ? yoG : OpenDiffusionOf(m, groups, par);
                if (!yo || !diffusionBeyondTheLowestFrequency(yo)) continue;
                // The time a decade shorter, the arc a capacitance in the
                // slope's place, then the time two decades shorter: a
                // geometric-capacitance end under unity weighting with the
                // diffusion at B^2 = 145 s lay 2.6 % above the minimum,
                // which holds it at 2.2 s with the (RC) arc on 25 ohm at
                // 41 s and the geometric arc's 3.3 ohm in series; from one
                // decade shorter the descent went 3 % above the end.
                for (int decadesShorter : {1, 0, 2})
                    later.push_back(
                        GeometricArcToTheSeriesResistor(g, m, yoG != 0, yo, series, end, omegaMin, decadesShorter));
            }
        }
    }
    // An arc spread below one half over its own feature and a neighbour's,
    // with no other kind of arc beside it to exchange places with (those
    // moves are above): the arc with the plain exponent and its resistance a
    // decade either side of its time constant, the neighbour's place left to
    // the rest. Also at an end not otherwise suspect: an R(QR)(QR) end whose
    // slower arc had spread to 0.34 over a small feature at 0.01 s lay 11 %
    // above the minimum, which holds that feature with a capacitor's arc,
    // and its residuals kept random signs.
    std::vector<const CodeArc*> spread;
    for (const CodeArc& a : arcs)
        if (ArcFree(par, a) && ExponentOf(a, end) < kSpreadExponent) spread.push_back(&a);
    auto spreadArcStarts = [&] {
        for (const CodeArc* spreadArc : spread) {
            const CodeArc& a = *spreadArc;
            if (std::any_of(arcs.begin(), arcs.end(), [&](const CodeArc& o) { return Exchangeable(par, a, o); }))
                continue;
            // Its resistance kept, unless it left the spectrum: an
            // LR(QR)(QR) end under unity weighting with the slower arc
            // spread to 0.11 over 4e6 ohm (a constant-phase element in
            // series, its resistor open) lay 11 % above the minimum, which
            // holds that arc on 0.01 ohm at 4.5 s. On 4e6 ohm the moves led
            // 1.6 times above the end or far out; on the data's scale, from a
            // decade faster than the lowest frequency, to the minimum.
            const bool resistanceLeft =
                std::find(degenerate.begin(), degenerate.end(), a.resistor) != degenerate.end();
            const double lnR = resistanceLeft ? shapingResistance(a) : end[a.resistor];
            for (double decades : {-1.0, 1.0}) {
                ContinuationStart c{"the arc of parameter " + std::to_string(a.capacitive) +
                                        " with the plain exponent a decade " + (decades > 0 ? "slower" : "faster"),
                                    end};
                const double lnTau = LnTimeConstant(a, end);
                c.ln[a.exponent] = std::log(kPlainExponent);
                PlaceArc(a, lnR, lnTau + decades * kLn10, c.ln);
                starts.push_back(c);
            }
            // Spread far below one half, the arc's time constant says little
            // of where its feature lies (an exponent of 0.24 put it four
            // decades below a feature at 20 Hz): the arc again with the plain
            // exponent in the upper and in the lower half of the measured
            // frequencies, its resistance as above. Where an element left the
            // spectrum, the starts for that element mostly lead out; where the
            // series resistor went to 1e-32 ohm beside an arc spread to 0.29
            // over the whole spectrum and the other arc's exponent ran to 1,
            // none did (16 times above the minimum). There these come with
            // the series resistor back as well. The lower half's middle may
            // still lie above a feature on the slow tail: an LR(QR)(QR) end
            // with 0.49 ohm spread to 0.20 at 7e3 s beside a plain arc on
            // 0.06 ohm at 5e-3 s lay 2.2 % above the minimum, which holds
            // 0.08 ohm spread to 0.71 at 3.3 s; from the lower half's middle
            // (0.25 s) the descent went back to the end, from 0.5 to 10 s it
            // leads there. So a decade faster than the lowest frequency too.
            // And the middle, which the halves' middles leave three and a
            // half decades apart on a spectrum of seven: an LR(QR)(QR) end
            // under unity weighting with 0.05 ohm (86 % off) spread to 0.24
            // at 180 s beside a plain arc on 0.03 ohm at 2.8 s lay 3.2 %
            // above the minimum, which holds 6.4 mohm spread to 0.64 at
            // 9e-3 s; from the halves' middles the descent went back to the
            // end, from the middle (5e-3 s) it leads there.
            if (!(omegaMin > 0.0)) continue;
            // Where the series resistor comes back, an arc in series with it
            // gives back what it takes, down to a tenth of its own: the arc
            // had stood in for that resistance, and with both holding it the
            // descent can settle with the arc still spread. An LR(QR)(QR) end
            // under modulus weighting with the series resistor at 1e-7 ohm
            // and the first arc spread to 0.21 on 0.108 ohm lay 2.2 % above a
            // minimum that holds 0.06 ohm in series and the arc on 0.027 ohm;
            // with the resistor back at 0.091 ohm and the arc's resistance
            // kept every place led back to the end, with 0.017 ohm left to
            // the arc three of them lead there.
            const double lnRPlaced =
                !degenerate.empty() && seriesGone && a.parent == 0
                    ? std::log(std::max(std::exp(lnR) - std::exp(lnSeriesShaping), kGivenBackShare * std::exp(lnR)))
                    : lnR;
            const std::pair<const char*, double> places[] = {
                {" at higher frequencies", std::sqrt(omegaMid * omegaMax)},
                {" in the middle of the measured frequencies", omegaMid},
                {" at lower frequencies", std::sqrt(omegaMid * omegaMin)},
                {" a decade faster than the lowest frequency", 10.0 * omegaMin}};
            for (const auto& [where, omega] : places) {
                ContinuationStart c{"the arc of parameter " + std::to_string(a.capacitive) +
                                        " with the plain exponent" + where,
                                    end};
                c.ln[a.exponent] = std::log(kPlainExponent);
                PlaceArc(a, lnRPlaced, -std::log(omega), c.ln);
                starts.push_back(degenerate.empty() ? c : seriesBack(c));
            }
        }
    };
    // A finite diffusion whose time lies beyond the lowest frequency's shows
    // little more than a resistance on the slow tail, and the small bend
    // its arc's feature has is left to the noise: a geometric capacitance
    // end under unity weighting, the C(RO) arc on the fast feature and its
    // diffusion 0.27 ohm at 83 s, lay 2.8 % above the minimum, which holds
    // that diffusion on 0.13 ohm at 7e-5 s, bending the fast arc's slow
    // side. Such a diffusion inside its arc, its time two decades beyond
    // the arc's and a thirtieth of the arc's resistance (two or three
    // decades with a three-hundredth to a tenth lead there as well, one
    // decade not always). A diffusion within the measured frequencies
    // whose B and Yo are both off by more than 40 % is fixed as little: a
    // geometric-capacitance end under modulus weighting with the diffusion
    // on 0.085 ohm at B^2 = 4.5 s (Yo 155 % off, B 124 %) lay 2.6 % above
    // the minimum, which holds it on 0.16 ohm at 3e-5 s, inside the fast
    // C(RO) arc; placed there the same way, the descent leads to it.
    // Another form, last: it takes no other start's turn.
    if (degenerate.empty() && omegaMin > 0.0)
        for (const CodeArc& m : arcs) {
            const int yo = OpenDiffusionOf(m, groups, par);
            if (!yo || !(diffusionBeyondTheLowestFrequency(yo) ||
                         (RelativeErrorPercent(yo, fit) > kLooseErrorPercent &&
                          RelativeErrorPercent(yo + 1, fit) > kLooseErrorPercent)))
                continue;
            ContinuationStart c{"the diffusion of parameter " + std::to_string(yo) + " inside the arc of parameter " +
                                    std::to_string(m.capacitive),
                                end};
            const double lnB = 0.5 * (LnTimeConstant(m, end) + 2.0 * kLn10);
            c.ln[yo + 1] = lnB;
            c.ln[yo] = lnB - std::log(kInsideItsArc) - end[m.resistor];
            c.anotherForm = true;
            later.push_back(c);
        }
    if (degenerate.empty() && !misfit) {
        spreadArcStarts();
        starts.insert(starts.end(), later.begin(), later.end());
        return starts;
    }
    ContinuationStart fromStart{"the start values", end};
    for (int k = 1; k <= par.FreeCount; ++k) {
        const int j = par.FreeIndex[k];
        fromStart.ln[j] = ClampedLog(startValues[j]);
    }
    starts.push_back(fromStart);
    // A diffusion element's default start value can lie so far from the
    // data's scale that its branch starts as an open circuit, and the rest
    // of the circuit bends to a corner where it is not needed: the start
    // values again with every diffusion element at a value that shapes the
    // spectrum.
    ContinuationStart withDiffusion{"the start values, the diffusion elements at values that shape the spectrum",
                                    fromStart.ln};
    bool diffusionReset = false;
    for (int k = 1; k <= par.FreeCount; ++k) {
        const int j = par.FreeIndex[k];
        if (!IsDiffusionAdmittance(par.Kind[j])) continue;
        withDiffusion.ln[j] = ClampedLog(ShapingValue(par.Kind[j], false, startValues[j]));
        diffusionReset = true;
    }
    if (diffusionReset) starts.push_back(withDiffusion);
    auto shapingValue = [&](int j) {
        const bool topLevel = std::any_of(groups[0].elements.begin(), groups[0].elements.end(),
                                          [&](const Element& e) { return e.Holds(j); });
        return ClampedLog(ShapingValue(par.Kind[j], topLevel, startValues[j]));
    };
    // An arc left mid-spectrum where the minimum puts it above the highest
    // measured frequency (a geometric capacitance, whose onset alone shows):
    // each arc in turn half a decade above it, with its resistance (one of
    // the data's scale where it collapsed).
    if (omegaMax > 0.0) {
        for (const CodeArc& a : arcs)
            if (ArcFree(par, a))
                starts.push_back(
                    AboveTheHighestFrequency(a, collapsed(a) ? shapingResistance(a) : end[a.resistor], omegaMax, end));
    }
    // And an arc left beyond the lowest frequency on a resistance the data
    // hardly determine, the slow tail's alone, a decade faster than the
    // lowest frequency with its resistance: an R(CR)(QR) end under unity
    // weighting with the series resistor at 0.25 ohm and the (CR) arc on
    // 289 ohm (640 % off) at 190 s lay 3.2 % above the minimum, which holds
    // 14 ohm in series and that arc on 22 ohm at 8e-4 s; with the series
    // resistor back alone the descent went back to the end, from there
    // (1.6 s) to the minimum, from 5.5 s back to the end.
    if (omegaMin > 0.0) {
        const double lnTauSlow = -std::log(omegaMin) - kLn10;
        for (const CodeArc& a : arcs)
            if (ArcFree(par, a) && !collapsed(a) && LnTimeConstant(a, end) > -std::log(omegaMin) &&
                RelativeErrorPercent(a.resistor, fit) > kLooseErrorPercent) {
                ContinuationStart c{"the arc of parameter " + std::to_string(a.capacitive) +
                                        " a decade faster than the lowest frequency",
                                    end};
                PlaceArc(a, end[a.resistor], lnTauSlow, c.ln);
                starts.push_back(c);
            }
    }
    // A series resistor that left beside an arc above the highest frequency
    // that holds another arc: that arc's resistor, in series with the arc it
    // holds, had taken the series resistance, and its capacitor the place of
    // nothing measured. The resistance back in series, and the arc at the
    // highest frequency on ten times it: on the same resistance a short
    // descent hands it back to the series resistor. An R(C(R(QR))) end under
    // modulus weighting with the series resistor at 1e-7 ohm and the C arc on
    // 26 ohm at 4e-8 s, 1.5 decades above the highest frequency, lay 4.9
    // times above the minimum, which holds 26 ohm in series and the C arc on
    // 1160 ohm at 2.8e-5 s; the arc's resistance in series alone, or the arc
    // brought back on it, led to the end again, and on 100 to 2000 ohm to the
    // minimum. Only for an arc that holds another: beside a series resistor
    // at nothing, a plain arc above the highest frequency is often where the
    // minimum holds it (a geometric capacitance), and there the start cost
    // 0.13 % more evaluations and rescued nothing. Or for an arc beside one
    // spread below the plain exponent, which can stand in for two features,
    // the arc's own among them: the resistance back in series and the arc in
    // the middle of the upper half of the measured frequencies on it, its
    // exponent kept. An LR(QR)(QR) end under unity weighting with the series
    // resistor at 1e-32 ohm, the second arc on its 0.015 ohm at 1e-6 s and
    // the first spread to 0.28 over the whole spectrum lay 20 % above the
    // minimum, which holds 0.015 ohm in series and the two arcs at 6e-3 s and
    // 5 s. From the arc anywhere between 1.5e-5 and 1.5e-4 s the descent
    // leads there; from the highest frequency, at the plain exponent of 0.8,
    // or in places between 5e-4 s and 0.5 s back to the end. Beside an arc
    // spread to 0.66 over both features, with the first arc on the series
    // 0.75 ohm at 6.5e-7 s, another such end lay 2.3 % above its minimum;
    // from this start the descent leads there.
    if (omegaMax > 0.0 && seriesFree && std::find(degenerate.begin(), degenerate.end(), series) != degenerate.end()) {
        for (const CodeArc& a : arcs) {
            const bool holdsAnArc = std::any_of(arcs.begin(), arcs.end(), [&](const CodeArc& o) {
                for (size_t g = o.parent; g != 0; g = groups[g].parent)
                    if (g == a.group) return true;
                return false;
            });
            const bool besideASpreadArc = std::any_of(arcs.begin(), arcs.end(), [&](const CodeArc& o) {
                return &o != &a && ArcFree(par, o) && ExponentOf(o, end) < kPlainExponent;
            });
            if (!(holdsAnArc || besideASpreadArc) || !ArcFree(par, a) || a.resistor == series || collapsed(a) ||
                LnTimeConstant(a, end) > -std::log(omegaMax))
                continue;
            const bool inTheUpperHalf = !holdsAnArc;
            ContinuationStart c{"the resistance of the arc of parameter " + std::to_string(a.capacitive) +
                                    " in parameter " + std::to_string(series) +
                                    (inTheUpperHalf ? ", the arc at higher frequencies on it"
                                                    : ", the arc at the highest frequency on ten times it"),
                                end};
            c.ln[series] = end[a.resistor];
            if (inTheUpperHalf) {
                // An exponent that ran to its bound (1, or near 0) with the
                // arc above the spectrum says nothing of the feature the arc
                // is to take: the plain one then. An LR(QR)(QR) end under
                // unity weighting with the series resistor at 1e-32 ohm, the
                // first arc at 1 on its 2.3 ohm at 1e-6 s and the second
                // spread to 0.21 over both features lay 3.1 % above the
                // minimum, which holds 2.4 ohm in series and the arcs at
                // 2e-3 s (0.79) and 2 s; placed at 9e-5 s at 1 the descent
                // led 8 % to 13 % above the end, at 0.8 there.
                if (a.exponent && std::find(degenerate.begin(), degenerate.end(), a.exponent) != degenerate.end()) {
                    c.ln[a.exponent] = std::log(kPlainExponent);
                    c.what += ", at the plain exponent";
                }
                PlaceArc(a, end[a.resistor], -0.5 * std::log(omegaMid * omegaMax), c.ln);
            } else {
                if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
                PlaceArc(a, end[a.resistor] + kLn10, -std::log(omegaMax), c.ln);
            }
            starts.push_back(c);
        }
    }
    // An element that left the spectrum, alone at a value that shapes it.
    // An arc whose constant-phase exponent fell below one half is nearly a
    // resistance over much of the spectrum: it may have taken the place of
    // the element that left (a series resistor at 1e-32 ohm beside an
    // exponent of 0.1), and with that element back alone the descent
    // returns to where it ended. The element again with every such arc at
    // the plain exponent as well.
    for (int j : degenerate) {
        if (IsExponentKind(par.Kind[j])) continue;
        ContinuationStart c{ParameterList({j}) + " at a value that shapes the spectrum", end};
        c.ln[j] = shapingValue(j);
        starts.push_back(c);
        // Where two unlike arcs had taken each other's places as well, the
        // element back alone leaves them there, and the exchange alone
        // leaves the element out: both together (a series resistor gone,
        // a capacitor's arc at the slow feature and the constant-phase
        // arc, spread below the plain exponent and so nearly a resistance
        // over part of the spectrum, at the fast one). Also where that arc
        // is nearly plain (0.98): from the exchange alone the short descent
        // took the series resistor on to 1e-32 ohm, 2.4 % above the minimum
        // this start leads to. Only beside a constant-phase arc: between two
        // capacitors' arcs it led a fit already at its minimum a little
        // above it. Not for an element of either arc's groups: the exchange
        // moves what those hold as well.
        for (size_t a = 0; a < arcs.size(); ++a) {
            for (size_t b = a + 1; b < arcs.size(); ++b) {
                const CodeArc &x = arcs[a], &y = arcs[b];
                if (!Exchangeable(par, x, y) || ArcHolds(x, groups, j) || ArcHolds(y, groups, j)) continue;
                if (!x.exponent && !y.exponent) continue;
                ContinuationStart e = Exchanged(x, y, end);
                e.ln[j] = c.ln[j];
                e.what += ", " + c.what;
                starts.push_back(e);
            }
        }
        if (spread.empty()) continue;
        std::vector<int> exponents;
        for (const CodeArc* a : spread) {
            c.ln[a->exponent] = std::log(kPlainExponent);
            exponents.push_back(a->exponent);
        }
        c.what += ", " + ParameterList(exponents) + " at the plain exponent";
        starts.push_back(c);
    }
    // An arc whose resistor fell to nothing beside its diffusion: that
    // arc's capacitor and the diffusion held by the other arc.
    for (const CodeArc& m : arcs) {
        const int yo = OpenDiffusionOf(m, groups, par);
        if (!yo || std::none_of(degenerate.begin(), degenerate.end(), [&](int j) { return j == m.resistor; }))
            continue;
        for (const CodeArc& o : arcs)
            if (&o != &m && Exchangeable(par, m, o) && !ArcHolds(o, groups, yo)) {
                starts.push_back(ArcAndItsDiffusionToTheOtherArc(m, yo, o, end));
                // A diffusion whose time lies above the highest frequency
                // is a resistance throughout, and kept there it only
                // stands beside m's resistor: a slope instead, its time a
                // decade beyond the lowest frequency's. A geometric-
                // capacitance end whose C(RO) arc's capacitor and
                // diffusion (7.9 ohm, B^2 at 3e-8 s) held the arc above
                // the spectrum lay 17 % above a minimum that holds that arc
                // with the (RC) arc and the slow tail with the diffusion.
                if (omegaMax > 0.0 && omegaMin > 0.0 && 2.0 * end[yo + 1] < -std::log(omegaMax)) {
                    ContinuationStart c = ArcAndItsDiffusionToTheOtherArc(m, yo, o, end);
                    c.ln[yo + 1] = LnBADecadeBeyond(omegaMin);
                    c.ln[yo] = std::clamp(c.ln[yo + 1] - end[o.resistor], -LnValueLimit, LnValueLimit);
                    c.what += ", that diffusion a slope, its time a decade beyond the lowest frequency";
                    c.anotherForm = true;
                    starts.push_back(c);
                }
                starts.push_back(ArcOnItsDiffusionsFeature(m, yo, o, end));
            }
    }
    // A diffusion whose time the descent ran on beyond the lowest frequency
    // (to 1e10 s, or to 4e4 s with its Yo at a short circuit) shows at most
    // its slope: either parameter back alone at a value that shapes the
    // spectrum, the other draws the diffusion out again, and the descent
    // returns to near where it ended. Both at once, the time at the middle
    // of the measured frequencies: beside a geometric capacitance whose
    // C(RO) diffusion had gone so, any time from 1e-4 to 1 s led to the
    // minimum (4 % below the end), and from 4 s up back to the end. Not
    // where the time ran to nothing, nor where it or Yo ran beyond any
    // cell's: there the start won the first round by a hair and led five
    // fits on to ends up to 1.8 % above those they had reached.
    if (omegaMin > 0.0 && omegaMid > 0.0) {
        for (int yo : TimedDiffusions(groups, par)) {
            const int b = yo + 1;
            if (par.Fixed[yo] || par.Fixed[b]) continue;
            if (std::none_of(degenerate.begin(), degenerate.end(), [&](int j) { return j == yo || j == b; }))
                continue;
            // The diffusion time is B squared.
            if (!(2.0 * end[b] > -std::log(omegaMin) && end[b] < std::log(kLargestMagnitude) &&
                  end[yo] < std::log(kLargestMagnitude)))
                continue;
            ContinuationStart c{"the diffusion of parameter " + std::to_string(yo) +
                                    " at values that shape the spectrum, its time at the middle of the measured "
                                    "frequencies",
                                end};
            c.ln[yo] = shapingValue(yo);
            c.ln[b] = -0.5 * std::log(omegaMid);
            starts.push_back(c);
        }
        // A diffusion whose time ran beyond any cell's while its Yo did not
        // is a Warburg slope over the spectrum, and B has no slope back
        // left: B again with the time a decade beyond the lowest
        // frequency's, where the slope is the same over the measured
        // frequencies but for the lowest points, Yo kept. A geometric
        // capacitance's diffusion at B = 6e17 beside the (RC) arc at 9.7 F
        // ended 3 % above the minimum, whose B is 17: B a decade shorter
        // led back, B at 5 with Yo at the data's scale lost the capacitor.
        for (int yo : TimedDiffusions(groups, par)) {
            const int b = yo + 1;
            if (par.Fixed[yo] || par.Fixed[b]) continue;
            if (!(end[b] > std::log(kLargestMagnitude) && end[yo] < std::log(kLargestMagnitude) &&
                  end[yo] > std::log(kSmallestMagnitude)))
                continue;
            ContinuationStart c{"the time of parameter " + std::to_string(b) + " a decade beyond the lowest frequency",
                                end};
            c.ln[b] = LnBADecadeBeyond(omegaMin);
            starts.push_back(c);
            // Or where chi-squared along B is lowest: a long-diffusion end
            // under unity weighting at B = 5e16, every other value at the
            // minimum's, lay 2.3 % above the minimum, which holds B at 19.6
            // (the lowest frequency's time is 16 s). From B at 15, 19.6,
            // 22 or 28 the descent led there; from 12.6 (the start above),
            // 16.8, 32 or 40 back to the end. Another form.
            ContinuationStart scanned{"the time of parameter " + std::to_string(b) +
                                          " where chi-squared is lowest along it, the rest held",
                                      end};
            scanned.scannedTime = b;
            scanned.anotherForm = true;
            starts.push_back(scanned);
        }
        // A diffusion whose time ran to the top of the spectrum (within a
        // decade of the highest frequency's, or above) is hardly more than
        // a resistance B/Yo in series with its arc's resistor, and the
        // descent has no slope back to a diffusion's shape. Again as a slope
        // whose modulus at the lowest frequency is that resistance, its
        // time far beyond that frequency's (three decades). A geometric
        // capacitance end under unity weighting, its series resistor gone
        // and its diffusion at 2.7 ohm at B^2 = 6e-6 s (the highest
        // frequency's time is 1.6e-6 s) in the arc that took the series
        // resistance, lay 2.3 % above the minimum, which holds the diffusion
        // as a Warburg slope and the resistor back. Two or more decades
        // beyond lead there; from one, the descent went to another end.
        // Where the series resistor went to nothing, the same with it back
        // as well: another geometric-capacitance end under unity weighting,
        // the resistor at 1e-32 ohm and the diffusion at B^2 = 4e-6 s, lay
        // 3 % above a minimum that holds 9.5 ohm in series and the diffusion
        // as a slope; from the slope alone the descent went 2.7 % above
        // the end, with the resistor back anywhere from 0.5 to 74 ohm to
        // the minimum.
        if (omegaMax > 0.0)
            for (int yo : TimedDiffusions(groups, par)) {
                const int b = yo + 1;
                if (par.Fixed[yo] || par.Fixed[b] || !(2.0 * end[b] < kLn10 - std::log(omegaMax))) continue;
                ContinuationStart c{"the diffusion of parameter " + std::to_string(yo) +
                                        " from the top of the spectrum to a slope of its resistance at the "
                                        "lowest frequency",
                                    end};
                c.ln[b] = 0.5 * (3.0 * kLn10 - std::log(omegaMin));
                c.ln[yo] = ClampedLog(std::exp(end[yo] - end[b] - 0.5 * std::log(omegaMin)));
                starts.push_back(c);
                if (seriesGone) {
                    ContinuationStart back = seriesBack(c);
                    back.anotherForm = true;
                    starts.push_back(back);
                }
            }
    }
    // A collapsed arc leaves the descent no slope back to the feature it
    // should describe: the arc again at the spectrum's scale, in the upper
    // and in the lower half of the measured frequencies.
    if (omegaMax > 0.0) {
        std::vector<const CodeArc*> gone;
        for (const CodeArc& a : arcs)
            if (ArcFree(par, a) && collapsed(a)) gone.push_back(&a);
        for (const CodeArc* collapsedArc : gone) {
            if (!(omegaMin > 0.0)) break;
            const CodeArc& a = *collapsedArc;
            // A collapsed arc at the top level whose time constant lies above
            // the highest frequency is a resistance in series there: it had
            // taken the series resistor's place. Its resistance goes to that
            // resistor before the arc starts again.
            const bool inSeries = a.parent == 0 && seriesFree && LnTimeConstant(a, end) < -std::log(omegaMax);
            // The arc with the plain exponent, e^lnResistance and the time
            // constant 1/omega, its old resistance added to the series
            // resistor where `resistanceToSeries`.
            auto placedAgain = [&](std::string what, bool resistanceToSeries, double lnResistance, double omega) {
                ContinuationStart c{std::move(what), end};
                if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
                if (resistanceToSeries) c.ln[series] = ClampedLog(std::exp(end[series]) + std::exp(end[a.resistor]));
                PlaceArc(a, lnResistance, -std::log(omega), c.ln);
                return c;
            };
            for (double omega : {std::sqrt(omegaMid * omegaMax), std::sqrt(omegaMid * omegaMin)}) {
                const std::string where = "the arc of parameter " + std::to_string(a.capacitive) + " again at " +
                                          (omega > omegaMid ? "higher" : "lower") + " frequencies";
                const double lnR = shapingResistance(a);
                auto again = [&](std::string what, bool resistanceToSeries, double lnResistance) {
                    starts.push_back(placedAgain(std::move(what), resistanceToSeries, lnResistance, omega));
                };
                if (inSeries)
                    again(where + ", its resistance added to parameter " + std::to_string(series), true, lnR);
                again(where, false, lnR);
                // The resistance of the middle of the spectrum holds every
                // slower arc's as well: a small fast arc that collapsed
                // finds its way back from a tenth of it, and from the whole
                // one the descent collapses it again.
                if (omega > omegaMid) {
                    again(where + ", a tenth of the spectrum's resistance", false, lnR + std::log(kMovedShare));
                    // Where the series resistor went to nothing beside it,
                    // that resistor back as well: an R(C(R(QR))) end under
                    // modulus weighting with the series resistor and the
                    // coating's pore resistance both at 1e-32 ohm lay 2.5
                    // times above the minimum (57 ohm in series, the pore on
                    // 5.7 kohm at 1.9e-5 s). The arc placed again alone, or
                    // both at values that shape the spectrum (the pore at
                    // 1.8e-4 s), led back; the arc here with the resistor
                    // back, from 2 to 100 kohm, to the minimum.
                    if (seriesGone) {
                        ContinuationStart c = seriesBack(starts.back());
                        c.anotherForm = true;
                        starts.push_back(c);
                        // And at the top of the spectrum, half a decade
                        // below the highest frequency: an R(CR)(QR) end
                        // under modulus weighting with the series resistor
                        // at 0.18 ohm and the (CR) arc a capacitance of
                        // 1.7 F in series, its resistor open, lay 3.3 %
                        // above the minimum, which holds 8.4 ohm in series
                        // and that arc on 70 ohm at 4.6e-6 s. From here
                        // the descent took the resistor to nothing again;
                        // from a tenth of the spectrum's resistance at
                        // 2.5e-6 to 1.25e-5 s with the resistor back, to
                        // the minimum.
                        ContinuationStart top = placedAgain(
                            "the arc of parameter " + std::to_string(a.capacitive) +
                                " again at the top of the spectrum, a tenth of the spectrum's resistance",
                            false, lnR + std::log(kMovedShare), omegaMax / std::sqrt(10.0));
                        top = seriesBack(top);
                        top.anotherForm = true;
                        starts.push_back(top);
                    }
                }
            }
            // Such an arc may belong on the slow tail instead, its resistance
            // left in series: a geometric capacitance end under unity
            // weighting whose (RC) arc held 1.5 ohm at 5e-7 s lay 5 % above
            // the minimum, which adds that resistance to the series resistor
            // and holds the arc on 2.2 ohm at 4 s, a decade above the lowest
            // frequency. From the spectrum's resistance, or from the lowest
            // frequency itself, the descent shorts the arc; a decade or half
            // a decade above it, with a third to ten times the arc's own
            // resistance, it leads to the minimum. Another form, last. And
            // a decade below it, where the minimum holds the arc slower
            // than the spectrum, a capacitance in series: a long-diffusion
            // end under modulus weighting, the series resistor at 1e-4 ohm
            // and the (RC) arc on its 8.1 ohm at 1.5e-8 s, lay 2.6 % above
            // the minimum, which holds that arc on 16.5 ohm at 240 s; from a
            // decade above the lowest frequency the descent settled 2.7 %
            // above the end on a capacitance of 1.9 F, from the lowest
            // frequency or a decade below it, it leads to the minimum.
            if (inSeries)
                for (const auto& [side, omega] :
                     {std::pair("above", 10.0 * omegaMin), std::pair("below", 0.1 * omegaMin)}) {
                    ContinuationStart c = placedAgain("the arc of parameter " + std::to_string(a.capacitive) +
                                                          " again a decade " + side +
                                                          " the lowest frequency, its resistance added to parameter " +
                                                          std::to_string(series),
                                                      true, end[a.resistor], omega);
                    c.anotherForm = true;
                    later.push_back(c);
                }
        }
        // The arc beside it, unlike it, may have taken the collapsed arc's
        // feature and left its own small fast one out: the collapsed arc in
        // that arc's place, and that arc again in the upper half of the
        // frequencies at the spectrum's scale.
        for (const CodeArc* collapsedArc : gone) {
            const CodeArc& a = *collapsedArc;
            for (const CodeArc& o : arcs) {
                if (&o == &a || !Exchangeable(par, a, o) || collapsed(o)) continue;
                ContinuationStart c = Exchanged(a, o, end);
                PlaceArc(o, shapingResistance(o), -0.5 * std::log(omegaMid * omegaMax), c.ln);
                c.what += ", the arc of parameter " + std::to_string(o.capacitive) + " again at higher frequencies";
                starts.push_back(c);
            }
        }
        // Where one arc collapsed beside an arc of its kind that spread
        // below one half, that arc has taken both features, and the
        // collapsed one placed again alone collapses again beside it: both
        // again, spread over the measured frequencies at the plain exponent,
        // sharing the spread arc's resistance, the rest kept. An LR(QR)(QR)
        // end under modulus weighting, one arc at 3e-13 beside 2.7e-6 ohm
        // and the other spread to 0.29 over both features, lay 10 times
        // above the minimum; every start above led back to it. The spread
        // arc's resistance, not the real part's span that the arcs share
        // below: at the top of that spectrum the inductance's modulus had
        // buried the real part in its noise. Where the spread arc holds
        // more than twice that span, it has run out along a slope beyond
        // the lowest frequency, and two arcs on half its resistance each
        // spread it again: the same start sharing the span, another form. An
        // LR(QR)(QR) end under modulus weighting, one arc at 3e-6 beside
        // 7e-4 ohm and the other spread to 0.21 on 96 ohm where the real
        // part spans about 8, lay 21 times above the minimum, to which this
        // form leads and the start on 48 ohm each does not.
        const int top = HighestFrequencyRow(sp), bottom = top == 1 ? sp.PointCount : 1;
        const double span = sp.PointCount > 0 ? sp.ZReal[bottom] - sp.ZReal[top] : 0.0;
        if (gone.size() == 1 && omegaMin > 0.0)
            for (const CodeArc& o : arcs) {
                const CodeArc& a = *gone.front();
                if (&o == &a || !ArcFree(par, o) || !o.exponent || o.letters != a.letters || o.parent != a.parent ||
                    !(ExponentOf(o, end) < kSpreadExponent))
                    continue;
                const std::string what = "the arc of parameter " + std::to_string(a.capacitive) +
                                         " again beside the arc of parameter " + std::to_string(o.capacitive) +
                                         ", spread over the measured frequencies and sharing ";
                ContinuationStart c{what + "its resistance", end};
                const double lnR = end[o.resistor] + std::log(0.5);
                auto bothAgain = [&](ContinuationStart& start, double lnEach) {
                    for (const CodeArc* b : {&a, &o}) {
                        start.ln[b->exponent] = std::log(kPlainExponent);
                        const double share = b == &a ? 1.0 / 3.0 : 2.0 / 3.0;
                        PlaceArc(*b, lnEach, -std::log(omegaMax) - share * std::log(omegaMin / omegaMax), start.ln);
                    }
                };
                bothAgain(c, lnR);
                starts.push_back(c);
                if (span > 0.0 && std::log(span) < lnR) {
                    ContinuationStart shared{what + "the real part's span", end};
                    bothAgain(shared, ClampedLog(0.5 * span));
                    shared.anotherForm = true;
                    starts.push_back(shared);
                }
            }
        // Where two arcs or more collapsed, the one element left may have
        // spread over every feature (a constant-phase exponent near 0.2
        // beside a run-away resistance, the other arc a resistance in the
        // series resistor's place), and each arc placed again alone collapses
        // again beside it: all of them again at the data's scale, spread
        // over the measured frequencies, and, where they differ, in the
        // other order as well. Every other degenerate element (not an
        // exponent) starts again at a value that shapes the spectrum.
        // At the data's scale each, the arcs together hold several times
        // the resistance the spectrum spans, and the descent can spread one
        // over everything once more; last, they start again sharing the
        // span of the real part between the lowest and the highest
        // frequency, the resistance they describe together.
        if (gone.size() >= 2 && omegaMin > 0.0) {
            const bool alike = std::all_of(gone.begin(), gone.end(),
                                           [&](const CodeArc* a) { return a->letters == gone.front()->letters; });
            const size_t k = gone.size();
            auto everyArcAgain = [&](bool reversed, bool sharingTheSpan) {
                ContinuationStart c{"every collapsed arc again, spread over the measured frequencies", end};
                if (sharingTheSpan) c.what += ", sharing the real part's span";
                if (reversed) c.what += " in the other order";
                for (int j : degenerate) {
                    const bool inGone = std::any_of(gone.begin(), gone.end(),
                                                    [&](const CodeArc* a) { return ArcHolds(*a, groups, j); });
                    if (!inGone && !IsExponentKind(par.Kind[j])) c.ln[j] = shapingValue(j);
                }
                for (size_t i = 0; i < k; ++i) {
                    const CodeArc& a = *gone[reversed ? k - 1 - i : i];
                    if (a.exponent) c.ln[a.exponent] = std::log(kPlainExponent);
                    const double share = static_cast<double>(i + 1) / static_cast<double>(k + 1);
                    const double lnR = sharingTheSpan ? ClampedLog(span / static_cast<double>(k)) : shapingResistance(a);
                    PlaceArc(a, lnR, -std::log(omegaMax) - share * std::log(omegaMin / omegaMax), c.ln);
                }
                starts.push_back(c);
            };
            everyArcAgain(false, false);
            if (!alike) everyArcAgain(true, false);
            if (span > 0.0) everyArcAgain(false, true);
        }
    }

    // Everything else has bent to make up for a degenerate element, its
    // neighbours in the same group first: the whole group starts again.
    ContinuationStart shaped{"", end};
    std::vector<int> reset;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        bool hit = false;
        for (const Element& e : g.elements)
            for (int j : degenerate) hit = hit || e.Holds(j);
        if (!hit) continue;
        for (const Element& e : g.elements) {
            for (int j = e.first; j < e.first + e.count; ++j) {
                if (par.Fixed[j]) continue;
                shaped.ln[j] = ClampedLog(ShapingValue(par.Kind[j], gi == 0, startValues[j]));
                reset.push_back(j);
            }
        }
    }
    std::sort(reset.begin(), reset.end());
    shaped.what = ParameterList(reset) + " at values that shape the spectrum";
    if (!reset.empty()) starts.push_back(shaped);
    // Where the end misses a feature, and where an element is degenerate
    // though the residuals keep random signs: an R(QR)(QR) end under unity
    // weighting whose series resistor had gone to 0.04 ohm (its error 137
    // times the value) beside the first arc spread to 0.41 over that
    // resistance and its own feature lay 6.9 % above the minimum, which
    // holds 11.9 ohm in series and that arc at 0.82 on a third of its
    // resistance. The arc with the plain exponent at higher frequencies,
    // the resistor back, leads there; the resistor back alone, or with the
    // arc plain at its own place, led back to the end.
    spreadArcStarts();
    starts.insert(starts.end(), later.begin(), later.end());
    return starts;
}

}  // namespace pellucor
