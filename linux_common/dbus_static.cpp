// What the static libdbus-1 asks of libsystemd: the two socket-activation calls its server
// side names, which a client never reaches. The program links libdbus-1.a rather than the
// shared library, which maps libsystemd and its compression and crypto libraries with it:
// about 1.1 MB more resident memory, against 0.1 to 0.3 MB for the whole tray on the
// static one (a small program, its tray registered, side by side).
// Hidden, so that no library the program loads could take these for libsystemd's.
#define MOONY_HIDDEN __attribute__((visibility("hidden")))

// No descriptors passed by a service manager: the bus is always dialled, never listened on.
extern "C" MOONY_HIDDEN int sd_listen_fds(int)
{
    return 0;
}

extern "C" MOONY_HIDDEN int sd_is_socket(int, int, int, int)
{
    return 0;
}
