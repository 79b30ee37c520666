#include "platform/VectorState.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#define PELLUCOR_X86_VECTOR_STATE 1
#endif

namespace pellucor::platform {

#ifdef PELLUCOR_X86_VECTOR_STATE

namespace {

// The C runtime's answer includes the system's: AVX counts only where the
// system saves the wide registers (XCR0), so the instruction below is never
// run where it would fault.
bool AvxUsable() {
    static const bool usable = __builtin_cpu_supports("avx");
    return usable;
}

__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }

// XGETBV with ECX = 1 (the state components in use): CPUID leaf 13,
// sub-leaf 1, EAX bit 2, with XSAVE enabled by the system.
bool InUseReadable() {
    static const bool readable = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE)) return false;
        if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d)) return false;
        return (a & 4u) != 0;
    }();
    return readable;
}

}  // namespace

void ClearUpperVectorState() {
    if (AvxUsable()) ZeroUpper();
}

VectorStateReading UpperVectorStateInUse() {
    if (!InUseReadable()) return VectorStateReading::Unknown;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1u));
    // Component 2: the upper halves of YMM0-15.
    return (lo & 4u) != 0 ? VectorStateReading::InUse : VectorStateReading::Clear;
}

#else

void ClearUpperVectorState() {}
VectorStateReading UpperVectorStateInUse() { return VectorStateReading::Unknown; }

#endif

}  // namespace pellucor::platform
