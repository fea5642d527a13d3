// The allocation seam: every heap block of the engine and the backends comes from here, so a
// test can fail the n-th allocation and see each out-of-memory path, or count the calls.
#include "behaviour/allocation.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static long call_count;   // calls since the last reset
static long fail_at;      // call number that fails; 0 = none
static int fail_sticky;   // 1: every call from fail_at on fails
static long live_blocks;  // blocks handed out and not yet freed

static int should_fail(void)
{
    call_count++;
    if (fail_at <= 0)
        return 0;
    return fail_sticky ? call_count >= fail_at : call_count == fail_at;
}

void *block_alloc(size_t size)
{
    if (should_fail())
        return 0;
    void *block = malloc(size ? size : 1);
    if (block)
        live_blocks++;
    return block;
}

void *block_alloc_zeroed(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return 0;
    size_t bytes = count * size;
    void *block = block_alloc(bytes);
    if (block && bytes > 0)
        memset(block, 0, bytes);
    return block;
}

void block_free(void *block)
{
    if (!block)
        return;
    live_blocks--;
    free(block);
}

void allocation_reset(long fail_call, int sticky)
{
    call_count = 0;
    fail_at = fail_call;
    fail_sticky = sticky;
}

long allocation_call_count(void) { return call_count; }

long allocation_live_blocks(void) { return live_blocks; }
