#pragma once
// The layouts of impedance data files the reader knows, as one table: how
// each is recognised by its first line, where its data start, how a row is
// scanned, its file extensions and the columns of its rows. The reader walks
// the table (ReadPoints); a new layout is one entry and its row scanner.
#include <string>
#include <vector>

#include "core/DataColumns.h"

namespace pellucor {

enum class DataLayout {
    Plain,    // every line "f Z' Z''"
    ZMarker,  // "Z60", "ZView" or "ZPlot" in line 1; data after the "Freq" line
    Curve,    // line 1 begins "EISCURVE" or "EXPLAIN"; data after the "ZCURVE" line:
              // point, time, Freq, Z', Z'', signal, or the columns a names line gives
    ZPlot2,   // line 1 begins "ZPLOT2 ASCII"; data after the "End Comments" line,
              // tab-separated Freq, Ampl, Bias, Time, Z', Z'', GD, Err, Range
};

// A data row as a layout's scanner reads it.
struct ScannedRow {
    double f = 0, zr = 0, zi = 0;  // frequency, Z', Z'' from the layout's columns
    bool comma = false;            // fields separated by bare commas, scanned as written
};

struct DataLayoutEntry {
    DataLayout layout;
    const char* name;
    // Whether line 1 (after decimal commas became points) marks the layout.
    bool (*recognise)(const std::string& firstLine);
    // The line that opens the data block, itself no data; nullptr: the data
    // begin with line 1.
    bool (*opensData)(const std::string& line);
    // One row: `raw` as written, `line` after the decimal-comma conversion;
    // false for a line that is no row of the layout.
    bool (*scanRow)(const std::string& raw, const std::string& line, ScannedRow& row);
    // A names line above the first row decides which columns hold what, and
    // their units.
    bool namesDecide;
    // Where the scanner takes frequency, Z' and Z'' (fields counted from 0).
    ColumnMap columns;
    const char* extensions;   // the file extensions the layout is written with
    const char* columnNames;  // the fields of a row, in order
};

// The table, the most specific marker first; the last entry, the plain
// layout, takes every file no marker claims.
const std::vector<DataLayoutEntry>& DataLayouts();

// The entry whose marker line 1 carries (line 1 after CommaToPoint).
const DataLayoutEntry& LayoutOfFirstLine(const std::string& firstLine);
DataLayout DetectDataLayout(const std::string& firstLine);

// A point from whole fields at the columns of `map` (its signs applied, not
// its units); false when a field is missing or no decimal number.
bool ScanMappedRow(const std::vector<std::string>& fields, const ColumnMap& map, double& f, double& zr,
                   double& zi);

}  // namespace pellucor
