#pragma once
// The column names of a header line above the rows of a data file (the plain
// layout, and the curve layout's table). Most exports put one line of names
// above their rows ("Freq(Hz),Z'(ohm),Z''(ohm)"); when the names say the
// columns the layout reads hold something other than frequency, Z' and Z''
// (a modulus and a phase, a negated Z', capacitances where impedances are
// expected), reading them by position would load other quantities as the
// impedance. The names decide then: the columns are found by their names, or
// the file is refused. A note above the data (a potential, a temperature)
// names no columns and decides nothing.
#include <string>
#include <vector>

namespace pellucor {

enum class ColumnQuantity {
    Unknown,    // a word the reader does not know: says nothing about the column
    Frequency,  // f, Freq(Hz), frequency, freq/Hz
    ZReal,      // Z', Zre, Zreal, Re(Z), Zr_msd
    ZImag,      // Z'', Zim, Zimag, Im(Z), Zi_msd
    CReal,      // C', Cr, Cr_msd: capacitance data
    CImag,      // C'', Ci, Ci_msd
    Other,      // a known quantity that is none of these: |Z|, phase, admittance
    Record,     // a quantity of another technique's record: potential, current,
                // time, charge, cycle, mode, error flag
};

struct ColumnName {
    ColumnQuantity quantity = ColumnQuantity::Unknown;
    bool negated = false;  // written with a leading minus ("-Z''", "-Im(Z)/Ohm")
    // The unit as written ("mOhm", "kHz", "\xCE\xA9"), or a column tag such as
    // the "a" of "Z'(a)"; empty when the name gives none.
    std::string unit;
};

// One column's name, without its unit ("(Hz)", "[ohm]", "/Ohm", " in Hz") and
// quotes, letter case ignored; the unit is kept apart as written (the case of
// its prefix tells milli from mega).
ColumnName ClassifyColumnName(const std::string& name);

// What the values of a column read as frequency, Z' or Z'', or C' or C'', are
// measured in.
enum class UnitKind { Frequency, Impedance, Capacitance };

enum class UnitReading {
    None,     // no unit, or a tag that is none ("a" in "Z'(a)"): taken as written
    Known,    // a unit of the kind: `factor` takes the values to Hz, ohm or F
    Unknown,  // a unit, but none of this kind the reader knows (mV, s, deg, ohm for a frequency)
};

// Reads `unit` (as ColumnName gives it) as a unit of `kind`. Prefixes m, k, M
// (and u, n, p, G) in front of Hz, Ohm, the ohm sign or F, the words
// (milliohm, kilohertz ...), and impedance or capacitance per area ("Ohm cm2")
// are known; per-area values keep their number.
UnitReading ReadUnit(const std::string& unit, UnitKind kind, double& factor);

// A unit written all in capitals behind an M ("MOHM", "MHZ"): milli or mega
// cannot be told apart, so such a unit is not read as either.
bool CapitalsHideThePrefix(const std::string& unit);

// The names of a header line: split at commas when the rows are separated by
// commas; otherwise at tabs when the line holds one, else at runs of blanks
// (a unit written apart, "Freq (Hz)", "f / Hz", "Z' in mOhm", stays with its
// name). Empty names at the end are dropped.
std::vector<std::string> SplitHeaderNames(const std::string& line, bool commaSeparated);

// The fields of a data row, split the same way as its header (commas, else
// blanks and tabs); empty fields at the end are dropped.
std::vector<std::string> SplitRowFields(const std::string& row, bool commaSeparated);

// Where the three values of a point are (0-based columns) and whether the
// file holds them with the opposite sign (the imaginary part never: its sign
// is the sign options' to turn).
struct ColumnMap {
    int frequency = 0, real = 1, imag = 2;
    bool negateReal = false, negateImag = false;
    // Frequency, real and imaginary column: the factor that takes the values
    // to Hz and ohm (or F), the unit the header gives and the column's name.
    double scale[3] = {1, 1, 1};
    std::string unit[3], name[3];
    int unknownUnit = -1;  // the column (0 to 2) whose unit the reader does not know
};

enum class HeaderVerdict {
    ByPosition,   // no names, or nothing in them speaks against the layout's columns
    ByName,       // the names place the values elsewhere: read them there
    Refused,      // the names say the file holds other quantities
    UnknownUnit,  // a column read gives a unit the reader does not know for it
                  // (the map's unknownUnit says which)
};

// What a line of text above the rows is, for rows of `rowFields` fields.
enum class LineNames {
    Note,     // a title or note: "E -0.4 V", "T = 25C", "Sample Freq Sweep", "Z vs f"
    Columns,  // one name per field: decides what the columns hold
    Record,   // names the quantities of another technique's record (time,
              // potential, current ...) and no frequency, in any count of
              // words: no spectrum, whatever the rows hold
};

// A line names columns when no word of it is a value ("E = -0.4 V", "Time 10
// min", "pt 1 2" are notes), it is no plot title ("Z vs f"), and most of its
// words are quantity names the reader knows (all of them, or the frequency
// or two of a record's quantities among them), or two of them are Z', Z'',
// C' or C'', or it gives one name per tab-separated field with at least one
// known among them. `tabbed`: the line separates its names by tabs.
LineNames ReadLineNames(const std::vector<std::string>& names, size_t rowFields, bool tabbed);

// The verdict on a line's names for rows of `rowFields` fields, the layout
// reading the three values from the columns `positions` (a line that does
// not name the columns: ByPosition). `capacitances`: the values are expected
// as C', C'' rather than Z', Z''. `map` is `positions` unless the names place
// the values elsewhere, with the units of the three columns read.
HeaderVerdict MapHeaderColumns(const std::vector<std::string>& names, size_t rowFields, bool capacitances,
                               ColumnMap& map, const ColumnMap& positions = ColumnMap(), bool tabbed = false);

}  // namespace pellucor
