#pragma once

class QWidget;

// Lets the allocator keep the large buffer a box of the window lays a long text out in, from one
// edit to the next, instead of handing it back to the system and faulting it in afresh; and hands
// it back once no box holds a long text any more. Call it once the window is built: start-up
// keeps the allocator's defaults, under which it peaks lower. Does nothing where the C library is
// not glibc.
void KeepLayoutBuffers(QWidget *window);
