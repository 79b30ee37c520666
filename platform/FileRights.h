#pragma once
// What a file written under a name of its own and then renamed over another
// must keep of the one it replaces. A rename needs only the folder's rights,
// replaces a symbolic link rather than the file it names, and leaves the new
// file with the rights it was made with (private to its owner, for a
// temporary file); so the writers ask these first.
#include <string>

namespace pellucor::platform {

// Gives `file` the access rights of `replaced`, whose place it is about to
// take; when `replaced` does not exist, the rights any new file gets (0666
// less the umask). False when they cannot be given.
bool TakeAccessRightsOf(const std::string& replaced, const std::string& file);

// The file `path` names after every symbolic link on the way to it has been
// followed, so that a link kept to a file elsewhere stays a link and the file
// is what gets replaced. A link to a file not made yet gives the name the
// file will have. `path` itself when it is no link (or the links loop).
std::string FileBehindLinks(const std::string& path);

// True when a file stands at `path` that this user may not write.
bool IsReadOnlyFile(const std::string& path);

}  // namespace pellucor::platform
