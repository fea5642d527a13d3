// Quiet stand-ins for the platform seam, for programs that run the engine without a window:
// the simulator, the loader's fuzz harness and the X11 UI harness. Each defines its own
// platform_message; everything else does nothing, as no window, pointer or file is there.
// Each is weak, so that a harness may define the few it needs for real.
#include "behaviour/platform.h"

__attribute__((weak)) int platform_load_settings(Settings *) { return 0; }
__attribute__((weak)) int platform_save_settings(const Settings *) { return 1; }
__attribute__((weak)) int platform_read_monitors(screen_rect *, int, int) { return 0; }
__attribute__((weak)) int32_t platform_monitor_dpi(int) { return base_dpi; }
__attribute__((weak)) void platform_grab_pointer(pet_state_record *) {}
__attribute__((weak)) void platform_release_pointer(pet_state_record *) {}
__attribute__((weak)) void platform_show_drag_cursor(pet_state_record *, int) {}
__attribute__((weak)) void platform_capture_backdrop(pet_state_record *, int32_t, int32_t) {}
__attribute__((weak)) void platform_set_picture(pet_state_record *) {}
__attribute__((weak)) void platform_set_shape(pet_state_record *) {}
__attribute__((weak)) void platform_move_window(pet_state_record *) {}
__attribute__((weak)) void platform_present(pet_state_record *, int) {}
__attribute__((weak)) void platform_drag_moved(pet_state_record *, int32_t, int32_t) {}
__attribute__((weak)) int platform_remake_window(pet_state_record *) { return 1; }
__attribute__((weak)) void platform_place_window(pet_state_record *) {}
__attribute__((weak)) void platform_hide_window(pet_state_record *) {}
__attribute__((weak)) void platform_show_window(pet_state_record *) {}
__attribute__((weak)) int platform_start_timer(int32_t) { return 1; }
__attribute__((weak)) void platform_stop_timer(void) {}
__attribute__((weak)) int platform_starts_at_login(void) { return 0; }
__attribute__((weak)) int platform_start_at_login(int) { return 1; }
__attribute__((weak)) void platform_open_option_dialog(pet_state_record *) {}
__attribute__((weak)) void platform_open_about_box(pet_state_record *) {}
__attribute__((weak)) void platform_quit(void) {}
__attribute__((weak)) int platform_find_pack(const char *, char *, int32_t) { return 0; }
__attribute__((weak)) int platform_read_pack_files(const char *, pack_files *, void **kept,
                                                   pack_messages *)
{
    *kept = 0;
    return 0;
}
__attribute__((weak)) void platform_free_pack_files(void *) {}
