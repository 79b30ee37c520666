#pragma once
// The kinetic readers' result as the tests check it: whether the file was
// read, with the reason of a refusal in `reason` (empty when it was read).
#include <string>

#include "core/ReadingKit.h"

namespace pellucor {

inline bool ReadWithReason(const ReadResult& result, std::string& reason) {
    reason = result.reason;
    return result.read;
}

}  // namespace pellucor
