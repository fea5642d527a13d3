// Stand-ins the UI harness links in place of the program's artwork and settings store.
#pragma once

// Where the fake save writes its file; the harness sets it from its command line.
extern const char *fake_save_path;
