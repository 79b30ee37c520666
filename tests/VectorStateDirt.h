#pragma once
// Leaves the upper halves of the vector registers in use, as Qt's painting
// does on common library builds: a 256-bit instruction that the compiler does
// not see, so no vzeroupper follows it. False where the processor has no AVX
// or cannot report the state (the tests that need it then skip).
#include "platform/VectorState.h"

namespace pellucor::testing_support {

inline bool DirtyUpperVectorState() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (!__builtin_cpu_supports("avx")) return false;
    __asm__ volatile("vpcmpeqd %%xmm15, %%xmm15, %%xmm15\n\tvinsertf128 $1, %%xmm15, %%ymm15, %%ymm15" ::: "xmm15");
    return platform::UpperVectorStateInUse() == platform::VectorStateReading::InUse;
#else
    return false;
#endif
}

}  // namespace pellucor::testing_support
