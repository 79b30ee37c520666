#pragma once
// The files a fit leaves behind and their readers: the parameter file (.par)
// with the history file (.hst) beside it, the covariance file (.var) and the
// two iteration-matrix files (.mat: values at the minimum of every iteration,
// .ma2: start point of every iteration).
//
// Every writer builds the whole text first and replaces the old file only
// when the new one is complete (WriteFileAtomically), so a failed save never
// leaves a truncated file in place of a good one. The files a fit writes on
// its own, the covariance file after every minimisation and the
// iteration-matrix files, are renewed many times a run and are therefore not
// forced to the disk before the rename.
// Every reader checks the whole file before it changes anything: a damaged
// file is refused with a message box (caption ReadRefusedCaption) and the
// program state stays as it was.
#include <cstddef>
#include <string>
#include <vector>

#include "core/Bounded.h"
#include "core/NumberText.h"
#include "core/ReadingKit.h"

namespace pellucor {

// Caption of the box that refuses a damaged result file.
inline constexpr const char* ReadRefusedCaption = "Cannot read results...";

// The most bytes a result file is read to. The largest any fit writes, an
// iteration-matrix file of 15 parameters over 40 iterations below a path of
// the system's longest, stays under 20 kB; a file beyond this cap is none of
// them (a device, a pipe, a file chosen by mistake) and is refused unread.
inline constexpr size_t ResultFileByteLimit = size_t{64} << 10;

// ---- Parameter and history files -----------------------------------------

// Writes the parameter file `parFile` of the current results. Sets
// DataFileName := dataFile, ResultsFileName := parFile and SignModeCode (1
// automatic, 2 reversed, 3 unchanged sign of Z''), and parses Code
// (ParseCircuitCode side effects: Kind, ParamCount, ChiSqDivisor,
// MaxEvaluations). Returns false, after a message box naming the file, when
// it cannot be written; an older file of that name then stays as it was.
bool WriteParameterFile(const std::string& dataFile, const std::string& parFile);

// Makes the parameter file the current fit state: sign and weighting options,
// sample area (1.0 for files without an area line), Code, ParamCount and
// Kind, ChiSq (times the ChiSqDivisor of the current PointCount), and per
// parameter Value (start), Sign, LnValue (end), Error and Fixed, and the
// list of free parameters (FreeCount, FreeIndex) from those flags; then
// DataFileName := dataFile and ResultsFileName := parFile.
// Refused when the file does not exist (without a reason: the caller reports
// it), or when it is there but cannot be read or is damaged (with the reason
// for the caller to show, ShowReadResult). After a refusal nothing in the
// state has changed. `savedChiSq`, when given, receives the file's
// chi-squared as written (per points - parameters - 1 of the data it was
// saved with).
ReadResult ReadParameterFile(const std::string& dataFile, const std::string& parFile,
                             double* savedChiSq = nullptr);

// Takes the values of a parameter file for the parameter window's Import:
// ParamCount, Kind, ChiSqDivisor and MaxEvaluations from the file's code,
// ChiSq, SampleArea := 1.0 only for a file without an area line, and per
// parameter Fixed, Sign (of the start column), Value (magnitude of the end
// column) and Error. Code does not change. Read: `code` is the file's
// circuit code. Refused (a file that cannot be opened or is damaged; for the
// caller to show): nothing in the state has changed.
ReadResult ReadParameterFileForImport(const std::string& parFile, std::string& code);

// HistFolder + BaseNameOfPath(parFile) + ".hst".
std::string HistoryFilePath(const std::string& parFile);

// The data file whose results a parameter file holds, as the history file
// saved with it names it (shortened below AppFolder, resolved here). Empty
// when there is no such history file or it names no data file below the
// program folder.
std::string ResultDataFile(const std::string& parFile);

// Whether the results in parFile were computed from the data file `data`:
// the data file its history file names is that file; without a history
// file, parFile is named after that file (its base name, then a character
// that is no letter or digit: ", " and a code, or a word of the person's).
bool ResultsBelongToData(const std::string& parFile, const std::string& data);

// Writes the history file of the last run beside the parameter file `parFile`
// (in HistFolder, see HistoryFilePath), with a line naming the continuation
// the run's end point came from when it went on from a better start
// (IterationHistory::Continuation), and last the frequencies of the points
// in memory, which the results were fitted to (" Frequencies fitted (Hz): n
// points", then seven to a line). Returns false, after a message box naming
// the file, when it cannot be written.
bool WriteHistoryFile(const std::string& parFile);

// The frequencies the results in parFile were fitted to, as the history file
// saved with them lists them. False (out empty) without such a file or list
// (history files written before the list was kept) or with a damaged one.
bool FittedFrequencies(const std::string& parFile, std::vector<double>& out);

// ---- Covariance file ------------------------------------------------------

// CovarsFolder + base name of DataFileName + ", " + Code + ".var".
std::string CovarianceFilePath();

// Writes the covariance file of the current estimate: `covariance` holds the
// (sorted) covariance matrix, addressed [1..ParamCount][1..ParamCount]
// (entries outside the matrix's bounds count as 0); `chi2dof` scales it.
// First sets ResultsFileName := ParFolder + base name of DataFileName + ", "
// + Code + ".par". A file that cannot be written is reported on the error
// sink and, outside batch mode, once in a message box (not again for the
// same file until a write succeeds); the fit goes on either way. Returns
// whether the file was written.
bool WriteCovarianceFile(const Matrix<double>& covariance, double chi2dof);

// ---- Iteration matrix files ----------------------------------------------

// TempFolder + base name of dataFile + ", " + code + ".mat" / ".ma2".
std::string MinimaMatrixPath(const std::string& dataFile, const std::string& code);
std::string StartPointMatrixPath(const std::string& dataFile, const std::string& code);

// Write the .mat file from ValueMatrix and the .ma2 file from StartMatrix for
// iterations 0..IterationCount (with ChiSqPerDof and Ndir). Set PrintTitle
// := "Change of Start Point", make TempFolder end with a separator and parse
// `code` (ParseCircuitCode side effects). Failure is reported as for the
// covariance file; the result tells whether the file was written.
bool WriteMinimaMatrix(const std::string& dataFile, const std::string& code);
bool WriteStartPointMatrix(const std::string& dataFile, const std::string& code);

// Read a .mat (.ma2) file written for `paramCount` parameters into ValueMatrix
// (StartMatrix), ChiSqPerDof, Ndir, IterationCount and Iteration, reading at
// most iterations 0..10. `code` is not used. PrintTitle := "Start Point of
// Each Iteration" always. A missing file changes nothing else (refused
// without a reason); a damaged file is refused with the reason for the
// caller to show (state otherwise unchanged).
ReadResult ReadMinimaMatrix(const std::string& file, int paramCount, const std::string& code);
ReadResult ReadStartPointMatrix(const std::string& file, int paramCount, const std::string& code);

}  // namespace pellucor
