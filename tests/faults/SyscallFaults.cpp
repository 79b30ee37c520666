// The replaced system calls of SyscallFaults.h. The state is plain memory
// (no allocation, no locks), since close() runs everywhere, also while the
// program starts and ends.
#include "SyscallFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Plan {
    bool armed = false;
    char call[16] = {};
    char folder[4096] = {};
    char spared[64] = {};
    int error = 0;
    int failed = 0;
};

Plan g_plan;

template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The call is to fail: armed for it, and the file behind `fd` lies below the folder.
bool Fails(const char* call, int fd) {
    if (!g_plan.armed || std::strcmp(call, g_plan.call) != 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    if (std::strncmp(target, g_plan.folder, std::strlen(g_plan.folder)) != 0) return false;
    const size_t spared = std::strlen(g_plan.spared);
    if (spared > 0 && static_cast<size_t>(n) >= spared && std::strcmp(target + n - spared, g_plan.spared) == 0)
        return false;
    ++g_plan.failed;
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (Fails("write", fd)) {
        errno = g_plan.error;
        return -1;
    }
    return real(fd, buf, count);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (Fails("fsync", fd)) {
        errno = g_plan.error;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    if (Fails("fdatasync", fd)) {
        errno = g_plan.error;
        return -1;
    }
    return real(fd);
}

// A failed close has still released the descriptor, as the system's does.
int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const bool fails = Fails("close", fd);
    const int r = real(fd);
    if (fails) {
        errno = g_plan.error;
        return -1;
    }
    return r;
}

}  // extern "C"

namespace pellucor::testing_support {

FailingCall::FailingCall(const std::string& call, const std::string& folder, int error, const std::string& spared) {
    g_plan = Plan{};
    std::snprintf(g_plan.call, sizeof g_plan.call, "%s", call.c_str());
    std::snprintf(g_plan.folder, sizeof g_plan.folder, "%s", folder.c_str());
    std::snprintf(g_plan.spared, sizeof g_plan.spared, "%s", spared.c_str());
    g_plan.error = error;
    g_plan.armed = true;
}

FailingCall::~FailingCall() { g_plan.armed = false; }

int FailingCall::Failed() const { return g_plan.failed; }

}  // namespace pellucor::testing_support
