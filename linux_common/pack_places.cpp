// The folders the Linux programs look in for a pack by name, in the XDG order.
#include "linux_common/pack_places.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "behaviour/platform.h"

static int add_place(char (*places)[4096], int32_t *count, int32_t max_places, const char *base,
                     size_t base_length)
{
    if (*count >= max_places || base_length == 0 || base[0] != '/')
        return 0;
    int length = snprintf(places[*count], sizeof places[*count], "%.*s/moony-paws/pets",
                          (int)base_length, base);
    if (length <= 0 || (size_t)length >= sizeof places[*count])
        return 0;
    (*count)++;
    return 1;
}

int32_t pack_places(char (*places)[4096], int32_t max_places)
{
    int32_t count = 0;
    const char *home_data = getenv("XDG_DATA_HOME");
    if (home_data && home_data[0] == '/') {
        add_place(places, &count, max_places, home_data, strlen(home_data));
    } else {
        const char *home = getenv("HOME");
        char base[4096];
        if (home && home[0] == '/') {
            int length = snprintf(base, sizeof base, "%s/.local/share", home);
            if (length > 0 && (size_t)length < sizeof base)
                add_place(places, &count, max_places, base, (size_t)length);
        }
    }
    const char *dirs = getenv("XDG_DATA_DIRS");
    if (!dirs || !dirs[0])
        dirs = "/usr/local/share/:/usr/share/";
    while (*dirs) {
        const char *end = strchr(dirs, ':');
        size_t length = end ? (size_t)(end - dirs) : strlen(dirs);
        while (length > 1 && dirs[length - 1] == '/')
            length--;
        add_place(places, &count, max_places, dirs, length);
        if (!end)
            break;
        dirs = end + 1;
    }
    return count;
}

int platform_find_pack(const char *name, char *folder, int32_t folder_size)
{
    static char places[32][4096];
    int32_t count = pack_places(places, 32);
    for (int32_t k = 0; k < count; k++) {
        int length = snprintf(folder, (size_t)folder_size, "%s/%s", places[k], name);
        if (length <= 0 || length >= folder_size)
            continue;
        struct stat info;
        if (stat(folder, &info) == 0 && S_ISDIR(info.st_mode))
            return 1;
    }
    if (folder_size > 0)
        folder[0] = 0;
    return 0;
}
