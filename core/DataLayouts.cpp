#include "core/DataLayouts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ReadingKit.h"

namespace pellucor {

namespace {

bool HasAt(const std::string& line, size_t pos, const char* text) {
    const size_t n = std::char_traits<char>::length(text);
    return line.size() >= pos + n && line.compare(pos, n, text) == 0;
}

// Older Windows runtimes write a missing value as "1.#QNAN", "-1.#IND" or
// "1.#INF"; the scan takes their "1." for a number. In the middle of a line the
// next field then fails to scan, but a last field would pass as 1 or -1.
bool EndsInWindowsNaN(const char* s, int end) { return s[end] == '#'; }

// The run-time library's scan also takes hexadecimal numbers ("0x10" is 16);
// no instrument writes them, and a field such as "0x10" is the number 0
// followed by other text, so such a field makes the line no data. Only the
// first `end` characters, which the scan read, count: text after the fields
// of the layout is ignored on any data line, whatever it holds.
bool ReadsHexadecimalNumber(const char* s, int end) { return HoldsHexadecimalNumber(s, static_cast<size_t>(end)); }

// A whole field as a decimal number (WholeNumber's rule), and none written
// in hexadecimal.
bool WholeFieldNumber(const std::string& field, double& value) {
    return WholeNumber(field, value) && !HoldsHexadecimalNumber(field.c_str(), field.size());
}

// Six numbers by `format` (which ends in %n), of which the first, fifth and
// sixth are frequency, Z' and Z'': the layouts of the instrument exports.
bool ScanFieldsOneFiveSix(const char* s, const char* format, ScannedRow& row) {
    double v[6];
    int end = 0;
    if (std::sscanf(s, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6 || EndsInWindowsNaN(s, end) ||
        ReadsHexadecimalNumber(s, end))
        return false;
    row.f = v[0];
    row.zr = v[4];
    row.zi = v[5];
    return true;
}

// A line of fields separated by bare commas ("0.0031623,0.0495,-0.0204"),
// the most common export there is. The decimal-comma conversion would run
// such fields together, so they are scanned as written. A decimal-comma line
// separates its fields by blanks and never scans this way: after "1,5" must
// come a comma, not the next field. As in the marker layout, a line with a
// comma followed by a blank is no such line ("1, 2, 3" is no data).
bool ScanCommaFields(const std::string& raw, ScannedRow& row) {
    if (raw.find(',') == std::string::npos || raw.find(", ") != std::string::npos) return false;
    const char* s = raw.c_str();
    int end = 0;
    return std::sscanf(s, "%le , %le , %le%n", &row.f, &row.zr, &row.zi, &end) == 3 && !EndsInWindowsNaN(s, end) &&
           !ReadsHexadecimalNumber(s, end);
}

bool ScanPlainRow(const std::string& raw, const std::string& line, ScannedRow& row) {
    if (ScanCommaFields(raw, row)) {
        row.comma = true;
        return true;
    }
    const char* s = line.c_str();
    int end = 0;
    return std::sscanf(s, "%le %le %le%n", &row.f, &row.zr, &row.zi, &end) == 3 && !EndsInWindowsNaN(s, end) &&
           !ReadsHexadecimalNumber(s, end);
}

bool ScanZMarkerRow(const std::string& raw, const std::string& line, ScannedRow& row) {
    const char* format = "%le , %le , %le , %le , %le , %le%n";
    // Instruments that export this layout also separate the fields by bare
    // commas ("10000,0,0,0,0.0137,0.0071,0,0,0"), which the decimal-comma
    // conversion runs together. A line without a comma followed by a blank
    // has no decimal commas to protect (those files separate fields by
    // ", "), so it is scanned as written.
    return ScanFieldsOneFiveSix(line.c_str(), format, row) ||
           (raw.find(", ") == std::string::npos && ScanFieldsOneFiveSix(raw.c_str(), format, row));
}

bool ScanZPlot2Row(const std::string&, const std::string& line, ScannedRow& row) {
    return ScanFieldsOneFiveSix(line.c_str(), "%le %le %le %le %le %le%n", row);
}

// Where a layout's rows hold frequency, Z' and Z'' (fields counted from 0).
ColumnMap Columns(int frequency, int real, int imag) {
    ColumnMap m;
    m.frequency = frequency;
    m.real = real;
    m.imag = imag;
    return m;
}

// The curve layout's row: point number, time, frequency, Z', Z'' and the
// signal, separated by blanks or tabs. Each field is taken whole: instruments
// now write the time with fractions ("1.541807"), which a scan for two
// integers would split in two, taking every value from the column beside
// its own.
bool ScanCurveRow(const std::string&, const std::string& line, ScannedRow& row) {
    const std::vector<std::string> fields = SplitRowFields(line, false);
    if (fields.size() < 6) return false;
    double value = 0;
    for (size_t i = 0; i < 5; ++i)
        if (!WholeFieldNumber(fields[i], value)) return false;
    int signal = 0;
    return LeadingCount(fields[5], IntMin, IntMax, signal) &&
           ScanMappedRow(fields, Columns(2, 3, 4), row.f, row.zr, row.zi);
}

bool FirstWordIs(const std::string& line, const char* word) {
    const size_t at = line.find_first_not_of(" \t");
    return at != std::string::npos && HasAt(line, at, word);
}

}  // namespace

const std::vector<DataLayoutEntry>& DataLayouts() {
    static const std::vector<DataLayoutEntry> table = {
        {DataLayout::ZPlot2, "ZPLOT2 ASCII", [](const std::string& l) { return HasAt(l, 0, "ZPLOT2 ASCII"); },
         [](const std::string& l) { return FirstWordIs(l, "End Comments"); }, ScanZPlot2Row, false, Columns(0, 4, 5),
         "z txt", "Freq, Ampl, Bias, Time, Z', Z'', GD, Err, Range (tabs)"},
        {DataLayout::ZMarker, "Z-marker export",
         [](const std::string& l) { return HasAt(l, 1, "Z60") || HasAt(l, 1, "ZView") || HasAt(l, 1, "ZPlot"); },
         [](const std::string& l) { return HasAt(l, 3, "Freq"); }, ScanZMarkerRow, false, Columns(0, 4, 5),
         "z z60 txt", "Freq, Ampl, Bias, Time, Z', Z'', GD, Err, Range (commas)"},
        {DataLayout::Curve, "curve table",
         [](const std::string& l) { return HasAt(l, 0, "EISCURVE") || HasAt(l, 0, "EXPLAIN"); },
         [](const std::string& l) { return HasAt(l, 0, "ZCURVE"); }, ScanCurveRow, true, Columns(2, 3, 4), "dta txt",
         "Pt, Time, Freq, Zreal, Zimag, Zsig, or as its names line says"},
        {DataLayout::Plain, "plain", [](const std::string&) { return true; }, nullptr, ScanPlainRow, true,
         Columns(0, 1, 2), "txt dat sim ext", "f, Z', Z'', or as its names line says"},
    };
    return table;
}

const DataLayoutEntry& LayoutOfFirstLine(const std::string& firstLine) {
    const std::vector<DataLayoutEntry>& table = DataLayouts();
    return *std::find_if(table.begin(), table.end(),
                         [&](const DataLayoutEntry& e) { return e.recognise(firstLine); });
}

DataLayout DetectDataLayout(const std::string& firstLine) { return LayoutOfFirstLine(firstLine).layout; }

bool ScanMappedRow(const std::vector<std::string>& fields, const ColumnMap& map, double& f, double& zr,
                   double& zi) {
    const size_t need = static_cast<size_t>(std::max({map.frequency, map.real, map.imag}));
    if (fields.size() <= need) return false;
    if (!WholeFieldNumber(fields[static_cast<size_t>(map.frequency)], f) ||
        !WholeFieldNumber(fields[static_cast<size_t>(map.real)], zr) ||
        !WholeFieldNumber(fields[static_cast<size_t>(map.imag)], zi))
        return false;
    if (map.negateReal) zr = -zr;
    if (map.negateImag) zi = -zi;
    return true;
}

}  // namespace pellucor
