// The one allocation seam of the engine and the backends. Tests can make the n-th call
// fail to walk every out-of-memory path, and count calls to prove a path allocates nothing.
#pragma once

#include <stddef.h>

void *block_alloc(size_t size);                // uninitialised block, or none
void *block_alloc_zeroed(size_t count, size_t size);  // zero-filled, overflow-checked
void block_free(void *block);

// Test control: the call numbered fail_at (1-based, counted from the last reset) and,
// when sticky, every later one fails; 0 disables failing.
void allocation_reset(long fail_at, int sticky);
long allocation_call_count(void);
long allocation_live_blocks(void);
