#pragma once
// Fault injection for the writers: while a FailingCall lives, the chosen
// system call (write, fsync, fdatasync or close) fails with the chosen error
// whenever it works on a file below the chosen folder, as a full disk, a
// failing disk or a network file system would make it fail. The calls are
// replaced in the test program itself (SyscallFaults.cpp), so the libraries
// it links (Qt among them) meet the failure too; every other call, and every
// call on another file, goes to the system unchanged. Files whose names end
// in `spared` (when given) are spared too: the lock files Qt keeps beside a
// settings file, whose flush to the disk Qt makes and ignores, and which hold
// nothing of what is stored.
#include <string>

namespace pellucor::testing_support {

class FailingCall {
public:
    // `call` is "write", "fsync", "fdatasync" or "close".
    FailingCall(const std::string& call, const std::string& folder, int error, const std::string& spared = "");
    ~FailingCall();
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;
    // How many calls failed so far.
    int Failed() const;
};

}  // namespace pellucor::testing_support
