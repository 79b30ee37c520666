#pragma once
// Saving a file without ever leaving a half-written one in place of the good
// one: the text goes to a temporary file beside the target, is flushed and
// closed, and only then renamed over the target. Any failure leaves the old
// file untouched and removes the temporary file. The file keeps what a rename
// alone would lose: a symbolic link to it stays a link, it keeps its access
// rights, and a file the person may not write is not replaced. The writing
// itself is the platform's (platform/WholeFile.h), which the picture files
// share.
#include <cstddef>
#include <functional>
#include <string>

namespace pellucor {

// Writes `contents` byte for byte to `path` as described above. Returns true
// on success; on failure returns false and, when `error` is given, puts a
// short reason there (for example "No such file or directory", or
// "Permission denied" for a read-only file).
// With `durable` the data are forced to the disk before the rename, so even a
// power cut leaves the old or the new file. Files the engine rewrites many
// times in one run (covariance and iteration files) pass false: the old file
// still stays in place until the new one has taken its name (a failed write
// leaves it untouched), and the cost is tens of microseconds, not a disk
// flush.
bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         std::string* error = nullptr, bool durable = true);

// ---- Files a fit renews many times while it runs -------------------------
//
// The covariance file is rewritten after every minimisation, dozens of times
// in a fit, and nothing can read it before the fit ends or lets another
// command run. While a HoldFileWrites object lives (the fit driver opens one
// for each run, and the main window's commands that may simulate one for the
// whole command, so that a refused simulation can drop what the command
// held), HoldFileWrite keeps only the newest text of such a file in memory;
// the files are written (quick rewrite, see above) when the outermost
// HoldFileWrites ends, whichever way it ends (finished, stopped, failed, an
// exception), when ReadWholeFile is asked for one of them, when
// WriteHeldFiles is called, and at program exit. A reader of these files
// therefore goes through ReadWholeFile (or calls WriteHeldFiles first): a
// fit inside a command is not on disk before that command ends.
class HoldFileWrites {
public:
    HoldFileWrites();
    ~HoldFileWrites();
    HoldFileWrites(const HoldFileWrites&) = delete;
    HoldFileWrites& operator=(const HoldFileWrites&) = delete;
};

// Told how the write of a held file went (reason empty on success).
using HeldWriteDone = std::function<void(const std::string& path, bool ok, const std::string& reason)>;

// Inside a HoldFileWrites: keeps `contents` as the text of `path` (replacing a
// text held before) and returns true; `done` is called when it is written.
// Outside one: returns false and keeps nothing (the caller writes now).
bool HoldFileWrite(const std::string& path, const std::string& contents, HeldWriteDone done);

// Makes the text of a held file when the file is written. It must capture
// everything it needs by value: it runs after its caller has returned.
using HeldText = std::function<std::string()>;

// As above, but the text is made only when the file is written: a file
// renewed many times in a run is formatted once, not every time.
bool HoldFileWrite(const std::string& path, HeldText text, HeldWriteDone done);

// Writes every held file now, each by a quick rewrite, and tells its `done`.
void WriteHeldFiles();

// Forgets every held file without writing it: the computation that made the
// texts has been undone, and the files keep what they held before it.
void DropHeldFiles();

// Reads the whole file into `contents`. Returns false (with a reason in
// `error` when given, to follow "cannot be read: ") when the file cannot be
// opened or read, and at once, without waiting or reading on, when it is a
// folder, a named pipe or a device, or larger than `byteLimit` bytes (the
// most a file of its kind holds): platform::ReadFileWhole, which every reader
// of a file a person names goes through. `contents` is then left as it was.
// A held file (see above) is written first, so the reader gets its newest
// text.
bool ReadWholeFile(const std::string& path, size_t byteLimit, std::string* contents, std::string* error = nullptr);

// The text shown when a file could not be saved: names the file (StoredPath,
// as every path a person is shown) and the reason.
std::string SaveFailureText(const std::string& path, const std::string& reason);

// Shows SaveFailureText in a message box with the caption "File not saved".
void ReportSaveFailure(const std::string& path, const std::string& reason);

}  // namespace pellucor
