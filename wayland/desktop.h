// The Wayland connection and the cats' world on it: the compositor's globals, the outputs
// from wl_output (scale) and xdg-output (place and size in the layout), and their work
// areas. Screen pixels here are an output's layout coordinates times its scale, so that a
// sprite pixel is an exact block of the output's pixels; the engine places the cats by
// them (pet_view) and a layer surface's margins are them over the scale.
#pragma once

#include <stdint.h>

#include <wayland-client.h>

#include "behaviour/world.h"
#include "wayland/program.h"
#include "xdg-output-unstable-v1-client-protocol.h"

// One output as the compositor describes it.
struct desktop_output {
    uint32_t global;           // its registry name; 0 for a free slot
    wl_output *output;
    zxdg_output_v1 *xdg_output;
    int32_t x, y;              // place and size in the layout (xdg-output)
    int32_t width, height;
    int32_t mode_width;        // the current mode in pixels, until xdg-output tells
    int32_t mode_height;
    int32_t scale;             // wl_output's integer scale, 1 at least
    int ready;                 // 1 once its first description is complete
};

// Binds the compositor's first seat with its listener; none where there is no seat.
wl_seat *bind_seat(const wl_seat_listener *listener);

// Connects to $WAYLAND_DISPLAY and reads the globals and the outputs into the program's
// record; 0 when there is no display to connect to.
int open_desktop(void);
void close_desktop(void);

// The outputs that are ready, in the order the compositor announced them (the first counts
// as the primary one); index n of platform_read_monitors is output_at(n).
int output_count(void);
desktop_output *output_at(int index);
desktop_output *output_of(wl_output *output);  // none for an output not (or no longer) known
// The output a cat lives on; the first one when its own is gone; none without outputs.
desktop_output *cat_output(const wayland_cat *cat);

// The output's rectangle in its screen pixels, or its work area: the part the compositor
// leaves to surfaces that keep off panels (an exclusive zone of 0), asked of it with a
// probing layer surface. Its left and top are the output's: a layer surface is anchored to
// the work area, so its margins count from there.
screen_rect output_screen_rect(const desktop_output *output);
screen_rect output_work_area(desktop_output *output);
screen_rect primary_monitor(void);

// The layer the pet lives in (Full Screen=1: top, under full-screen windows; 0: overlay).
uint32_t pet_layer(void);

// Called after a change of outputs (one added, gone or changed) has been described in full,
// or when the compositor closed a cat's surface (its output is going).
void set_outputs_changed_handler(void (*handler)(void));
void report_outputs_changed(void);
