#pragma once
// The upper halves of the processor's vector registers. Code built for the
// wide (AVX) vector instructions may return with them in use - Qt's painting
// does so on common library builds (its filling of images). Until they are
// cleared, many processors make every instruction of the older vector
// encoding pay for it, and that encoding is most of this program's
// arithmetic: numeric work started from a window after a repaint ran up to
// ten times slower than the same work without Qt. Long numeric work
// therefore clears them where it starts, and the message pump clears them
// after each message it lets through.
namespace pellucor::platform {

// Clears them (vzeroupper) where the processor and the system support AVX,
// asked once at run time; does nothing elsewhere. Never requires AVX.
void ClearUpperVectorState();

// Whether they are in use now, as the processor reports it (XGETBV with
// ECX = 1); Unknown where it cannot tell. For tests and benchmarks.
enum class VectorStateReading { Unknown, Clear, InUse };
VectorStateReading UpperVectorStateInUse();

}  // namespace pellucor::platform
