#pragma once
// A guard for tests of readers that must not wait or read without end: a
// read that waits for a writer to a named pipe, or reads /dev/zero, would
// otherwise hang the whole test run or fill the memory. While a Watchdog
// lives it watches the clock; when the time is up it opens the named pipes
// it was given for writing and closes them again, which ends a reader's
// wait on them (the reader sees an empty file, and the test's own clock
// shows the wait). When the step has still not ended after a second spell,
// the test program ends with a message that names the step.
//
// Also here: the things that may stand under a file's name where a reader
// expects a small plain file, and a look at what stands under a name, to
// tell that a reader left it as it was.
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pellucor::testing_support {

class Watchdog {
public:
    Watchdog(std::string step, std::chrono::milliseconds limit, std::vector<std::string> pipes = {})
        : step_(std::move(step)), limit_(limit), pipes_(std::move(pipes)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_);
        if (cv_.wait_for(lock, limit_, [this] { return done_; })) return;
        for (const std::string& p : pipes_) {
            const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
        if (cv_.wait_for(lock, limit_, [this] { return done_; })) return;
        std::fprintf(stderr, "\n%s did not end within %lld ms: the test program ends here.\n", step_.c_str(),
                     static_cast<long long>(2 * limit_.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string step_;
    std::chrono::milliseconds limit_;
    std::vector<std::string> pipes_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;  // last: it starts once the rest is set up
};

// What stands under a name: its kind, its size when a plain file, its target when a link.
inline std::string WhatStandsUnder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    const std::uintmax_t size = fs::is_regular_file(st) ? fs::file_size(path, ec) : 0;
    return std::to_string(static_cast<int>(st.type())) + "/" + std::to_string(size) + "/" +
           (fs::is_symlink(st) ? fs::read_symlink(path, ec).string() : std::string());
}

// A thing that is no file a reader can take, made under a name.
struct NoFileKind {
    const char* name;
    std::function<bool(const std::string&)> make;  // false when it could not be made
    const char* why;                                 // what a reader's reason says of it
};

// A named pipe (a plain open waits for a writer), a link to /dev/zero (it
// reads without end), a folder, and a 2 GB file (sparse: it takes no room).
inline std::vector<NoFileKind> NoFileKinds() {
    namespace fs = std::filesystem;
    return {
        {"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "not a file"},
        {"link to /dev/zero",
         [](const std::string& p) {
             std::error_code ec;
             fs::create_symlink("/dev/zero", p, ec);
             return !ec;
         },
         "not a file"},
        {"folder",
         [](const std::string& p) {
             std::error_code ec;
             return fs::create_directory(p, ec);
         },
         "folder"},
        {"2 GB sparse file",
         [](const std::string& p) {
             std::ofstream(p).close();
             std::error_code ec;
             fs::resize_file(p, std::uintmax_t{2} << 30, ec);
             return !ec;
         },
         "larger than"},
    };
}

}  // namespace pellucor::testing_support
