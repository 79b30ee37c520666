#pragma once
// What the guard tests compare with: files stored in tests/data (menu
// listings, pictures of windows, result files of fits), which must come out
// the same byte for byte. A test never writes into tests/data. Where it meets
// a difference it leaves what it got under <build>/test-output/actual/, at
// the stored file's path below tests/data, and says where;
// tests/update_expected.sh copies what the tests left there over the stored
// files, after a change that is meant to change them (docs/testing.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace pellucor::testing_support {

// `relative` is a path below tests/data, e.g. "menus/Tamberic.txt".
inline std::string StoredPath(const std::string& relative) {
    return std::string(PELLUCOR_TEST_DATA_DIR) + "/" + relative;
}
inline std::string ActualPath(const std::string& relative) {
    return std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/actual/" + relative;
}

// The whole file, byte for byte; nothing when it cannot be read.
inline std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Leaves `bytes` as the actual file of `relative`; returns where.
inline std::string LeaveActual(const std::string& relative, const std::string& bytes) {
    const std::string path = ActualPath(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that matches again leaves nothing behind for the update script.
inline void ForgetActual(const std::string& relative) {
    std::error_code ignored;
    std::filesystem::remove(ActualPath(relative), ignored);
}

// Success when the stored file holds exactly `bytes`. Otherwise the actual
// file is left (see above) and the message names it and the first line in
// which the two part.
inline ::testing::AssertionResult SameAsStored(const std::string& relative, const std::string& bytes) {
    const std::optional<std::string> stored = FileBytes(StoredPath(relative));
    if (stored && *stored == bytes) {
        ForgetActual(relative);
        return ::testing::AssertionSuccess();
    }
    const std::string left = LeaveActual(relative, bytes);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!stored) {
        failure << StoredPath(relative) << " is missing";
    } else {
        std::istringstream a(*stored), b(bytes);
        std::string was, now;
        int line = 1;
        while (true) {
            const bool moreA = static_cast<bool>(std::getline(a, was));
            const bool moreB = static_cast<bool>(std::getline(b, now));
            if (!moreA && !moreB) {
                failure << StoredPath(relative) << " differs only in its line ends";
                break;
            }
            if (!moreA || !moreB || was != now) {
                failure << StoredPath(relative) << " differs from line " << line << ":\n  stored: "
                        << (moreA ? was : "(end of file)") << "\n  now:    " << (moreB ? now : "(end of file)");
                break;
            }
            ++line;
        }
    }
    return failure << "\nWhat the test got is in " << left
                   << "; if the change is meant, tests/update_expected.sh takes it as the stored file.";
}

}  // namespace pellucor::testing_support
