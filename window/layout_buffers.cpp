#include "window/layout_buffers.h"

#include <cstdlib> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A box lays its whole text out on one line, in one buffer of about 36 bytes per character that
// it frees and takes again on every edit: 36 MB for a text of a million characters. glibc maps
// a buffer of over 32 MiB afresh each time and unmaps it on free, so the kernel zeroes and
// faults in all of its pages on every edit, which made an edit of such a text cost a fifth more
// than its length explains. Up to this size, buffers come from the heap instead, and the heap
// keeps up to as much free at its top, ready for the next edit. Smaller texts are not affected:
// glibc already reuses their buffers.
constexpr int kKeptBufferBytes = 64 * 1024 * 1024;

} // namespace

void KeepLayoutBuffers()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kKeptBufferBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBufferBytes);
#endif
}
