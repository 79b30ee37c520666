#pragma once
// The batch driver's job loop and the loads of a data file with its result
// file, over the core alone (no window): the batch and project-group windows
// and the main window's batch commands call these, tests call them bare.
//
// Every job takes the fit road of the main window (core/FitRoad.h) for one
// pair: the data read, every parameter free, automatic start values
// evaluated once, the fit iterations; then the results saved without asking.
// The road puts back, before each job, everything a job before it may have
// left in the fit state (signs, fixed and search choices, history, sample
// area), so a job's result files are those of fitting that pair alone,
// whatever ran before it.
#include <functional>
#include <string>
#include <vector>

#include "circuitapp/batch/BatchFiles.h"
#include "core/FitRoad.h"
#include "platform/Services.h"

namespace pellucor::circuitapp {

struct BatchJobs {
    std::vector<std::string> models;  // circuit codes, list order
    std::vector<std::string> files;   // data file names without folder, list order
    std::string inputFolder, outputFolder;
    JobMatrix jobs{};
};

// What the driver asks of the windows around it; every member may be empty.
struct BatchLinks {
    // A job's data file became the current one (the main window's caption).
    std::function<void(const std::string& dataFile)> dataFileShown;
    // The model of the jobs that follow (the model dialog's box).
    std::function<void(const std::string& code)> modelShown;
    // Runs the fit iterations, typically inside the progress window; the
    // default runs them as they are.
    IterationsRunner runFit;
    // A row of the job monitor changed.
    std::function<void(int row)> rowChanged;
    // The boxes that only inform, which the jobs raised while they worked,
    // handed over once when the batch ends (however it ends) instead of one
    // box per job; without this link they are shown as one box then.
    std::function<void(const std::vector<platform::HeldMessages::Message>&)> messagesHeld;
};

// One text for what the jobs of a batch reported: each message once, with
// the number of times it came, long ones shortened.
std::string BatchMessagesText(const std::vector<platform::HeldMessages::Message>& held);
inline constexpr const char* BatchMessagesCaption = "Batch processing";

enum class BatchEnd {
    Completed,     // every job ran (some may have failed; see the rows)
    DataRejected,  // a data file was refused: message 2, no further job
    Stopped,       // the progress window was closed: "Forced termination."
};

inline constexpr const char* ForcedTerminationText = "Forced termination.";
inline constexpr const char* ForcedTerminationCaption = "Stopped iteration.... ";

// One row per listed pair, model-major: blank description, three blanks
// for the times (the job loop fills them).
std::vector<JobRow> PreparedJobRows(const BatchJobs& b);

// Runs the ticked jobs, filling `rows` (PreparedJobRows) as it goes. The
// result file of a job is output folder + ParFileNameFor(file, model); a job
// whose fit was refused or whose results could not be written is marked
// failed, never completed.
BatchEnd RunBatchJobs(const BatchJobs& b, std::vector<JobRow>& rows, const BatchLinks& links);

// Writes the parameter and history files of the current results under
// `parFile` without asking (the options window read first). False, after
// the writer's message, when either could not be written.
bool SaveResultsWithoutAsking(const std::string& dataFile, const std::string& parFile);

// "hh:mm:ss:zzz" of the time from `start` to `end` (desktop serial times of
// day) with the hours and their colon blanked; a job over midnight counts on.
std::string ElapsedText(double startSerial, double endSerial);

// ---- loading a data file, with or without its results ----

// The data file becomes the current data set (refused files: "Invalid data
// format."); then a replot. Message 81 with kinetic data. True when read.
bool LoadDataFileByName(const std::string& dataFile);

// How a load of a data file with its result file went.
enum class PairLoad { Loaded, Kinetic, DataRefused, ResultsRefused, OtherData };
// The data file and its result file become the current data and results,
// evaluated once with the result values as start values. A data file or a
// result file that cannot be read stops the load at once with a message,
// and the results of the data before are not shown under the new name.
// Results fitted to points these data do not hold (see CheckFittedPoints)
// are not shown either: the data are, without results, after a message
// (OtherData). Results whose recomputation differs from the saved fit (points
// deleted before the fit, values changed since) are shown recomputed, after
// a note that says so (Loaded).
PairLoad LoadDataAndParFiles(const std::string& dataFile, const std::string& resultFile);

}  // namespace pellucor::circuitapp
