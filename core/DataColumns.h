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
    Other,      // a known quantity that is none of these: |Z|, phase, time,
                // admittance
};

struct ColumnName {
    ColumnQuantity quantity = ColumnQuantity::Unknown;
    bool negated = false;  // written with a leading minus ("-Z''", "-Im(Z)/Ohm")
};

// One column's name, without its unit ("(Hz)", "[ohm]", "/Ohm", " in Hz") and
// quotes, letter case ignored.
ColumnName ClassifyColumnName(const std::string& name);

// The names of a header line: split at commas when the rows are separated by
// commas; otherwise at tabs when the line holds one, else at runs of blanks
// (a unit in brackets written apart, "Freq (Hz)", stays with its name).
// Empty names at the end are dropped.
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
};

enum class HeaderVerdict {
    ByPosition,  // no names, or nothing in them speaks against the layout's columns
    ByName,      // the names place the values elsewhere: read them there
    Refused,     // the names say the file holds other quantities
};

// Whether a line of text above rows of `rowFields` fields names their
// columns: one name per field, none of them a value (a note such as
// "E = -0.4 V", "Time 10 min" or "pt 1 2" is none), and among them the
// frequency, or two of the values (Z', Z'', C', C''), or nothing but
// quantities the reader knows. A note that names a quantity among other
// words ("E vs SCE", "phase shift test") names no columns.
bool NamesTheColumns(const std::vector<std::string>& names, size_t rowFields);

// The verdict on a line's names for rows of `rowFields` fields, the layout
// reading the three values from the columns `positions` (a line that does
// not name the columns: ByPosition). `capacitances`: the values are expected
// as C', C'' rather than Z', Z''. `map` is `positions` unless the names place
// the values elsewhere.
HeaderVerdict MapHeaderColumns(const std::vector<std::string>& names, size_t rowFields, bool capacitances,
                               ColumnMap& map, const ColumnMap& positions = ColumnMap());

}  // namespace pellucor
