// Memory files for wl_shm: memfd_create, truncated to the pool's size and mapped shared;
// the descriptor is closed once the compositor has its copy.
#include "wayland/buffers.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

int open_picture_pool(picture_pool *pool, wl_shm *shm, size_t size)
{
    memset(pool, 0, sizeof *pool);
    int fd = memfd_create("moony-paws", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    void *base = MAP_FAILED;
    if (ftruncate(fd, (off_t)size) == 0)
        base = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
        close(fd);
        return 0;
    }
    pool->base = (uint8_t *)base;
    pool->size = size;
    pool->pool = wl_shm_create_pool(shm, fd, (int32_t)size);
    // The request took a copy of the descriptor and the mapping holds the memory: each
    // cat's pool would otherwise keep a descriptor open for the program's life.
    close(fd);
    return 1;
}

// Only what open_picture_pool opened: a pool never opened is all zero and holds no
// descriptor (the one it had was closed once the compositor took its copy).
void close_picture_pool(picture_pool *pool)
{
    if (pool->pool)
        wl_shm_pool_destroy(pool->pool);
    if (pool->base)
        munmap(pool->base, pool->size);
    memset(pool, 0, sizeof *pool);
}

static void on_release(void *data, wl_buffer *) { ((shm_picture *)data)->busy = 0; }

static const wl_buffer_listener buffer_listener = {on_release};

int carve_picture(picture_pool *pool, int32_t width, int32_t height, shm_picture *picture)
{
    size_t bytes = (size_t)width * (size_t)height * 4;
    if (!pool->pool || width <= 0 || height <= 0 || pool->used + bytes > pool->size)
        return 0;
    picture->pixels = (uint32_t *)(pool->base + pool->used);
    picture->buffer = wl_shm_pool_create_buffer(pool->pool, (int32_t)pool->used, width, height,
                                                width * 4, WL_SHM_FORMAT_ARGB8888);
    picture->width = width;
    picture->height = height;
    picture->busy = 0;
    wl_buffer_add_listener(picture->buffer, &buffer_listener, picture);
    pool->used += bytes;
    return 1;
}

void free_picture(shm_picture *picture)
{
    if (picture->buffer)
        wl_buffer_destroy(picture->buffer);
    memset(picture, 0, sizeof *picture);
}

void attach_picture(wl_surface *surface, shm_picture *picture)
{
    picture->busy = 1;
    wl_surface_attach(surface, picture->buffer, 0, 0);
}
