#pragma once
// The evaluator's loops over the spectrum points are compiled for the vector
// units found at run time as well (GCC's target clones, chosen by an
// indirect-function resolver before main). The sanitizers' run-time
// libraries are not ready when those resolvers run: an AddressSanitizer or
// ThreadSanitizer build would crash before main, so they get one variant.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 11 && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PELLUCOR_RUNTIME_VECTOR_VARIANTS 1
#else
#define PELLUCOR_RUNTIME_VECTOR_VARIANTS 0
#endif
