// The folders the Linux programs look in for a pack by name, in the XDG order, and the
// packs found there for the Option dialog.
#include "linux_common/pack_places.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "behaviour/pack.h"
#include "behaviour/platform.h"

// Appends base's first base_length bytes plus "/moony-paws/pets" as the next place. For example,
// "/usr/share" with length 10 gives "/usr/share/moony-paws/pets". Nothing is added when the array
// is full or base is empty or relative.
static int add_place(char (*places)[4096], int32_t *count, int32_t max_places, const char *base,
                     size_t base_length)
{
    if (*count >= max_places || base_length == 0 || base[0] != '/')
        return 0;
    int length = snprintf(places[*count], sizeof places[*count], "%.*s/moony-paws/pets",
                          (int)base_length, base);
    // A result too long for its slot is not counted, and the next place added overwrites that
    // slot.
    if (length <= 0 || (size_t)length >= sizeof places[*count])
        return 0;
    (*count)++;
    return 1;
}

int32_t pack_places(char (*places)[4096], int32_t max_places)
{
    int32_t count = 0;
    const char *home_data = getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when absolute; otherwise HOME is used, and when both fail no user
    // place is added.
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
    // An unset or empty XDG_DATA_DIRS falls back to the default list.
    if (!dirs || !dirs[0])
        dirs = "/usr/local/share/:/usr/share/";
    // Splits on colons. An empty piece, as between "::", has length 0 and add_place rejects it.
    while (*dirs) {
        const char *end = strchr(dirs, ':');
        size_t length = end ? (size_t)(end - dirs) : strlen(dirs);
        // Trailing slashes are trimmed, keeping one character: "/usr/share/" becomes "/usr/share",
        // while "/" stays "/" and gives "//moony-paws/pets".
        while (length > 1 && dirs[length - 1] == '/')
            length--;
        add_place(places, &count, max_places, dirs, length);
        if (!end)
            break;
        dirs = end + 1;
    }
    return count;
}

// The first place holding a directory of that name wins. stat follows links, so a link to a folder
// counts. folder is emptied when no place matches.
int platform_find_pack(const char *name, char *folder, int32_t folder_size)
{
    static char places[32][4096];
    int32_t count = pack_places(places, 32);
    for (int32_t k = 0; k < count; k++) {
        int length = snprintf(folder, (size_t)folder_size, "%s/%s", places[k], name);
        // A path too long for folder skips this place and tries the next.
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

// The Name of the pet.ini in the place's folder name, read to its limit without following a
// link; the folder's name when it gives none.
static void read_display_name(int place, const char *name, char *display, int32_t size)
{
    // The folder's name is written first, so every early return leaves it as the display name.
    snprintf(display, (size_t)size, "%s", name);
    int folder = openat(place, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    int fd = openat(folder, "pet.ini", O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    close(folder);
    if (fd < 0)
        return;
    struct stat info;
    char *text = 0;
    size_t got = 0;
    // An empty pet.ini allocates nothing; text stays 0 and the folder's name is kept.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= pack_ini_max_bytes)
        text = (char *)malloc((size_t)info.st_size);
    while (text && got < (size_t)info.st_size) {
        ssize_t n = read(fd, text + got, (size_t)info.st_size - got);
        if (n <= 0)
            break;  // shortened while read: what came is what is read
        got += (size_t)n;
    }
    close(fd);
    pack_file ini = pack_file();
    ini.data = text;
    ini.size = got;
    char found[pack_text_size];
    // An empty Name also keeps the folder's name.
    if (text && pack_display_name(&ini, found, (int32_t)sizeof found) && found[0])
        snprintf(display, (size_t)size, "%s", found);
    free(text);
}

static int by_name(const void *a, const void *b)
{
    const found_pack *left = (const found_pack *)a;
    const found_pack *right = (const found_pack *)b;
    int order = strcasecmp(left->name, right->name);
    if (!order)
        order = strcmp(left->name, right->name);
    return order ? order : strcmp(left->folder, right->folder);
}

int32_t list_packs(found_pack *packs, int32_t max_packs)
{
    static char places[32][4096];
    int32_t place_count = pack_places(places, 32);
    int32_t count = 0;
    // Places are taken in pack_places' order, so with the check below a name's first place is the
    // one listed.
    for (int32_t k = 0; k < place_count && count < max_packs; k++) {
        int place = open(places[k], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (place < 0)
            continue;
        DIR *folder = fdopendir(place);
        if (!folder) {
            close(place);
            continue;
        }
        const struct dirent *entry;
        while (count < max_packs && (entry = readdir(folder)) != 0) {
            const char *name = entry->d_name;
            struct stat info;
            // Listed as platform_find_pack would find it: a folder (or a link to one).
            if (!pack_name_valid(name) || strchr(name, ',') ||
                strlen(name) >= sizeof packs[0].folder ||
                fstatat(place, name, &info, 0) != 0 || !S_ISDIR(info.st_mode))
                continue;
            // Compared with every entry listed so far; a name already taken from an earlier place
            // is skipped.
            int known = 0;
            for (int32_t i = 0; i < count && !known; i++)
                known = strcmp(packs[i].folder, name) == 0;
            if (known)
                continue;
            snprintf(packs[count].folder, sizeof packs[count].folder, "%s", name);
            read_display_name(place, name, packs[count].name, (int32_t)sizeof packs[count].name);
            count++;
        }
        closedir(folder);  // closes place too
    }
    // Sorted only once all places are read, so the place order decides duplicates, not the names.
    qsort(packs, (size_t)count, sizeof *packs, by_name);
    return count;
}
