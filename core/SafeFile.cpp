/*
 * Keeps the newest text of files that a run rewrites often in one process-wide list and writes
 * them later, while other saves and reads pass straight to the platform's file functions. A
 * nesting count decides whether a text is held; when it falls back to zero the list is written
 * out. Reading a held path writes that entry first, so memory and disk agree for the reader.
 */
#include "core/SafeFile.h"

#include <utility>
#include <vector>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/WholeFile.h"

namespace pellucor {
namespace {

// The held texts, in the order they were first held.
struct HeldFile {
    std::string path;
    HeldText text;
    HeldWriteDone done;
};

struct HeldFiles {
    // Number of HoldFileWrites objects alive; texts are accepted only while it is above 0.
    int depth = 0;
    std::vector<HeldFile> files;
    // At exit whatever is still held is written; nobody is told any more.
    ~HeldFiles() {
        for (HeldFile& f : files) WriteFileAtomically(f.path, f.text(), nullptr, false);
    }
};

HeldFiles& Held() {
    static HeldFiles held;
    return held;
}

// Takes the held entry out before writing it, so that a `done` which holds
// or reads files again finds a consistent list.
void WriteHeld(size_t index) {
    HeldFiles& held = Held();
    HeldFile f = std::move(held.files[index]);
    held.files.erase(held.files.begin() + static_cast<std::ptrdiff_t>(index));
    std::string reason;
    const bool ok = WriteFileAtomically(f.path, f.text(), &reason, false);
    if (f.done) f.done(f.path, ok, ok ? std::string() : reason);
}

}  // namespace

HoldFileWrites::HoldFileWrites() { ++Held().depth; }

HoldFileWrites::~HoldFileWrites() {
    HeldFiles& held = Held();
    // With two nested objects the inner end takes the count from 2 to 1 and writes nothing; the
    // outer end reaches 0 and writes. The count is already 0 by then, so a `done` that calls
    // HoldFileWrite gets false.
    if (--held.depth > 0) return;
    held.depth = 0;
    WriteHeldFiles();
}

bool HoldFileWrite(const std::string& path, HeldText text, HeldWriteDone done) {
    HeldFiles& held = Held();
    if (held.depth <= 0) return false;
    // A path has at most one entry. A newer text takes over the old one's place in the order, and
    // the replaced `done` is never called.
    for (HeldFile& f : held.files)
        if (f.path == path) {
            f.text = std::move(text);
            f.done = std::move(done);
            return true;
        }
    held.files.push_back(HeldFile{path, std::move(text), std::move(done)});
    return true;
}

bool HoldFileWrite(const std::string& path, const std::string& contents, HeldWriteDone done) {
    if (Held().depth <= 0) return false;  // no copy of the text outside a run
    // The lambda owns a copy of the text, since the caller's string may be gone when the file is
    // written.
    return HoldFileWrite(path, HeldText([contents] { return contents; }), std::move(done));
}

void WriteHeldFiles() {
    // Takes the front entry and tests the list afresh each time, because a `done` may itself
    // shorten it through ReadWholeFile.
    HeldFiles& held = Held();
    while (!held.files.empty()) WriteHeld(0);
}

// No `done` is called, and the nesting count stays, so an open run can hold new texts afterwards.
void DropHeldFiles() { Held().files.clear(); }

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         bool durable) {
    return platform::ReplaceFileWhole(path, contents, error, durable);
}

bool ReadWholeFile(const std::string& path, size_t byteLimit, std::string* contents, std::string* error) {
    {
        HeldFiles& held = Held();
        // Paths are compared as plain strings, so a reader must spell the path as the writer did.
        // The search stops after the write because that has changed the list. A failed write is
        // told only to its `done`; the read then goes on with what is on disk.
        for (size_t i = 0; i < held.files.size(); ++i)
            if (held.files[i].path == path) {
                WriteHeld(i);
                break;
            }
    }
    return platform::ReadFileWhole(path, byteLimit, contents, error) == platform::WholeRead::Read;
}

std::string SaveFailureText(const std::string& path, const std::string& reason) {
    return "Could not save the file\n" + StoredPath(State().Folders.AppFolder, path) + "\n(" + reason + ")";
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
    platform::ShowMessage(SaveFailureText(path, reason), "File not saved", platform::MsgButtons::Ok,
                          platform::MsgIcon::Error);
}

}  // namespace pellucor
