// The toolkit module of the Linux programs: FLTK's menu, dialogs and message box, and the
// font libraries FLTK maps (Xft, fontconfig, FreeType), built as moony-paws-ui.so and
// loaded at the first menu, dialog or message box, so that the pet alone maps none of them.
// The module takes the engine's calls and the program's settings, artwork and autostart
// calls from the program that loads it (its exported symbols), and offers this table; the
// engine's state it works on (the pet whose film the About box plays) comes through it.
#pragma once

struct pet_state_record;

typedef void (*ui_call)(void *data);
typedef void (*ui_fd_call)(int fd, void *data);
// An FLTK system handler: 1 when the X event was the program's own.
typedef int (*ui_event_handler)(void *x_event, void *data);

enum { ui_module_version = 4 };

// The build tag the module carries in a section of its own, read before it is loaded
// (module_check.h): the project's version and the table's, ui_module_version written out.
// MOONY_VERSION is defined for the files that use it.
#define UI_MODULE_SECTION ".moony_build"
#define UI_MODULE_BUILD "moony-paws-ui " MOONY_VERSION ", table 4"

struct ui_module {
    // ui_module_version and sizeof(ui_module) as the module was built: a module of another
    // build, whose table may not match this one, is refused.
    int version;
    int size;
    // Gives FLTK an X connection: `x_display` (the X11 program's own Display), or with none
    // one of its own to $DISPLAY; X events FLTK reads go to `handler` first. Called again,
    // it adds a handler that came later. 0 when no X server answers, and then nothing else
    // of the table may be called.
    int (*start)(void *x_display, ui_event_handler handler);
    // FLTK's loop (Fl::add_timeout and the others).
    void (*add_timeout)(double seconds, ui_call call, void *data);
    void (*repeat_timeout)(double seconds, ui_call call, void *data);
    void (*remove_timeout)(ui_call call, void *data);
    void (*add_fd)(int fd, ui_fd_call call, void *data);
    void (*remove_fd)(int fd);
    void (*add_check)(ui_call call, void *data);
    void (*remove_check)(ui_call call, void *data);
    void (*wait)(double seconds);
    // 1 for a window of the toolkit's own (a dialog, the menu), by its X id.
    int (*own_window)(unsigned long x_window);
    // The pop-up menu at a root-window point; the chosen command (behaviour/engine.h),
    // menu_continue when dismissed.
    int (*popup_menu)(int root_x, int root_y);
    // Closes the menu popup_menu shows, as a click outside it does (popup_menu then returns
    // menu_continue); nothing when none is up. Called from an event handler while it is up.
    void (*close_menu)(void);
    void (*open_option_dialog)(void);  // at most one open; a second call does nothing
    // Where windows' places cannot be seen: Walk On Windows shown off and disabled, with
    // `why` (static text) under it, and the file's value kept.
    void (*refuse_walk_on_windows)(const char *why);
    // At most one open, playing pet's film (behaviour/engine.h); none: the holes alone.
    void (*open_about_box)(pet_state_record *pet);
    // The message box captioned "Moony Paws": an error sign for error 1, a warning sign for 0.
    void (*message)(const char *text, int error);
};

// What the module exports, by this name.
#define UI_MODULE_ENTRY "moony_ui_module"
typedef const ui_module *(*ui_module_entry)(void);

// The module, loaded at the first call: beside the program (a build folder), else where the
// package installs it, once its file has been looked over (module_check.h). 0 when it is
// missing, damaged or of another build, said once on standard error with its name.
const ui_module *load_ui_module(void);

// The module ready for use, loaded and given a display at the first call: defined by each
// Linux program (x11/toolkit.cpp, wayland/toolkit.cpp). 0 when it cannot be had, and then
// toolkit_lack() says what is missing, as "without ...".
const ui_module *toolkit(void);
const char *toolkit_lack(void);
