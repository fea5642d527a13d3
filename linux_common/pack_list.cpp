// The Option dialog's list of packs: each place's folders read once, each pet.ini opened
// relative to its folder without following a link and read to at most its limit.
#include "linux_common/pack_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "behaviour/allocation.h"
#include "linux_common/pack_places.h"

enum { most_places = 32 };

// pet.ini's Name in folder (of the place open as place_fd) into name; 0 when the folder
// holds no pet.ini this program would read.
static int read_display_name(int place_fd, const char *folder, char *name, int32_t size)
{
    int folder_fd = openat(place_fd, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return 0;
    int fd = openat(folder_fd, "pet.ini", O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    close(folder_fd);
    if (fd < 0)
        return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > pack_ini_max_bytes) {
        close(fd);
        return 0;
    }
    size_t size_read = (size_t)info.st_size;
    char *bytes = (char *)block_alloc(size_read ? size_read : 1);
    if (!bytes) {
        close(fd);
        return 0;
    }
    size_t got = 0;
    while (got < size_read) {
        ssize_t n = read(fd, bytes + got, size_read - got);
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    pack_file ini = pack_file();
    ini.data = bytes;
    ini.size = got;
    if (!pack_display_name(&ini, name, size))
        snprintf(name, (size_t)size, "%s", folder);
    block_free(bytes);
    return 1;
}

// 1 when an earlier place has a folder of this name: a pet named so loads that one, so it
// alone is listed (or, when it is no pack, none is).
static int found_earlier(char (*places)[4096], int32_t place, const char *folder)
{
    for (int32_t k = 0; k < place; k++) {
        char path[4096 + pack_folder_name_size + 1];
        snprintf(path, sizeof path, "%s/%s", places[k], folder);
        struct stat info;
        if (stat(path, &info) == 0 && S_ISDIR(info.st_mode))
            return 1;
    }
    return 0;
}

static int by_name(const void *a, const void *b)
{
    const pack_list_entry *x = (const pack_list_entry *)a;
    const pack_list_entry *y = (const pack_list_entry *)b;
    int order = strcasecmp(x->name, y->name);
    if (!order)
        order = strcmp(x->name, y->name);
    return order ? order : strcmp(x->folder, y->folder);
}

int32_t list_packs(pack_list_entry *entries, int32_t max_entries)
{
    static char places[most_places][4096];
    int32_t place_count = pack_places(places, most_places);
    int32_t count = 0;
    for (int32_t p = 0; p < place_count && count < max_entries; p++) {
        int place_fd = open(places[p], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (place_fd < 0)
            continue;
        DIR *folder_list = fdopendir(place_fd);
        if (!folder_list) {
            close(place_fd);
            continue;
        }
        struct dirent *item;
        while (count < max_entries && (item = readdir(folder_list)) != 0) {
            const char *folder = item->d_name;
            // Hidden folders are no one's packs to offer.
            if (folder[0] == '.' || !pack_name_valid(folder) || strchr(folder, ',') ||
                strlen(folder) >= pack_folder_name_size || found_earlier(places, p, folder))
                continue;
            pack_list_entry *entry = &entries[count];
            if (!read_display_name(dirfd(folder_list), folder, entry->name, pack_text_size))
                continue;
            snprintf(entry->folder, sizeof entry->folder, "%s", folder);
            count++;
        }
        closedir(folder_list);  // closes place_fd too
    }
    qsort(entries, (size_t)count, sizeof *entries, by_name);
    return count;
}
