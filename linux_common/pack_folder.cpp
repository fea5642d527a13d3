// Pack folders through POSIX calls: the folder opened once, each file opened relative to it
// with O_NOFOLLOW, so that no link (to a file elsewhere, or to a device) is ever read, and
// read to at most its limit.
#include "linux_common/pack_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "behaviour/allocation.h"
#include "behaviour/platform.h"

// Indexed by k in read_one and write_pack_folder, in the same order as file_limits, as the three
// members read_pack_folder fills and as the data and size arrays of write_pack_folder.
static const char *const file_names[3] = {"pet.ini", "script.txt", "sheet.png"};
static const size_t file_limits[3] = {pack_ini_max_bytes, pack_script_max_bytes, pack_sheet_max_bytes};

// One file of the folder into *buffer; marks file as missing or too large when it is.
static void read_one(int folder, int k, pack_file *file, char **buffer)
{
    *file = pack_file();
    *buffer = 0;
    // O_NOFOLLOW makes a link as the file's own name fail with ELOOP. O_NONBLOCK keeps the open of
    // a FIFO from waiting for a writer; the fstat check below then refuses it.
    int fd = openat(folder, file_names[k], O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A link is both refused and missing; any other failed open marks the file only as
        // missing.
        if (errno == ELOOP)
            file->refused = "a link (a pack's files are its own, links are not followed)";
        file->missing = 1;
        return;
    }
    struct stat info;
    // A directory, FIFO or device is refused here without reading a byte.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        file->refused = "not a plain file";
        return;
    }
    // Checked before any allocation, so a file over its limit costs no memory; its data is an
    // empty text with size 0.
    if ((uint64_t)info.st_size > file_limits[k]) {
        close(fd);
        file->too_large = 1;
        file->data = "";
        return;
    }
    size_t size = (size_t)info.st_size;
    *buffer = (char *)block_alloc(size ? size : 1);
    if (!*buffer) {
        close(fd);
        // A failed allocation is marked the same way as a file over its limit.
        file->too_large = 1;
        file->data = "";
        return;
    }
    size_t got = 0;
    // read may return fewer bytes than asked, so it loops; at most the size fstat gave is read,
    // even if the file grew since.
    while (got < size) {
        ssize_t n = read(fd, *buffer + got, size - got);
        if (n <= 0)
            break;  // shortened while read: what came is what is checked
        got += (size_t)n;
    }
    close(fd);
    file->data = *buffer;
    file->size = got;
}

int read_pack_folder(const char *folder, pack_folder_bytes *bytes, pack_messages *messages)
{
    // Every buffer starts null, and read_one sets only the ones it allocates.
    memset(bytes, 0, sizeof *bytes);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        add_pack_error(messages, folder, 0, "cannot open the folder (%s)", strerror(errno));
        return 0;
    }
    // The same order as file_names: ini, script, sheet.
    pack_file *files[3] = {&bytes->files.ini, &bytes->files.script, &bytes->files.sheet};
    for (int k = 0; k < 3; k++)
        read_one(fd, k, files[k], &bytes->buffers[k]);
    close(fd);
    return 1;
}

void free_pack_folder(pack_folder_bytes *bytes)
{
    for (int k = 0; k < 3; k++)
        block_free(bytes->buffers[k]);
    memset(bytes, 0, sizeof *bytes);
}

int write_pack_folder(const char *folder, const written_pack *pack, char *error, size_t error_size)
{
    // A folder that already exists is accepted, and its three files are replaced.
    if (mkdir(folder, 0755) != 0 && errno != EEXIST) {
        snprintf(error, error_size, "%s: cannot make the folder (%s)", folder, strerror(errno));
        return 0;
    }
    const void *data[3] = {pack->ini, pack->script, pack->sheet};
    size_t sizes[3] = {pack->ini_size, pack->script_size, pack->sheet_size};
    for (int k = 0; k < 3; k++) {
        char path[4096];
        // snprintf returns the length it wanted, so a result of sizeof path or more means the path
        // was cut short.
        if (snprintf(path, sizeof path, "%s/%s", folder, file_names[k]) >= (int)sizeof path) {
            snprintf(error, error_size, "%s: the path is too long", folder);
            return 0;
        }
        FILE *file = fopen(path, "wb");
        // fclose's result counts too, since buffered bytes may only fail to reach the file when it
        // flushes.
        int ok = file && fwrite(data[k], 1, sizes[k], file) == sizes[k];
        if (file && fclose(file) != 0)
            ok = 0;
        if (!ok) {
            snprintf(error, error_size, "%s: cannot write it (%s)", path, strerror(errno));
            return 0;
        }
    }
    return 1;
}

// ---- the engine's calls

int platform_read_pack_files(const char *folder, pack_files *files, void **kept,
                             pack_messages *messages)
{
    *kept = 0;
    // On the heap because the files point into its buffers and must outlive this call; the engine
    // hands it back to platform_free_pack_files.
    pack_folder_bytes *bytes = (pack_folder_bytes *)block_alloc(sizeof(pack_folder_bytes));
    if (!bytes) {
        add_pack_error(messages, folder, 0, "out of memory");
        return 0;
    }
    // This fails only when the folder itself cannot be opened; missing or refused files still
    // return 1, marked in the files.
    if (!read_pack_folder(folder, bytes, messages)) {
        block_free(bytes);
        return 0;
    }
    *files = bytes->files;
    *kept = bytes;
    return 1;
}

void platform_free_pack_files(void *kept)
{
    if (!kept)
        return;
    free_pack_folder((pack_folder_bytes *)kept);
    block_free(kept);
}
