#pragma once
// Impedance data files: one point per line (frequency, Z', Z''), in the plain
// three-column layout the programs write, or in the export layouts of other
// impedance programs recognised by a marker in the first line (the table of
// layouts: core/DataLayouts.h).
#include <cstddef>
#include <iosfwd>
#include <string>

#include "core/DataLayouts.h"
#include "core/ProgramState.h"
#include "core/ReadingKit.h"

namespace pellucor {

// Reads a spectrum into State().Spectrum. Refused (with the reason) when the
// file holds too few or too many points, more than one spectrum (a sweep that
// runs its way again over a decade of the frequencies read, or comes back
// over most of them), columns its header names as other quantities (another
// technique's record: time, potential, current), a unit its header gives
// that the reader does not know, or cannot be opened or read to its end;
// a folder, a named pipe, a device or a file larger than DataFileByteLimit is
// refused at once, before a byte of it is read (platform::ReadFileWhole);
// read with a note when rows gave no point that can be used (wherever they
// are), or text lines between data lines gave none, when the header's units
// (mOhm, kHz ...) were applied, or when frequencies read before were measured
// again (a drift check) and read into the one spectrum. The reader
// shows nothing: the caller shows the result (ShowReadResult). A refused
// file leaves the current spectrum and its settings as they were. The reader
// does not change DataFileName.
// Capacitances are read while ReadCData is set, except from the file
// Files.WrittenAsImpedances, which is also read without the sign detection
// (only the reversed-sign option turns its Z'' over, as its writer expects).
ReadResult ReadImpedanceData(const std::string& path);
// 200 lines of 254 characters are about 50 kB; a file that has given this many
// bytes without 200 points is no spectrum (a device, a pipe that never ends, a
// file chosen by mistake) and is given up.
constexpr size_t DataFileByteLimit = size_t{1} << 20;

// The same from text already open (tests feed text inline). Lines are read
// to at most 254 characters, no more than `byteLimit` bytes in all.
ReadResult ReadImpedanceData(std::istream& in, size_t byteLimit = DataFileByteLimit);

// Why `area` cannot become the sample area of the data read from `dataFile`
// ("" when no data are loaded), or "" when it can. The reader multiplies
// every impedance by the area: an area that is no number above 0, or one
// that takes a point of the file beyond the numbers the program computes
// with (1E308, or 1E-308, times a few ohms), would lose points, or all of
// them. The file is read as the new area would read it, into scratch: the
// state stays as it is. A file that cannot be read for another reason is
// left to the read that follows.
std::string SampleAreaRefusal(double area, const std::string& dataFile);

// Points 1..PointCount of the six data rows by falling frequency (exchange
// sort; equal frequencies keep their order).
void SortByFrequency();
void SortByFrequency(SpectrumBlock& spectrum);

// After an accepted read: data flags set, model and result flags cleared,
// replot, and the parameter window freed with start values 1.0.
void AfterDataLoaded();

// Whether the data reader accepts a file, read into scratch storage: the
// current spectrum, its file name and every other part of the program state
// stay as they were (the reader's own message boxes still say why a file
// is refused).
bool DataFileReadable(const std::string& path);

// Forgets where the previous spectrum came from (a reaction-model window, a
// batch result, a Kramers-Kronig or extrapolated view) when new measured data
// replace it, so that they are titled, saved and fitted as measured data.
void ResetDataOrigin();

}  // namespace pellucor
