// Replacing a file by writing a new one beside it and renaming it over the
// old one must keep what the person set up around the file: a link to a file
// kept elsewhere, the file's access rights, a file made read-only to keep it,
// and any other file in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "core/SafeFile.h"
#include "WithoutPrivileges.h"
#include "file_test_support.h"

using namespace pellucor;
namespace fs = std::filesystem;
using pellucor::filetest::Slurp;

namespace {

std::string Folder(const std::string& name) {
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/safe_file_keeps/" + name + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

size_t EntriesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Both ways of writing: with the data forced to the disk (results the person
// saves) and the quick rewrite (files a fit renews).
class SafeFileKeeps : public ::testing::TestWithParam<bool> {};

TEST_P(SafeFileKeeps, ALinkStaysALinkAndTheFileItNamesGetsTheText) {
    const bool durable = GetParam();
    const std::string dir = Folder(durable ? "links_durable" : "links_quick");
    fs::create_directories(dir + "store");
    struct Case {
        const char* what;
        std::string link;      // the name written to
        std::string file;      // the file the text must reach
        bool fileExists;
    } cases[] = {
        {"relative link", dir + "a.par", dir + "store/a.par", true},
        {"link to a link", dir + "b.par", dir + "store/b.par", true},
        {"link to a file not made yet", dir + "c.par", dir + "store/c.par", false},
    };
    fs::create_symlink("store/a.par", dir + "a.par");
    fs::create_symlink("b-hop.par", dir + "b.par");
    fs::create_symlink(dir + "store/b.par", dir + "b-hop.par");
    fs::create_symlink("store/c.par", dir + "c.par");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileExists) filetest::WriteText(c.file, "old text\n");
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(c.link, "new text\n", &error, durable)) << error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link)));
        EXPECT_EQ(Slurp(c.file), "new text\n");
        EXPECT_EQ(Slurp(c.link), "new text\n");
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "b-hop.par")));
    // Nothing left beside the files: three links and the hop, the store.
    EXPECT_EQ(EntriesIn(dir), 5u);
    EXPECT_EQ(EntriesIn(dir + "store"), 3u);
}

TEST_P(SafeFileKeeps, TheFileKeepsItsAccessRightsAndANewFileGetsTheUsualOnes) {
    const bool durable = GetParam();
    const std::string dir = Folder(durable ? "rights_durable" : "rights_quick");
    const mode_t mask = ::umask(022);
    struct Case {
        const char* what;
        mode_t earlier;  // 0: no file yet
        mode_t expected;
    } cases[] = {
        {"new file", 0, 0644},
        {"shared with the group only", 0640, 0640},
        {"private", 0600, 0600},
        {"writable by the group", 0664, 0664},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "f" + std::to_string(n++) + ".par";
        if (c.earlier) {
            filetest::WriteText(path, "old\n");
            ASSERT_EQ(::chmod(path.c_str(), c.earlier), 0);
        }
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "new\n", &error, durable)) << error;
        EXPECT_EQ(ModeOf(path), c.expected);
    }
    ::umask(mask);
}

TEST_P(SafeFileKeeps, AFileOfTheSameNameWithTmpAddedIsLeftAlone) {
    const bool durable = GetParam();
    const std::string dir = Folder(durable ? "neighbour_durable" : "neighbour_quick");
    const std::string path = dir + "cell 3.txt";
    filetest::WriteText(path + ".tmp", "the person's own notes\n");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first\n", &error, durable)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "second\n", &error, durable)) << error;
    EXPECT_EQ(Slurp(path), "second\n");
    EXPECT_EQ(Slurp(path + ".tmp"), "the person's own notes\n");
    EXPECT_EQ(EntriesIn(dir), 2u);
}

TEST_P(SafeFileKeeps, ANameAsLongAsTheSystemAllowsCanBeWritten) {
    const bool durable = GetParam();
    const std::string dir = Folder(durable ? "long_durable" : "long_quick");
    const std::string path = dir + std::string(251, 'r') + ".par";  // 255 bytes
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first\n", &error, durable)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "second\n", &error, durable)) << error;
    EXPECT_EQ(Slurp(path), "second\n");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

// A result file made read-only to keep it is not replaced, though the folder
// would allow the rename: the write is refused with the reason, and the file
// stays as it was. Run as an unprivileged user, since the administrator may
// write any file.
TEST_P(SafeFileKeeps, AReadOnlyFileIsNotReplaced) {
    const bool durable = GetParam();
    const std::string dir = Folder(durable ? "readonly_durable" : "readonly_quick");
    const std::string path = dir + "kept.par";
    filetest::WriteText(path, "kept results\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto attempt = [&] {
        std::string error;
        const bool written = WriteFileAtomically(path, "new results\n", &error, durable);
        return written || error != "Permission denied";
    };
    EXPECT_EQ(testing_support::AttemptWithoutPrivileges(dir, path, attempt), "refused");
    EXPECT_EQ(Slurp(path), "kept results\n");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

// A reader's cap is the most a file of its kind holds: a file of exactly
// that many bytes is read whole, one byte more is refused with the reason
// and leaves what the caller held. A file reached through a link is read,
// and so is one whose size the system does not know before it is read (those
// of /proc say 0).
TEST(ReadWholeFile, AFileOfExactlyTheCapIsReadAndOneByteMoreIsRefused) {
    const std::string dir = Folder("read_cap");
    constexpr size_t cap = 1000;
    struct Case {
        const char* what;
        std::string path;
        size_t size;  // bytes written (none for a file of the system's)
        bool read;
    } cases[] = {
        {"one byte under the cap", dir + "under.txt", cap - 1, true},
        {"exactly the cap", dir + "exact.txt", cap, true},
        {"one byte over the cap", dir + "over.txt", cap + 1, false},
        {"empty", dir + "empty.txt", 0, true},
        {"a link to a file of the cap", dir + "link.txt", cap, true},
    };
    for (const Case& c : cases)
        if (c.path != dir + "link.txt") filetest::WriteText(c.path, std::string(c.size, 'x'));
    fs::create_symlink("exact.txt", dir + "link.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "held before", error;
        EXPECT_EQ(ReadWholeFile(c.path, cap, &text, &error), c.read) << error;
        if (c.read) {
            EXPECT_EQ(text, std::string(c.size, 'x'));
        } else {
            EXPECT_EQ(text, "held before");
            EXPECT_EQ(error, "it is larger than 1000 bytes, more than a file of its kind holds");
        }
    }
    std::string status;
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", size_t{64} << 10, &status));
    EXPECT_NE(status.find("Name:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DurableAndQuick, SafeFileKeeps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Durable") : std::string("Quick");
                         });

}  // namespace
