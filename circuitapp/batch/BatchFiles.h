#pragma once
// The batch set-up files and the readable lists the batch and project groups
// leave behind, as texts (so tests compare them byte for byte) and as files.
//
//   set-up (.cfg)    model list file, data list file, input folder, output
//                    folder: four lines, CR LF, paths kept short (StoredPath)
//   models (.mdl), data files (.lst), group (.grp): one item a line, CR LF
//   job check (.chk) the 40 job entries, "%2d \n" each
//   job list (.tmp)  date line, set-up, models, folders, files, one line per
//                    (model, file) pair, "selected" or "skipped"
//   statistics (.sta) one block per job row of the job monitor
//   group folders (.fdr) data folder, parameter folder: two lines, CR LF
//   member list (.prj) date line, group file, folders, count, members
//
// Every reader takes a file whole and refuses it (false, state unchanged)
// when it cannot be read or does not hold what its layout promises.
#include <array>
#include <string>
#include <vector>

namespace pellucor::circuitapp {

// The job boxes cover four models and ten data files.
inline constexpr int MaxBatchModels = 4;
inline constexpr int MaxBatchFiles = 10;
inline constexpr int JobMatrixSize = MaxBatchModels * MaxBatchFiles;
using JobMatrix = std::array<int, JobMatrixSize>;

// Entry of model m and file f (both 0-based).
constexpr int JobIndex(int model, int file) { return model * MaxBatchFiles + file; }
// Entries equal to 1 over the listed pairs (models x files, at most 4 x 10).
int CountSelectedJobs(const JobMatrix& jobs, int models, int files);

// Alphabetical without regard to case, as the set-up and group lists keep
// their items.
void SortCaseless(std::vector<std::string>& items);

// "<date>,  <time>" of now: "mm/dd/yyyy" with a decimal point, else
// "yyyy.mm.dd".
std::string DateTimeLine(bool periodDecimal);

// `setupFile` without its extension, then `extension`.
std::string SetupCompanion(const std::string& setupFile, const std::string& extension);

struct SetupPaths {
    std::string modelList, dataList, inputFolder, outputFolder;  // whole paths
};
std::string SetupFileText(const std::string& appFolder, const SetupPaths& p);
// The four lines of a set-up file as written (StoredPath forms).
bool ParseSetupText(const std::string& text, std::vector<std::string>& lines);

// One item a line, each ended by CR LF.
std::string ListFileText(const std::vector<std::string>& items);
std::vector<std::string> ListFileItems(const std::string& text);

std::string JobCheckText(const JobMatrix& jobs);
// 40 lines, each an integer; false otherwise, with every entry of `jobs` 0.
bool ParseJobCheckText(const std::string& text, JobMatrix& jobs);

struct JobListContent {
    std::string dateLine, setupFile;
    std::vector<std::string> models, files;
    std::string inputLine, outputLine;  // as the set-up window shows them
    JobMatrix jobs{};
};
std::string JobListText(const JobListContent& c);

// One row of the job monitor: a (model, data file) pair.
struct JobRow {
    std::string description;
    bool ticked = false;  // a job
    // A job that ran but whose results could not be saved: never "Completed".
    bool failed = false;
    std::string started, completed, elapsed;
};
inline constexpr const char* CompletedLine = "Completed.------ Start time, end time, and execution time : ";
inline constexpr const char* FailedLine = "Failed.------ Start time, end time, and execution time : ";
inline constexpr const char* SkippedLine = "Skipped... ";

struct StatisticsContent {
    std::string dateLine, fileLine, inputLine, outputLine;
    std::vector<JobRow> rows;
};
std::string StatisticsText(const StatisticsContent& c);
// Whole lines, whatever their length. False, with `why` set, when the file
// ends before its rows or its count is no number; `out` is then unchanged.
bool ParseStatisticsText(const std::string& text, StatisticsContent& out, std::string& why);

std::string GroupFolderText(const std::string& dataFolder, const std::string& parFolder);
struct MemberListContent {
    std::string dateLine, groupFile, dataFolder, parFolder;
    std::vector<std::string> members;
};
std::string MemberListText(const MemberListContent& c);

// The whole file as text. False, with `why` a sentence for a message box,
// when it cannot be opened or read to its end, is no file (a folder, a named
// pipe, a device), is larger than any of these files can be (the data
// reader's limit), or holds bytes that no text file holds.
bool ReadTextFile(const std::string& path, std::string& out, std::string& why);
bool ReadWholeTextFile(const std::string& path, std::string& out);

// A path, name or line as a message box shows it: at most `width`
// characters, the middle left out ("...") and bytes that are no text shown
// as "?", so a damaged file can neither stretch a box across the screen nor
// fill it with garbage.
std::string ShortForDisplay(const std::string& text, size_t width = 80);
// A path so shown: in the form every path is shown in (StoredPath: ".../"
// inside the program folder, else whole), then cut as above.
std::string PathForDisplay(const std::string& path, size_t width = 80);

}  // namespace pellucor::circuitapp
