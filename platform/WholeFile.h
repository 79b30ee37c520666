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
//
// Reading a file whole is here too, for every reader of a file a person
// names: see ReadFileWhole below.
#include <cstddef>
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

// What reading a file whole came to.
enum class WholeRead {
    Read,
    NotOpened,  // missing, no right to read it, ...: the system's reason
    Folder,     // a folder, not a file
    NotAFile,   // a named pipe, a device, a socket
    TooLarge,   // more bytes than the reader's cap
    Failed,     // the read broke off: the system's reason
};

// Reads the file `path` names (after its links) whole into `contents`, when
// it is a plain file of at most `byteLimit` bytes. Nothing waits and nothing
// reads without end: the file is opened without waiting for a writer (a named
// pipe would block a plain open), and what was opened, not merely what the
// name named a moment before, is looked at before a byte is read; a pipe, a
// device (/dev/zero, /dev/urandom, a link to one) or a folder is refused at
// once, and so is a file larger than the cap, by its size, before it is read
// (and no more than the cap and one byte are ever read, for a file growing
// meanwhile). Anything but Read leaves `contents` as it was and puts a short
// reason in `reason` when given, written to follow "cannot be read: " (for
// example "it is a folder, not a file", or the system's "No such file or
// directory").
WholeRead ReadFileWhole(const std::string& path, size_t byteLimit, std::string* contents,
                        std::string* reason = nullptr);

}  // namespace pellucor::platform
