// The cats' windows on Wayland: each one layer surface of one cell on its cat's output,
// anchored to its top-left corner and placed by the surface's margins, its pictures wl_shm
// buffers (each cell's kept from its first showing on in mode 1, once for all the cats), its
// input region the cat's silhouette, so that clicks beside the cat reach the window beneath.
#pragma once

#include <stdint.h>

#include <wayland-client.h>

#include "wayland/program.h"

// A surface for each cat of the group on the first output, at its place; each shows once
// the compositor has configured it. Mode 0 runs as mode 1 (said on standard error). A
// surface that cannot be made for a later cat leaves out that cat and those after it, said
// once; returns how many cats live, 0 when the first cat's cannot be made (its message shown).
int make_cat_windows(void);
// Every cat's surface, then what they shared.
void destroy_cat_windows(void);
// After a change of scale: the cat's pictures, regions and surface at the new size; 0 with
// a message shown when memory runs out.
int remake_pet_window(wayland_cat *cat);
// After the cat moved to another world: the surface at its place there, made anew on the
// world's output when that changed (a surface cannot leave its output). While the cat is
// carried, the old surface stays, blank, until the release: the pointer's grab is its.
void place_pet_window(wayland_cat *cat);
void drop_carrier(wayland_cat *cat);  // the release: the blank surface of the drag's start goes
// A carried cat moved: its surface's new place committed.
void show_carried_move(wayland_cat *cat);

// The cat whose surface (or the blank one a drag began on) this is; none for another.
wayland_cat *cat_of_surface(wl_surface *surface);
int32_t cat_output_scale(const wayland_cat *cat);  // screen pixels per surface unit
// Where the cat's surface is on its output: its margins from the anchoring corner.
void pet_surface_margins(const wayland_cat *cat, int32_t *left, int32_t *top);

// The cat cursor, or the grab cursor, for the pointer that entered a cat with serial.
void set_pet_cursor(wl_pointer *pointer, uint32_t serial, int dragging_now);
