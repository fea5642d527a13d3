// The pet window on Wayland: one layer surface of one cell on the pet's output, anchored to
// its top-left corner and placed by the surface's margins, its pictures wl_shm buffers
// (each cell's kept from its first showing on in mode 1), its input region the cat's
// silhouette, so that clicks beside the cat reach the window beneath.
#pragma once

#include <stdint.h>

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

// Makes the surface on the pet's output at its place, with its pictures and cursors; it
// shows once the compositor has configured it. 0 with a message shown when it cannot.
int create_pet_window(void);
void destroy_pet_window(void);
// After a change of scale: the pictures, regions and cursors at the new size; 0 with a
// message shown when memory runs out.
int remake_pet_window(void);
// After the pet moved to another world: the surface at its place there, made anew on the
// world's output when that changed (a surface cannot leave its output). While the pet is
// carried, the old surface stays, blank, until the release: the pointer's grab is its.
void place_pet_window(void);
void drop_carrier(void);  // the release: the blank surface of the drag's start goes

// 1 for the pet's surface or the blank one a drag began on.
int is_pet_surface(wl_surface *surface);
wl_surface *pet_surface(void);
zwlr_layer_surface_v1 *pet_layer_surface(void);
int32_t pet_output_scale(void);  // screen pixels per surface unit on the pet's output
// Where the pet's surface is on its output: its margins from the anchoring corner.
void pet_surface_margins(int32_t *left, int32_t *top);

// The drawn cell's place in per-cell lists (cell * 2, plus 1 mirrored); -1 for none.
int pet_cell_list(void);
int32_t pet_buffer_scale(void);  // the pet's surface's picture pixels per surface unit

// The cat cursor, or the grab cursor, for the pointer that entered the pet with serial.
void set_pet_cursor(wl_pointer *pointer, uint32_t serial, int dragging_now);
