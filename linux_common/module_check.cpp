// Looking over the toolkit module's file before dlopen (module_check.h).
#include "linux_common/module_check.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Caps that bound every read: at most 256 program headers and 4096 section headers are walked, the
// section name table must fit in 64 KiB on the stack, and at most 256 bytes of the tag are read.
enum { most_headers = 256, most_sections = 4096, most_names = 65536, most_tag = 256 };

#if defined(__x86_64__)
static const int own_machine = EM_X86_64;
#elif defined(__aarch64__)
static const int own_machine = EM_AARCH64;
#else
// A negative machine makes the header check skip e_machine on other architectures.
static const int own_machine = -1;  // not checked
#endif

// offset + length within size, without overflow.
static int inside(uint64_t offset, uint64_t length, uint64_t size)
{
    // Compares against size - offset only after offset <= size, so nothing wraps: offset 10,
    // length UINT64_MAX, size 100 gives 90, which is refused, where offset + length would wrap to
    // 9 and pass.
    return offset <= size && length <= size - offset;
}

static int read_inside(const module_file *file, uint64_t offset, void *buffer, size_t length)
{
    // Only ranges that lie within file->size reach the reader, as module_file's rule asks.
    return inside(offset, length, file->size) && file->read(file->source, offset, buffer, length);
}

// The tag as text fit to print: printable bytes up to the NUL, the others as '?'.
static void printable(const char *tag, size_t length, char *out, size_t out_size)
{
    size_t n = 0;
    // Stops at the tag's NUL, its length, or one byte short of out_size to leave room for the
    // terminator; bytes outside 32..126 print as '?' whether char is signed or not.
    for (size_t i = 0; i < length && tag[i] && n + 1 < out_size; i++)
        out[n++] = tag[i] >= 32 && tag[i] < 127 ? tag[i] : '?';
    out[n] = 0;
}

static int unreadable(const char *name, const char *what, char *why, size_t why_size)
{
    snprintf(why, why_size, "%.300s is damaged: %s cannot be read", name, what);
    // Always 0, so that callers can return it as the check's result.
    return 0;
}

int check_module(const module_file *file, const char *name, const char *section, const char *build,
                 char *why, size_t why_size)
{
    Elf64_Ehdr header;
    if (!read_inside(file, 0, &header, sizeof header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        (own_machine >= 0 && header.e_machine != own_machine)) {
        snprintf(why, why_size, "%.300s is not a module for this computer", name);
        return 0;
    }
    // Every load segment inside the file: the part of the check that keeps the program alive.
    uint64_t needed = sizeof header;
    int loads = 0;
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > most_headers ||
        !inside(header.e_phoff, (uint64_t)header.e_phnum * sizeof(Elf64_Phdr), file->size))
        return unreadable(name, "its program headers", why, why_size);
    for (int i = 0; i < header.e_phnum; i++) {
        Elf64_Phdr segment;
        if (!read_inside(file, header.e_phoff + (uint64_t)i * sizeof segment, &segment, sizeof segment))
            return unreadable(name, "its program headers", why, why_size);
        if (segment.p_type != PT_LOAD)
            continue;
        loads++;
        uint64_t end = segment.p_offset + segment.p_filesz;
        // A wrapping end becomes UINT64_MAX, so it exceeds any file size and is refused below.
        if (end < segment.p_offset)
            end = UINT64_MAX;
        if (end > needed)
            needed = end;
    }
    if (!loads)
        return unreadable(name, "its load segments", why, why_size);
    // Example: a 4096-byte file with a segment at offset 0x1000 holding 0x2000 bytes needs 12288
    // bytes and is refused.
    if (needed > file->size) {
        snprintf(why, why_size, "%.300s is damaged: %llu bytes, where its load segments need %llu", name,
                 (unsigned long long)file->size, (unsigned long long)needed);
        return 0;
    }
    // The build tag, in its section: found by name through the section headers.
    size_t build_length = strlen(build) + 1;
    char names[most_names];
    Elf64_Shdr strings;
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shnum > most_sections ||
        header.e_shstrndx >= header.e_shnum ||
        !inside(header.e_shoff, (uint64_t)header.e_shnum * sizeof(Elf64_Shdr), file->size) ||
        !read_inside(file, header.e_shoff + (uint64_t)header.e_shstrndx * sizeof strings, &strings,
                     sizeof strings) ||
        strings.sh_size == 0 || strings.sh_size > sizeof names ||
        !read_inside(file, strings.sh_offset, names, (size_t)strings.sh_size))
        return unreadable(name, "its section headers", why, why_size);
    for (int i = 0; i < header.e_shnum; i++) {
        Elf64_Shdr entry;
        if (!read_inside(file, header.e_shoff + (uint64_t)i * sizeof entry, &entry, sizeof entry))
            return unreadable(name, "its section headers", why, why_size);
        size_t section_length = strlen(section) + 1;
        // The name must fit, NUL included, inside the table, which keeps memcmp within the bytes
        // read into names; comparing the NUL too means a longer name that starts with `section`
        // does not match.
        if (entry.sh_name >= strings.sh_size || strings.sh_size - entry.sh_name < section_length ||
            memcmp(names + entry.sh_name, section, section_length) != 0)
            continue;
        char tag[most_tag];
        // A longer section is cut to 256 bytes; only its start is compared.
        size_t length = entry.sh_size < sizeof tag ? (size_t)entry.sh_size : sizeof tag;
        if (entry.sh_type != SHT_PROGBITS || !read_inside(file, entry.sh_offset, tag, length))
            return unreadable(name, "its build tag", why, why_size);
        // The tag must begin with `build` and its NUL; any bytes after it are ignored.
        if (length >= build_length && memcmp(tag, build, build_length) == 0)
            return 1;
        char shown[most_tag];
        printable(tag, length, shown, sizeof shown);
        snprintf(why, why_size, "%.300s is of another build (%s; this program is %s)", name, shown, build);
        return 0;
    }
    // Reached when no section carries the name.
    snprintf(why, why_size, "%.300s is of another build (it carries no build tag; this program is %s)", name,
             build);
    return 0;
}

static int read_descriptor(void *source, uint64_t offset, void *buffer, size_t length)
{
    // `source` points at the descriptor that check_module_path passes.
    int fd = *(int *)source;
    size_t done = 0;
    while (done < length) {
        // pread leaves the file offset alone and is looped over short reads; EINTR is retried,
        // while end of file or an error fails the read.
        ssize_t got = pread(fd, (char *)buffer + done, length - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        done += (size_t)got;
    }
    return 1;
}

int check_module_path(const char *path, const char *section, const char *build, char *why,
                      size_t why_size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat facts;
    // Anything but a regular file is refused, so that st_size really gives the bytes that can be
    // read.
    if (fd < 0 || fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        snprintf(why, why_size, "%.300s: %s", path, fd < 0 ? strerror(errno) : "not a file");
        if (fd >= 0)
            close(fd);
        return 0;
    }
    module_file file = {read_descriptor, &fd, (uint64_t)facts.st_size};
    int usable = check_module(&file, path, section, build, why, why_size);
    // The descriptor lives only for the check; the result alone is kept.
    close(fd);
    return usable;
}
