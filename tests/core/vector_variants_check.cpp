// Compiled (syntax only) under each sanitizer by the test that names it: the
// run-time vector variants must be off there, or the program crashes before main.
#include "core/VectorVariants.h"

static_assert(PELLUCOR_RUNTIME_VECTOR_VARIANTS == 0, "run-time vector variants under a sanitizer");
