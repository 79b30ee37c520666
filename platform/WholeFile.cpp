#include "platform/WholeFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/syscall.h>
#endif

#include "platform/FileRights.h"

namespace pellucor::platform {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Swaps the names of `temp` and `path`, which holds a plain file, in one
// step. Replacing a file by an ordinary rename makes some file systems (ext4
// among them) push the new file towards the disk at once, which costs far
// more than the write; an exchange does not, and the old file keeps its name
// until the new one has it. False when the file system cannot exchange
// names: the caller then renames. (Only a plain file is swapped: a rename
// refuses to put a file in place of a folder, and an exchange would not.)
bool ExchangeWithExisting(const std::string& temp, const std::string& path) {
#if defined(__linux__) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    return ::syscall(SYS_renameat2, AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)temp;
    (void)path;
    return false;
#endif
}

// What is known of the file about to be replaced, from one look at it.
struct Replaced {
    std::string path;      // the file itself, after any links to it
    bool exists = false;
    bool plainFile = false;
    bool readOnly = false;  // there, and this user may not write it
    unsigned rights = 0;    // its access rights, when it exists
};

Replaced LookAt(const std::string& path) {
    Replaced r;
    r.path = path;
    struct stat st {};
    r.exists = ::lstat(path.c_str(), &st) == 0;
    if (r.exists && S_ISLNK(st.st_mode)) {
        // A link to a file kept elsewhere stays a link: the file it names is
        // the one replaced.
        r.path = FileBehindLinks(path);
        r.exists = ::lstat(r.path.c_str(), &st) == 0;
    }
    if (!r.exists) return r;
    r.plainFile = S_ISREG(st.st_mode);
    r.rights = st.st_mode & 07777;
    // A rename needs only the folder's rights, so a file the person may not
    // write would be replaced all the same. The owner's write right settles
    // the common case without asking the system.
    static const uid_t self = ::geteuid();
    const bool ownWritable = st.st_uid == self && (st.st_mode & S_IWUSR) != 0;
    r.readOnly = !ownWritable && ::access(r.path.c_str(), W_OK) != 0 && errno != ENOENT;
    return r;
}

// Makes a new file for writing in the folder of the file to be replaced,
// under a name no other file has, so two programs saving one file at once,
// or a file that happens to carry a fixed temporary name, cannot meet. The
// name is short enough to be valid whenever the file's own name is. The new
// file has the rights of the one it replaces, or those any new file gets,
// never private ones. Its descriptor, or -1 (errno set).
int CreateTemporaryBeside(const Replaced& target, std::string* temp) {
    const std::filesystem::path p(target.path);
    const std::string stem = (p.parent_path() / ("." + p.filename().string().substr(0, 200) + "-")).string();
    // The open itself refuses a name already taken; a few tries find a free one.
    thread_local unsigned counter = 0;
    static const unsigned long salt = static_cast<unsigned long>(::getpid()) * 2654435761ul;
    int fd = -1;
    std::string name;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        char tag[24];
        const unsigned long t = static_cast<unsigned long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        std::snprintf(tag, sizeof tag, "%08lx", (salt ^ (t * 40503ul) ^ (++counter * 97ul)) & 0xfffffffful);
        name = stem + tag;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    target.exists ? static_cast<mode_t>(target.rights) : 0666);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    // The creation mask may have taken some of the replaced file's rights away.
    struct stat st {};
    if (target.exists &&
        (::fstat(fd, &st) != 0 ||
         ((st.st_mode & 07777) != target.rights && ::fchmod(fd, static_cast<mode_t>(target.rights)) != 0))) {
        const int err = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = err;
        return -1;
    }
    *temp = name;
    return fd;
}

// Writes every byte, forces them to the disk when asked, and closes the file.
// 0, or the error of the first step that failed.
int WriteAndClose(int fd, const std::string& contents, bool durable) {
    int err = 0;
    const char* next = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        next += n;
        left -= static_cast<size_t>(n);
    }
    // The rename must not reach the disk before the data does.
    if (!err && durable && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// What a file's kind says against reading it, from its mode: Read when it
// is a plain file.
WholeRead KindRefusal(mode_t mode) {
    if (S_ISREG(mode)) return WholeRead::Read;
    return S_ISDIR(mode) ? WholeRead::Folder : WholeRead::NotAFile;
}

std::string RefusalText(WholeRead why, size_t byteLimit) {
    switch (why) {
        case WholeRead::Folder: return "it is a folder, not a file";
        case WholeRead::NotAFile: return "it is not a file (a named pipe or a device)";
        default: return "it is larger than " + std::to_string(byteLimit) + " bytes, more than a file of its kind holds";
    }
}

// Closes a descriptor that was only read; its close has nothing to report.
struct ReadDescriptor {
    int fd;
    ~ReadDescriptor() { ::close(fd); }
};

}  // namespace

std::string SystemErrorText(int err) { return err ? std::strerror(err) : "write failed"; }

WholeRead ReadFileWhole(const std::string& path, size_t byteLimit, std::string* contents, std::string* reason) {
    auto refuse = [&](WholeRead why, int err = 0) {
        SetError(reason, why == WholeRead::NotOpened || why == WholeRead::Failed ? SystemErrorText(err)
                                                                                : RefusalText(why, byteLimit));
        return why;
    };
    auto tooLarge = [byteLimit](uintmax_t size) { return size > static_cast<uintmax_t>(byteLimit); };
    // A look at the name first, so that a device is not even opened (opening
    // some does something)...
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && KindRefusal(st.st_mode) != WholeRead::Read)
        return refuse(KindRefusal(st.st_mode));
    // ... and then at what was opened, which may be another thing by now. The
    // open does not wait for a writer to a named pipe.
    int fd = -1;
    do {
        errno = 0;
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A socket cannot be opened at all.
    if (fd < 0) return errno == ENXIO ? refuse(WholeRead::NotAFile) : refuse(WholeRead::NotOpened, errno);
    const ReadDescriptor opened{fd};
    if (::fstat(fd, &st) != 0) return refuse(WholeRead::Failed, errno);
    if (KindRefusal(st.st_mode) != WholeRead::Read) return refuse(KindRefusal(st.st_mode));
    if (tooLarge(static_cast<uintmax_t>(st.st_size))) return refuse(WholeRead::TooLarge);
    // A plain file reads alike with or without the flag; it goes all the same.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        // One byte past the cap at most: enough to know the file grew beyond it.
        const size_t left = byteLimit - text.size();
        const ssize_t n = ::read(fd, buf, left >= sizeof buf ? sizeof buf : left + 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(WholeRead::Failed, errno);
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (tooLarge(text.size())) return refuse(WholeRead::TooLarge);
    }
    if (contents) *contents = std::move(text);
    return WholeRead::Read;
}

bool ReplaceFileWhole(const std::string& path, const std::string& contents, std::string* error, bool durable) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        SetError(error, "no file name");
        return false;
    }
    const Replaced target = LookAt(path);
    if (target.readOnly) {
        SetError(error, SystemErrorText(EACCES));
        return false;
    }
    std::string temp;
    errno = 0;
    const int fd = CreateTemporaryBeside(target, &temp);
    if (fd < 0) {
        SetError(error, SystemErrorText(errno));
        return false;
    }
    const int err = WriteAndClose(fd, contents, durable);
    std::error_code ec;
    if (err != 0) {
        fs::remove(temp, ec);
        SetError(error, SystemErrorText(err));
        return false;
    }
    // The old file stays in place until the new one has taken its name.
    if (!durable && target.plainFile && ExchangeWithExisting(temp, target.path)) {
        // The temporary name now holds the old text.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return true;
    }
    fs::rename(temp, target.path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        SetError(error, ec.message());
        return false;
    }
    return true;
}

}  // namespace pellucor::platform
