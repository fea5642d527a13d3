// A cat's menu on Wayland: Continue, Option, About Moony Paws and Exit in an xdg_popup of
// our own, drawn from the labels rendered at build time (wayland/artwork.h) at the output's
// scale. It takes the pointer and the keyboard while open (the popup's grab), and closes on
// a choice, a click outside it or Escape.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <wayland-client.h>

#include "wayland/program.h"

// Opens the menu at a point of the cat's surface (its units), for the press with serial; its
// choice runs on that cat.
void open_pet_menu(wayland_cat *cat, uint32_t serial, double x, double y);
int menu_open(void);
void close_pet_menu(void);  // as by a click outside: nothing chosen
// 1 for the menu's popup or the still surface it hangs from.
int is_menu_surface(wl_surface *surface);

// The seat's events while the pointer is over the menu (its units), and its keys (evdev
// codes, presses only).
void menu_pointer_enter(wl_pointer *pointer, uint32_t serial, double x, double y);
void menu_pointer_motion(double x, double y);
void menu_pointer_leave(void);
void menu_pointer_button(uint32_t button, int pressed);
void menu_key(uint32_t key);
// The seat's keymap (XKB text), for the keys of the items' underlined letters.
void menu_read_keymap(const char *text, size_t length);
