#pragma once
// Better starts for a fit whose end point is suspect. Fits from automatic
// start values can end far above the least-squares minimum in ways a descent
// from the end point cannot leave:
//  - a degenerate corner: an element that no longer shapes the spectrum
//    (collapsed, run away, or short-circuited by its neighbour), which shows
//    as an error beyond any meaning (ten times the value: the data do not
//    determine it at all), a magnitude beyond 1e15 or below 1e-15, or a
//    constant-phase exponent at its limit of 1 or near 0: its slope is zero
//    or nearly so, and everything else has bent to make up for it;
//  - the wrong basin: two arcs that have taken each other's time constant,
//    or that sit at one time constant (within a decade, where one is spread
//    more) and describe one feature between them while another is left out;
//  - a missed feature: residuals that fall into long stretches of one sign
//    along the spectrum, as noise does not;
//  - an arc at the slow edge: its time constant within a decade of the
//    lowest measured frequency's or beyond, where it shows little or no
//    feature of its own, while the one it was meant for (a small arc below the noise,
//    a geometric capacitance at the spectrum's edge) leaves residuals of
//    random signs.
// ContinuationStarts lists the starts such an end point calls for; the fit
// driver descends from each and goes on from the lowest (FitDriver.cpp).
#include <string>
#include <vector>

#include "core/FitOptions.h"
#include "core/ProgramState.h"

namespace pellucor {

// One arc of a circuit code: a parallel group holding exactly one capacitor
// or constant-phase element, with a resistor beside it or first in a series
// branch beside it. Parameter indices are 1-based in code order; exponent is
// 0 for a capacitor.
struct CodeArc {
    int capacitive = 0;
    int exponent = 0;
    int resistor = 0;
    // The arc's group and the group that holds it (0 is the top level).
    size_t group = 0, parent = 0;
    // The arc's element letters, with those of the groups inside it.
    std::string letters;
};
// The arcs of `code`, in the order their groups open.
std::vector<CodeArc> ArcsOfCode(const std::string& code);

// Free parameters of the current fit (run with the settings `fit`) whose end
// value is degenerate (see above), in increasing order.
std::vector<int> DegenerateParameters(const FitOptions& fit);
// Among those, one whose element no longer shapes the spectrum at all (a
// constant-phase exponent at 1 leaves a capacitor, which does).
bool AnElementLeftTheSpectrum(const FitOptions& fit);

// A start for a descent: log-magnitudes of every parameter (fixed ones as
// they are) and what it is, for the history.
struct ContinuationStart {
    std::string what;
    ParamArray<double> ln;
    // The descent from it falls slowly at first, while what the arcs'
    // groups hold takes its shape at their new places: after its first
    // evaluations it can stand well above the end and still lead below it.
    bool slowToShow = false;
    // Another form of a start given already (the ring in the diffusion's
    // own form or the other way round, the exchange beside the arcs'
    // diffusions, the ring of two that leaves the other arc in place, and
    // the further forms that come last): it does not count towards the
    // least number of starts a fit tries, nor do its evaluations count in
    // the share they are tried within, so that it takes no other start's
    // turn; the share, once spent, ends the starts at the next one that is
    // no other form.
    bool anotherForm = false;
    // The number of a diffusion's B that the fit driver places before the
    // descent where chi-squared is lowest along it with the rest held
    // (PlaceTheScannedTime); none where 0.
    int scannedTime = 0;
};

// Where start c names a scanned time (`scannedTime`), B in ln at the lowest
// chi-squared along it, the rest of ln held, over the diffusion's times B^2
// from the lowest frequency's to three decades beyond it, an eighth of a
// decade apart (one evaluation each); ln as it was where no time is named or
// no point gives a finite chi-squared. Chi-squared along a slow diffusion's
// time is nearly flat with ripples, where a descent from a fixed place can
// settle either way.
void PlaceTheScannedTime(const ContinuationStart& c, ParamArray<double>& ln, int weighting);

// Starts from where the descent from another start led (`from`; `what`
// names that start), for the fit driver to try where no start led below the
// end: each free arc whose time constant lay within a decade of the
// measured frequencies at the end point (a geometric capacitance just above
// the highest one among them) and went more than three decades beyond them
// on the way placed again with a tenth of the spectrum's resistance, in the
// upper half of the frequencies, at the lowest frequency's time constant and
// at the middle frequency's.
// Another start's descent can take two arcs' features to their minimum's
// places and lose a third arc on the way, which the minimum holds small at
// the top of the spectrum, on a slow tail or inside a spread arc. None where
// no arc went so.
std::vector<ContinuationStart> GoneArcsPlacedAgain(const ParamArray<double>& from, const std::string& what);

// Starts from where the descent from another start led, as above: each free
// finite diffusion (T, O) whose time B^2 went on the way a decade or more
// beyond where it lay at the end and more than two decades beyond the
// lowest frequency's, with its time back a decade beyond that frequency's.
// A descent can take the arcs to the minimum's places while the diffusion
// runs on towards a Warburg slope (B without bound), where the minimum
// keeps its time near the lowest frequency's. None where no diffusion ran
// so.
std::vector<ContinuationStart> RunAwayDiffusionsBack(const ParamArray<double>& from, const std::string& what);

// The starts the end point of the current fit (LnValue, Error, the
// calculated rows; run with the settings `fit`) calls for, none when it is
// not suspect:
//  - a degenerate parameter or a missed feature: first of all the other
//    Auto Setup method's start values (the fit driver tries the starts in
//    turn within a share of the run's evaluations, and they are the start
//    that most often leads out of a wrong basin, in few evaluations);
//  - two arcs side by side that differ (a capacitor beside a constant-phase
//    element, an arc beside one with a diffusion branch): their resistances
//    and time constants exchanged (slow to show where a group holds more
//    than its arc, as a diffusion branch), and the same with whatever else
//    their groups hold at values whose impedance is that of the data (again
//    with each diffusion's modulus at the lowest frequency its arc's new
//    resistance: beside a large resistance elsewhere the value that shapes
//    the spectrum makes the diffusion far too large), and with the arc that
//    holds a diffusion sharing the other arc's place with it in halves (the
//    other may have held the feature of both; where the other arc has left
//    the spectrum, its time a decade beyond the measured frequencies, the
//    diffusion's own place instead, if that lies within them); each arc
//    that holds a diffusion also sharing its own place with it in halves
//    and giving it its feature, the resistor on a tenth (where Yo is loose,
//    over 40 % off, again with the diffusion's time a decade quicker: it
//    can hold the arc's resistance as a part of the arc), and the arc
//    without one sharing the diffusion's place (a diffusion may stand alone
//    for a feature the minimum splits with an arc); where one
//    of them holds a finite-space diffusion (O), the other arc, that arc
//    and the diffusion each in the next one's place as well (the diffusion
//    below its diffusion time is an arc of its own; taken as the reflective
//    element's resistance B/(3 Yo) with a capacitance Yo B, and where its
//    time lies within the measured frequencies also in its own form, an arc
//    of B/Yo with the time constant B^2/3; the ring the other way round
//    too, the diffusion in the first arc's own group (right after the ring
//    where that diffusion's B/Yo is under a tenth of its arc's resistance:
//    it has all but left the spectrum); where the arc that gives the
//    diffusion its place is a capacitance at every measured frequency, its
//    time constant a decade beyond the lowest frequency's, also the
//    diffusion as a slope with that capacitance's modulus at the lowest
//    frequency, its time a decade beyond (and, right after the ring,
//    wherever that time constant lies beyond the lowest frequency's, the
//    same slope with its time two decades beyond); where the diffusion of the ring the other way round
//    is slower than the spectrum, also with the first arc on its slope, at
//    the lowest frequency's time constant with the slope's modulus there),
//    and where that
//    diffusion's time lies above the highest frequency (a resistance B/Yo
//    at every measured one) and B/Yo exceeds the resistor's resistance, the
//    exchange with the other arc given that resistance besides its
//    resistor's, the diffusion at values whose impedance is that of the
//    data; where its time lies within the measured frequencies and B/Yo
//    exceeds the resistor's resistance (the diffusion may have taken the
//    feature of that resistor), the resistor given B/Yo as well, the
//    diffusion's time at the lowest measured frequency and its B/Yo the
//    resistor's new resistance; then the exchange with each arc that holds
//    a finite-space diffusion given the capacitance for its resistor and
//    the diffusion's modulus at its new time constant together (right
//    after the plain exchange, in its turn, where that moves a value by
//    more than a factor of two from the exchange's), and each
//    arc and the diffusion of the other arc's group each in the other's
//    place (an arc can hold a slow diffusion's tail, and the diffusion an
//    arc's feature; where the diffusion's time lies beyond the lowest
//    frequency, a slope there, also with the arc a capacitance of the
//    slope's modulus at the lowest frequency); where the residuals
//    miss a feature, right after the exchange, each of the two in turn at
//    the time constant of the point the end misses most (with its
//    neighbours), with a tenth of their resistance, the other with the rest
//    at the time constant of the arc that held more, both exponents at the
//    plain 0.8; and after the exchange with the rest of their groups reset,
//    where that point is one of the two highest frequencies and the arc that
//    held more is the less spread of the two (a small fast arc left out
//    shifts the resistance of every frequency above it), that arc a decade
//    slower than there, the other at its place; where that point lies
//    lower in the spectrum and the two are spread differently, the
//    exchanged arcs with the less spread a decade on beyond the other's
//    place, the way the exchange moved it (the spread arc may have stood in
//    for two features and the other sat where neither is);
//  - two arcs within half a decade of one time constant, or within a decade
//    where they are spread differently (the spread one can stand in for its
//    neighbour's feature too): each in turn moved one or two decades above
//    and below, the less spread one's moves first, with a tenth of their
//    resistance and any constant-phase exponent at the plain 0.8, the other
//    with the rest at its own place (where the more spread of two arcs
//    spread differently fell below one half, at the place of the arc that
//    held more: the large feature needs an arc), at the plain 0.8 too
//    unless it is the less spread one, which keeps its own exponent; of
//    two like arcs whose smaller one is loose (its resistance over 40 %
//    off), that one's moves to the slow side again with each loose
//    diffusion time (B over 40 % off) a decade shorter, and the larger
//    arc's move as far to the slow side, as other forms;
//  - in every start above that places an arc at the feature the end misses
//    most or moves arcs apart: where the series resistor at the top level
//    lies below half the real part at the highest frequency (it may
//    have given its place to an arc spread over the feature left out), that
//    resistor back at that real part as well;
//  - a finite diffusion (T, O): its time B a decade longer and a decade
//    shorter, its Yo kept;
//  - an arc at the slow edge, where the end is neither degenerate nor
//    misses a feature: after the starts above, the other Auto Setup
//    method's start values, then each such arc half a decade above the
//    highest measured frequency, and at the feature the end misses most
//    beside each other arc (with the series resistor as above);
//  - where nothing is degenerate and the series resistor at the top level
//    stands above the real part at the highest frequency by more than 2 %
//    of the modulus there (nothing in series lowers the real part: an arc
//    above the highest frequency, a geometric capacitance, may have given
//    its resistance to that resistor and taken another arc's place): each
//    arc in turn half a decade above the highest frequency with half that
//    resistor's resistance, the resistor keeping the other half, and each
//    unlike arc beside it in the place it left; the same where the end
//    leaves that onset out with the resistor within the noise of that real
//    part: at the two highest frequencies the data more capacitive than
//    the end by more than 3 % of the modulus; after every other start, each
//    of these again with every finite diffusion's time (T, O) a decade
//    longer (a slow diffusion beside the arcs that took each other's places
//    can keep a time that bends the lowest points a little);
//  - a missed feature: every element at values whose impedance is that of
//    the data, then the exchanged arcs, each in turn one or two decades
//    faster and slower (those not given above);
//  - a degenerate parameter or a missed feature: the run's start values
//    `startValues`, the same with every diffusion element (W, and the Yo of
//    T, O and G) at a value whose impedance is that of the data, each arc
//    half a decade above the highest measured frequency (a geometric
//    capacitance), and each degenerate element alone at a value whose
//    impedance is that of the data, then that with each pair of unlike arcs
//    that does not hold it exchanged where one of them is spread below the
//    plain exponent (the arcs may have taken each other's places too), and
//    that with every arc whose constant-phase exponent fell below one half
//    at the plain 0.8 (nearly a resistance, such an arc may have taken the
//    element's place); a finite diffusion (T, O) with a degenerate
//    parameter whose time ran beyond the lowest frequency (with B and Yo
//    not beyond 1e15): its Yo at a value whose impedance is that of the
//    data and its time at the middle of the measured frequencies (either
//    back alone, the other draws the diffusion out again);
//  - an arc whose capacitor or resistance is degenerate (it collapsed): the
//    arc again with a resistance of the data's scale, its time constant in
//    the upper and in the lower half of the measured frequencies (in the
//    upper half also with a tenth of that resistance); an arc at the top
//    level whose time constant lies above the highest frequency had become
//    a resistance in series and taken the series resistor's place: first
//    with its resistance added to that resistor; and where an unlike arc
//    beside it is whole, the two exchanged with that arc again in the upper
//    half (it may have taken the collapsed arc's feature and left its own
//    small fast one out); where it is the only one that collapsed and an
//    arc of its kind beside it spread below one half (that arc took both
//    features), both again, spread over the measured frequencies at the
//    plain exponent, sharing the spread arc's resistance; where two arcs or
//    more collapsed, all of them again at the data's scale, spread over the
//    measured frequencies (in the other order too where they differ), every
//    other degenerate element but an exponent at a value whose impedance is
//    that of the data (the one element left may have spread over every
//    feature, and an arc placed again alone collapses again beside it), and
//    then all of them sharing the real part's span between the lowest and
//    the highest frequency (at the data's scale each they hold several
//    times what the spectrum spans, and the descent can spread one over
//    every feature again);
//  - a degenerate parameter: the elements of every group holding one at
//    values whose impedance is that of the data (ShapingValue);
//  - a missed feature: an arc with no other kind of arc beside it whose
//    constant-phase exponent fell below one half (it spread over a
//    neighbour's feature), with the exponent at 0.8, a decade faster and a
//    decade slower, and in the upper and in the lower half of the measured
//    frequencies with its resistance kept (spread that far, its time
//    constant says little of where its feature lies; where an element left
//    the spectrum, with the series resistor back as well);
//  - any end, among the starts that come last: two constant-phase arcs of
//    one kind one to three decades apart with two thirds of their
//    resistance to the slower one, halfway to the faster one's time
//    constant, and the rest to the faster one at its own, and where the
//    faster one is the more spread, the same the other way round too (the
//    minimum can hold one arc spread over part of the other's feature, with
//    residuals of random signs); where the faster of them is the smaller
//    and the plainer, that one half a decade slower than the other with a
//    tenth of their resistance and its own exponent (the minimum can hold
//    it inside the spread one, on its slow side), and again at the plain
//    exponent with the other keeping its own; where one of the two is
//    spread nearly to one half and the other much less, that one at the
//    plain exponent at its own place; and two unlike arcs, one
//    above the highest frequency and the other's group holding a diffusion,
//    exchanged with the one above a capacitance on the slow tail instead,
//    whose modulus at the lowest frequency is its own resistance (the
//    minimum can hold the onset at the top with the arc that holds the
//    diffusion and the other as a capacitance in series).
// The further forms of the ring and of the exchanges beside a diffusion
// (the ring the other way round and the diffusion as a slope but where
// given right after the ring as above, the arc that
// holds a diffusion sharing the other's place with it, the diffusion at its
// arc's resistance, the arc as a capacitance, the ring with an arc on the
// slope, the arcs sharing a place with a diffusion without an exchange)
// come after all of these:
// with the exchanges, where no start leads lower, they cost more than the
// end of a run may.
std::vector<ContinuationStart> ContinuationStarts(const ParamArray<double>& startValues, const FitOptions& fit);

// The runs test of the residuals' signs along the spectrum (calculated rows
// against measured ones, both parts): how many standard deviations fewer
// stretches of one sign they fall into than random signs would.
double ResidualRunsScore();
// The residuals of the current end point (its calculated rows) run in
// stretches of one sign 3 standard deviations beyond random signs: the
// circuit may miss a feature of the data, or the data hold more than any
// values of the circuit can describe (as measured spectra often do at
// their minimum), which only a start tried can tell.
bool ResidualsMissAFeature();
// Those residuals beside an arc spread below one half: the end may have laid
// one arc over two features and left a third out, and the start that places
// the arcs apart again can lie beyond the first few a small fit's share of
// evaluations reaches.
bool SpreadArcMissesAFeature();

// A value of parameter kind `kind` at which the element's impedance is that
// of the data: a resistor at the middle of the spectrum (at the top level,
// at its highest frequency), a capacitor and a constant-phase element at
// the middle too (the exponent at 0.8), an inductor at the highest
// frequency, the diffusion elements W, T, O and G at the lowest. Other kinds:
// `startValue`.
double ShapingValue(int kind, bool topLevel, double startValue);

}  // namespace pellucor
