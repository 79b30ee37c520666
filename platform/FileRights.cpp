/*
 * Copies permission bits, follows symbolic links and tests for write access, for code that renames
 * a new file over an old one.
 */
#include "platform/FileRights.h"

#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pellucor::platform {

bool TakeAccessRightsOf(const std::string& replaced, const std::string& file) {
#if defined(__unix__) || defined(__APPLE__)
    struct stat st {};
    mode_t mode = 0;
    if (::stat(replaced.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask
        // of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::chmod(file.c_str(), mode) == 0;
#else
    (void)replaced;
    (void)file;
    return true;
#endif
}

std::string FileBehindLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    // The limit the system itself puts on a chain of links.
    for (int step = 0; step < 40; ++step) {
        std::error_code ec;
        // A missing name is no link either, so a link to a file not made yet ends here with its
        // target's name.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return path;
        // A relative target counts from the link's own folder: /a/link to sub/f gives /a/sub/f.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return path;
}

bool IsReadOnlyFile(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
    // Existence is asked first, since W_OK fails for a missing file too.
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
#else
    std::error_code ec;
    const auto perms = std::filesystem::status(path, ec).permissions();
    return !ec && std::filesystem::exists(path, ec) &&
           (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
#endif
}

}  // namespace pellucor::platform
