// Counting a process's GDI objects. Wine keeps the GDI handle table in the process's memory,
// where the process environment block points to it: an entry is live when its type is set,
// and stock objects (flag 0x80 in the low byte of Unique) belong to nobody.
#include "support/gdi_objects.h"

static long count_handle_table(HANDLE process)
{
    typedef LONG(WINAPI * query_fn)(HANDLE, int, void *, ULONG, ULONG *);
    query_fn query = (query_fn)(void *)GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                                      "NtQueryInformationProcess");
    struct { void *exit_status; void *peb; void *rest[4]; } basic;  // PROCESS_BASIC_INFORMATION
    if (!query || query(process, 0, &basic, sizeof basic, NULL) != 0)
        return -1;
    unsigned long long table = 0;
    if (!ReadProcessMemory(process, (char *)basic.peb + 0xF8, &table, sizeof table, NULL) || !table)
        return -1;
    enum { entry_size = 24, entry_count = 0x10000, batch = 4096 };
    static unsigned char entries[entry_size * batch];
    long live = 0;
    for (int first = 0; first < entry_count; first += batch) {
        if (!ReadProcessMemory(process, (void *)(table + (unsigned long long)first * entry_size),
                               entries, sizeof entries, NULL))
            return -1;
        for (int i = 0; i < batch; i++) {
            const unsigned char *entry = entries + i * entry_size;
            unsigned char unique_low = entry[12], type = entry[14];
            if (type && !(unique_low & 0x80))
                live++;
        }
    }
    return live;
}

long gdi_objects_of(HANDLE process)
{
    DWORD reported = GetGuiResources(process, GR_GDIOBJECTS);
    if (reported)
        return (long)reported;
    return count_handle_table(process);
}

long gdi_objects_in_use(void) { return gdi_objects_of(GetCurrentProcess()); }
