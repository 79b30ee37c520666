#include "core/DataColumns.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace pellucor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void DropEmptyTail(std::vector<std::string>& v) {
    while (!v.empty() && v.back().empty()) v.pop_back();
}

std::vector<std::string> SplitAt(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(Trimmed(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    DropEmptyTail(out);
    return out;
}

std::vector<std::string> SplitAtBlanks(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const size_t b = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

std::string LowerCase(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return s == n; });
}

}  // namespace

ColumnName ClassifyColumnName(const std::string& raw) {
    ColumnName c;
    std::string name = Trimmed(raw);
    // A name in quotes, as spreadsheets write them.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    // A unit written as words: "Frequency in Hz", "Phase in deg".
    std::vector<std::string> words = SplitAtBlanks(name);
    if (words.size() >= 3 && LowerCase(words[words.size() - 2]) == "in") {
        c.unit = words.back();
        words.resize(words.size() - 2);
    }
    // The words in their own case, blanks between, until the unit is apart
    // ("Z' (kOhm cm2)" gives "kOhm cm2"); then run together.
    std::string k;
    for (const std::string& word : words) k += (k.empty() ? "" : " ") + word;
    if (!k.empty() && k[0] == '-') {
        c.negated = true;
        k.erase(0, 1);
    }
    auto takeUnit = [&](size_t from, size_t to) {
        if (c.unit.empty()) c.unit = Trimmed(k.substr(from, to - from));
    };
    // A unit or column tag in brackets ("freq(hz)", "z'[ohm]", "z'(a)",
    // "omega(rad/s)"); the bracket of "re(z)" names the quantity and stays.
    if (!k.empty() && (k.back() == ')' || k.back() == ']')) {
        const size_t open = k.find_last_of(k.back() == ')' ? '(' : '[');
        if (open != std::string::npos && open > 0) {
            const std::string inside = LowerCase(Trimmed(k.substr(open + 1, k.size() - open - 2)));
            if (!OneOf(inside, {"z", "y", "c"})) {
                takeUnit(open + 1, k.size() - 1);
                k.erase(open);
            }
        }
    }
    // A unit after a slash ("freq/hz", "-im(z)/ohm"); "1/cr" is a reciprocal, no unit.
    const size_t slash = k.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        std::any_of(k.begin(), k.begin() + static_cast<long>(slash), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); })) {
        takeUnit(slash + 1, k.size());
        k.erase(slash);
    }
    k.erase(std::remove(k.begin(), k.end(), ' '), k.end());
    k = LowerCase(k);
    // Angle brackets mark a mean over the period ("<Ewe>", "<I>/mA").
    k.erase(std::remove_if(k.begin(), k.end(), [](char ch) { return ch == '<' || ch == '>'; }), k.end());
    // The export tables tag their columns measured and calculated (a saved
    // simulation holds its spectrum in the calculated columns).
    if (k.size() > 4 && (k.compare(k.size() - 4, 4, "_msd") == 0 || k.compare(k.size() - 4, 4, "_cal") == 0))
        k.erase(k.size() - 4);

    if (OneOf(k, {"f", "freq", "freq.", "frequency", "frequencies", "fr"}))
        c.quantity = ColumnQuantity::Frequency;
    else if (OneOf(k, {"z'", "zre", "zreal", "z_re", "z_real", "zr", "re(z)", "rez", "re", "real", "z'real",
                       "zprime", "realz", "real(z)"}))
        c.quantity = ColumnQuantity::ZReal;
    else if (OneOf(k, {"z''", "z\"", "zim", "zimag", "z_im", "z_imag", "zi", "im(z)", "imz", "im", "imag",
                       "imaginary", "z'imag", "zdoubleprime", "imagz", "imag(z)", "zimg"}))
        c.quantity = ColumnQuantity::ZImag;
    else if (OneOf(k, {"c'", "cr", "cre", "creal", "re(c)"}))
        c.quantity = ColumnQuantity::CReal;
    else if (OneOf(k, {"c''", "c\"", "ci", "cim", "cimag", "im(c)"}))
        c.quantity = ColumnQuantity::CImag;
    else if (OneOf(k, {"|z|", "z", "zmod", "mod(z)", "modulus", "|z|mod", "magnitude", "phase", "phase(z)",
                       "angle", "theta", "phi", "zphz", "zphase", "|y|", "y", "y'", "y''", "yr", "yi",
                       "yre", "yim", "re(y)", "im(y)", "|c|", "c", "1/cr", "1/ci", "ampl",
                       "amplitude", "gain", "bias", "gd", "range", "cs", "cp", "zsig", "pt", "point", "index",
                       "#"}))
        c.quantity = ColumnQuantity::Other;
    else if (OneOf(k, {"time", "t", "err", "error", "e", "ewe", "ece", "ewe-ece", "i", "current", "potential",
                       "voltage", "cycle", "cyclenumber", "idc", "vdc", "mode", "q", "charge", "(q-qo)", "dq",
                       "capacity", "energy", "power", "step", "ns"}))
        c.quantity = ColumnQuantity::Record;
    return c;
}

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The unit's base name in front of its area ("Ohm cm2", "F/cm^2", "Ohm.cm²"),
// which per-area data write: the number stays as it is.
std::string WithoutArea(const std::string& unit) {
    for (const char* area : {"cm2", "cm^2", "cm\xC2\xB2"}) {
        if (!EndsWith(unit, area)) continue;
        std::string u = unit.substr(0, unit.size() - std::char_traits<char>::length(area));
        for (const char* sep : {"\xC2\xB7", "*", ".", "-", "/", " "})
            if (EndsWith(u, sep)) return u.substr(0, u.size() - std::char_traits<char>::length(sep));
        return u;
    }
    return unit;
}

// The factor of an SI prefix as written (case tells milli from mega).
bool PrefixFactor(const std::string& p, double& factor) {
    if (p.empty()) factor = 1;
    else if (p == "m") factor = 1e-3;
    else if (p == "k" || p == "K") factor = 1e3;
    else if (p == "M") factor = 1e6;
    else if (p == "G") factor = 1e9;
    else if (p == "u" || p == "\xC2\xB5" || p == "\xCE\xBC" || p == "\xB5") factor = 1e-6;
    else if (p == "n") factor = 1e-9;
    else if (p == "p") factor = 1e-12;
    else return false;
    return true;
}

// The factor of a prefix written as a word ("milli", "kilo").
bool PrefixWordFactor(const std::string& p, double& factor) {
    static const std::pair<const char*, double> words[] = {{"", 1},        {"milli", 1e-3}, {"kilo", 1e3},
                                                           {"mega", 1e6},  {"giga", 1e9},   {"micro", 1e-6},
                                                           {"nano", 1e-9}, {"pico", 1e-12}};
    for (const auto& [word, f] : words)
        if (p == word) {
            factor = f;
            return true;
        }
    return false;
}

}  // namespace

bool CapitalsHideThePrefix(const std::string& written) {
    const std::string unit = Trimmed(written);
    if (unit.size() < 3 || unit[0] != 'M') return false;
    bool letters = false;
    for (size_t i = 1; i < unit.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(unit[i]);
        if (std::islower(ch)) return false;
        if (std::isupper(ch)) letters = true;
    }
    return letters;
}

UnitReading ReadUnit(const std::string& written, UnitKind kind, double& factor) {
    factor = 1;
    const std::string unit = Trimmed(written);
    if (unit.empty()) return UnitReading::None;
    // Tags of measured and calculated columns ("Z'(a)", "Z''(b)"), and numbers.
    const std::string lower = LowerCase(unit);
    if (OneOf(lower, {"a", "b", "msd", "cal", "calc", "fit", "meas", "measured", "sim"}) ||
        std::all_of(unit.begin(), unit.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return UnitReading::None;
    if (CapitalsHideThePrefix(unit)) return UnitReading::Unknown;
    const std::string u = kind == UnitKind::Frequency ? unit : WithoutArea(unit);
    const std::string ul = LowerCase(u);
    // The unit's symbols and words, each with what its prefix may be written as.
    std::vector<std::string> symbols, names;
    switch (kind) {
        case UnitKind::Frequency:
            symbols = {"hz"};
            names = {"hertz"};
            break;
        case UnitKind::Impedance:
            symbols = {"ohm", "ohms", "\xCE\xA9", "\xE2\x84\xA6"};
            names = {"ohm", "ohms", "hm", "hms"};  // "kilohm", "megohms"
            break;
        case UnitKind::Capacitance:
            symbols = {"F"};
            names = {"farad", "farads"};
            break;
    }
    for (const std::string& sym : symbols) {
        // Symbols match in any case ("Hz", "HZ", "OHM"); F for farad only as a capital.
        const bool caseFree = kind != UnitKind::Capacitance;
        if (caseFree ? !EndsWith(ul, LowerCase(sym)) : !EndsWith(u, sym)) continue;
        if (PrefixFactor(u.substr(0, u.size() - sym.size()), factor)) return UnitReading::Known;
    }
    for (const std::string& name : names) {
        if (!EndsWith(ul, name)) continue;
        std::string prefix = ul.substr(0, ul.size() - name.size());
        // "kilohm" and "megohm" drop the o of the prefix.
        if (name.rfind("hm", 0) == 0) {
            if (prefix != "kilo" && prefix != "mego") continue;
            prefix = prefix == "kilo" ? "kilo" : "mega";
        }
        if (PrefixWordFactor(prefix, factor)) return UnitReading::Known;
    }
    factor = 1;
    return UnitReading::Unknown;
}

std::vector<std::string> SplitHeaderNames(const std::string& line, bool commaSeparated) {
    if (commaSeparated) return SplitAt(line, ',');
    if (line.find('\t') != std::string::npos) {
        std::vector<std::string> names = SplitAt(line, '\t');
        names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
        return names;
    }
    // A unit written apart stays with its name: "Freq (Hz)", "Z' (Ohm cm2)",
    // "f / Hz", "Z' in milliohm".
    std::vector<std::string> names;
    bool joinNext = false;
    for (const std::string& word : SplitAtBlanks(line)) {
        const bool openBracket = !names.empty() && std::count(names.back().begin(), names.back().end(), '(') +
                                                           std::count(names.back().begin(), names.back().end(), '[') >
                                                       std::count(names.back().begin(), names.back().end(), ')') +
                                                           std::count(names.back().begin(), names.back().end(), ']');
        if (!names.empty() && (joinNext || openBracket || word[0] == '(' || word[0] == '[' || word[0] == '/' ||
                               names.back().back() == '/')) {
            names.back() += " " + word;
            joinNext = false;
        } else if (!names.empty() && LowerCase(word) == "in") {
            names.back() += " in";
            joinNext = true;
        } else {
            names.push_back(word);
        }
    }
    return names;
}

std::vector<std::string> SplitRowFields(const std::string& row, bool commaSeparated) {
    return commaSeparated ? SplitAt(row, ',') : SplitAtBlanks(row);
}

namespace {

// A word that begins as a number ("25", "-0.4", "25C", "-0.65V", "10:32",
// "1e-5"): a value, not the name of a column. A known name such as "1/Cr"
// is a name.
bool IsNumberWord(const std::string& word) {
    if (ClassifyColumnName(word).quantity != ColumnQuantity::Unknown) return false;
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (i < word.size() && word[i] == '.') ++i;
    return i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
}

}  // namespace

LineNames ReadLineNames(const std::vector<std::string>& names, size_t rowFields, bool tabbed) {
    int values = 0, known = 0, knownBesideMarks = 0, records = 0;
    bool frequency = false;
    for (const std::string& n : names) {
        // "E = -0.4 V", "T = 25C", "Time 10 min", "pt 1 2": a note with a value.
        if (IsNumberWord(n)) return LineNames::Note;
        // "Impedance vs Frequency", "Z vs f", "E vs SCE": a title.
        if (OneOf(LowerCase(n), {"vs", "vs.", "versus"})) return LineNames::Note;
        const ColumnQuantity q = ClassifyColumnName(n).quantity;
        if (q == ColumnQuantity::Unknown) continue;
        ++known;
        if (n != "#") ++knownBesideMarks;
        if (q == ColumnQuantity::Frequency) frequency = true;
        if (q == ColumnQuantity::Record) ++records;
        if (q == ColumnQuantity::ZReal || q == ColumnQuantity::ZImag || q == ColumnQuantity::CReal ||
            q == ColumnQuantity::CImag)
            ++values;
    }
    // A title or note names a quantity among other words ("Sample Freq
    // Sweep", "phase shift test"); names are mostly names, and among them
    // the frequency, or two quantities of another technique's record, or
    // nothing else ("Current range auto", "Phase angle test" are notes).
    const int count = static_cast<int>(names.size());
    const bool mostly = 2 * known > count && (known == count || frequency || records >= 2);
    const bool named = mostly || values >= 2 || (tabbed && names.size() == rowFields && knownBesideMarks >= 1);
    if (!named) return LineNames::Note;
    if (names.size() == rowFields && rowFields >= 3) return LineNames::Columns;
    // Names of another technique's record in another count than the rows'
    // fields ("cycle number" in two words): still no spectrum.
    return records >= 2 && !frequency ? LineNames::Record : LineNames::Note;
}

HeaderVerdict MapHeaderColumns(const std::vector<std::string>& names, size_t rowFields, bool capacitances,
                               ColumnMap& map, const ColumnMap& positions, bool tabbed) {
    map = positions;
    const LineNames kind = ReadLineNames(names, rowFields, tabbed);
    if (kind == LineNames::Record) return HeaderVerdict::Refused;
    const size_t last = static_cast<size_t>(std::max({positions.frequency, positions.real, positions.imag}));
    if (kind != LineNames::Columns || rowFields <= last) return HeaderVerdict::ByPosition;
    const ColumnQuantity real = capacitances ? ColumnQuantity::CReal : ColumnQuantity::ZReal;
    const ColumnQuantity imag = capacitances ? ColumnQuantity::CImag : ColumnQuantity::ZImag;
    std::vector<ColumnName> cols;
    for (const std::string& n : names) cols.push_back(ClassifyColumnName(n));
    auto any = [&](ColumnQuantity q) {
        return std::any_of(cols.begin(), cols.end(), [&](const ColumnName& c) { return c.quantity == q; });
    };
    // Time, potential, current and no frequency: another technique's record,
    // whatever the columns the layout reads are called.
    if (any(ColumnQuantity::Record) && !any(ColumnQuantity::Frequency)) return HeaderVerdict::Refused;

    // The columns the layout reads, unless a name says otherwise. The sign
    // of the imaginary column is not the name's to decide: the sign options
    // turn it as for every file (the programs' own files hold -Z'' under the
    // name Zi), so "-Z''" and "-Im(Z)" name the column the layout reads there.
    const int column[3] = {positions.frequency, positions.real, positions.imag};
    const ColumnQuantity expected[3] = {ColumnQuantity::Frequency, real, imag};
    bool contradicted = false;
    for (int i = 0; i < 3; ++i) {
        const ColumnName& c = cols[static_cast<size_t>(column[i])];
        if (c.quantity == ColumnQuantity::Unknown) continue;
        if (c.quantity != expected[i] || (c.negated && i < 2)) contradicted = true;
    }
    HeaderVerdict verdict = HeaderVerdict::ByPosition;
    if (contradicted) {
        // The one column of each quantity; none or two of one is no mapping.
        auto only = [&](ColumnQuantity q, int& at, bool& negated) {
            at = -1;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (cols[i].quantity != q) continue;
                if (at >= 0) return false;
                at = static_cast<int>(i);
                negated = cols[i].negated;
            }
            return at >= 0;
        };
        bool negatedFrequency = false;
        if (!only(ColumnQuantity::Frequency, map.frequency, negatedFrequency) || negatedFrequency ||
            !only(real, map.real, map.negateReal) || !only(imag, map.imag, map.negateImag)) {
            map = positions;
            return HeaderVerdict::Refused;
        }
        map.negateImag = false;
        verdict = HeaderVerdict::ByName;
    }

    // The units of the columns read: values in mOhm or kHz are taken to ohm
    // and Hz; a unit the reader does not know is never read as either.
    const int read[3] = {map.frequency, map.real, map.imag};
    for (int i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(read[i]);
        const UnitKind unitKind = i == 0          ? UnitKind::Frequency
                                  : capacitances ? UnitKind::Capacitance
                                                 : UnitKind::Impedance;
        map.name[i] = Trimmed(names[at]);
        map.unit[i] = cols[at].unit;
        switch (ReadUnit(cols[at].unit, unitKind, map.scale[i])) {
            case UnitReading::None: map.unit[i].clear(); break;
            case UnitReading::Known: break;
            case UnitReading::Unknown: map.unknownUnit = i; return HeaderVerdict::UnknownUnit;
        }
    }
    return verdict;
}

}  // namespace pellucor
