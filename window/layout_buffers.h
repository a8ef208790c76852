#pragma once

// Lets the allocator keep the large buffer a box lays a long text out in, from one edit to the
// next, instead of handing it back to the system and faulting it in afresh. Call it once the
// window is built: start-up keeps the allocator's defaults, under which it peaks lower. Does
// nothing where the C library is not glibc.
void KeepLayoutBuffers();
