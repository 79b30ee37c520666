#include "core/DataColumns.h"

#include <algorithm>
#include <cctype>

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
    if (words.size() >= 3 && LowerCase(words[words.size() - 2]) == "in") words.resize(words.size() - 2);
    std::string k;
    for (const std::string& word : words) k += LowerCase(word);
    if (!k.empty() && k[0] == '-') {
        c.negated = true;
        k.erase(0, 1);
    }
    // A unit after a slash ("freq/hz", "-im(z)/ohm"); "1/cr" is a reciprocal, no unit.
    const size_t slash = k.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        std::any_of(k.begin(), k.begin() + static_cast<long>(slash), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
        k.erase(slash);
    // A unit or column tag in brackets ("freq(hz)", "z'[ohm]", "z'(a)"); the
    // bracket of "re(z)" names the quantity and stays.
    if (!k.empty() && (k.back() == ')' || k.back() == ']')) {
        const size_t open = k.find_last_of(k.back() == ')' ? '(' : '[');
        if (open != std::string::npos && open > 0) {
            const std::string inside = k.substr(open + 1, k.size() - open - 2);
            if (!OneOf(inside, {"z", "y", "c"})) k.erase(open);
        }
    }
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
                       "yre", "yim", "re(y)", "im(y)", "|c|", "c", "1/cr", "1/ci", "time", "t", "ampl",
                       "amplitude", "gain", "bias", "gd", "err", "error", "range", "e", "ewe", "<ewe>", "i", "<i>",
                       "current", "potential", "voltage", "cycle", "cyclenumber", "cs", "cp", "idc", "vdc", "zsig",
                       "pt", "point", "index", "#"}))
        c.quantity = ColumnQuantity::Other;
    return c;
}

std::vector<std::string> SplitHeaderNames(const std::string& line, bool commaSeparated) {
    if (commaSeparated) return SplitAt(line, ',');
    if (line.find('\t') != std::string::npos) {
        std::vector<std::string> names = SplitAt(line, '\t');
        names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
        return names;
    }
    std::vector<std::string> names;
    for (const std::string& word : SplitAtBlanks(line)) {
        if (!names.empty() && (word[0] == '(' || word[0] == '['))
            names.back() += word;
        else
            names.push_back(word);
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

bool NamesTheColumns(const std::vector<std::string>& names, size_t rowFields) {
    if (names.size() != rowFields || rowFields < 3) return false;
    int values = 0, known = 0;
    bool frequency = false;
    for (const std::string& n : names) {
        // "E = -0.4 V", "T = 25C", "Time 10 min", "pt 1 2": a note with a value.
        if (IsNumberWord(n)) return false;
        const ColumnQuantity q = ClassifyColumnName(n).quantity;
        if (q != ColumnQuantity::Unknown) ++known;
        if (q == ColumnQuantity::Frequency) frequency = true;
        if (q == ColumnQuantity::ZReal || q == ColumnQuantity::ZImag || q == ColumnQuantity::CReal ||
            q == ColumnQuantity::CImag)
            ++values;
    }
    // A note names a quantity or two among other words ("E vs SCE", "phase
    // shift test"); a header names the frequency or the values, or nothing
    // but quantities.
    return frequency || values >= 2 || known == static_cast<int>(names.size());
}

HeaderVerdict MapHeaderColumns(const std::vector<std::string>& names, size_t rowFields, bool capacitances,
                               ColumnMap& map, const ColumnMap& positions) {
    map = positions;
    const size_t last = static_cast<size_t>(std::max({positions.frequency, positions.real, positions.imag}));
    if (!NamesTheColumns(names, rowFields) || rowFields <= last) return HeaderVerdict::ByPosition;
    const ColumnQuantity real = capacitances ? ColumnQuantity::CReal : ColumnQuantity::ZReal;
    const ColumnQuantity imag = capacitances ? ColumnQuantity::CImag : ColumnQuantity::ZImag;
    std::vector<ColumnName> cols;
    for (const std::string& n : names) cols.push_back(ClassifyColumnName(n));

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
    if (!contradicted) return HeaderVerdict::ByPosition;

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
    return HeaderVerdict::ByName;
}

}  // namespace pellucor
