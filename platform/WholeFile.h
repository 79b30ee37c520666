#pragma once
// Replacing a file without ever leaving a half-written one in place of the
// good one: the bytes go to a new file beside the target, are written,
// forced to the disk when asked and closed, and only then does the new file
// take the target's name. A failure at any step (a short write, a failed
// flush to the disk, a failed close, the rename) leaves the old file as it
// was and removes the new one. The file keeps what a rename alone would
// lose: a symbolic link to it stays a link, it keeps its access rights, and
// a file the person may not write is not replaced. Every writer of the
// programs (result files, settings, pictures) goes through this one.
#include <string>

namespace pellucor::platform {

// Writes `contents` byte for byte to `path` as described above. True on
// success; false otherwise, with a short reason in `error` when given (for
// example "No such file or directory", or "Permission denied" for a
// read-only file). With `durable` the data are forced to the disk before the
// rename, so even a power cut leaves the old or the new file; without it the
// old file still stays in place until the new one has taken its name.
bool ReplaceFileWhole(const std::string& path, const std::string& contents, std::string* error = nullptr,
                      bool durable = true);

// The system's text for an error number ("write failed" for 0).
std::string SystemErrorText(int err);

}  // namespace pellucor::platform
