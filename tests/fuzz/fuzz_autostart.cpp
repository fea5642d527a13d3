// The XDG autostart entry's reader and the Exec value it looks for, under the fuzzer. Any
// bytes as an entry (in a heap block of exactly their length) are read against an Exec
// value; the reader may say the entry starts the program only when it has that Exec line.
// A program path becomes an Exec value that fits its buffer, holds no control character,
// and makes an entry that reads back as starting it. Any difference, or a sanitizer's report,
// aborts the run.
//
// Input: a program path up to the first NUL byte (none: no path), then the entry's bytes.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "linux_common/start_at_login.h"

void platform_message(const char *, int) {}

static void fail(const char *what, const std::string &detail)
{
    fprintf(stderr, "fuzz_autostart: %s: %s\n", what, detail.c_str());
    abort();
}

// The entry holds "Exec=<exec>" as a line of its own (LF or its start before, CR or LF or
// its end after).
static int has_exec_line(const char *text, size_t length, const std::string &exec)
{
    std::string line = "Exec=" + exec;
    for (size_t at = 0; at + line.size() <= length; at++) {
        if ((at > 0 && text[at - 1] != '\n') || memcmp(text + at, line.data(), line.size()) != 0)
            continue;
        size_t end = at + line.size();
        if (end == length || text[end] == '\r' || text[end] == '\n')
            return 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *nul = (const uint8_t *)memchr(data, 0, size);
    std::string program = nul ? std::string((const char *)data, (size_t)(nul - data)) : "";
    size_t skip = nul ? (size_t)(nul - data) + 1 : 0;
    size_t length = size - skip;
    char *entry = (char *)malloc(length ? length : 1);
    if (!entry)
        return 0;
    memcpy(entry, data + skip, length);

    // The entry read against the program's own value, and against one taken from its bytes.
    const std::string execs[] = {program.empty() ? "/usr/bin/moony-paws" : program, "\"/a b\""};
    for (const std::string &exec : execs)
        if (autostart_entry_starts(entry, length, exec.c_str()) && !has_exec_line(entry, length, exec))
            fail("an entry without its Exec line starts the program", exec);
    free(entry);

    if (program.empty())
        return 0;
    static const size_t sizes[] = {1, 8, 64, 3 * 4096 + 3};
    for (size_t s : sizes) {
        char *exec = (char *)malloc(s);
        if (!exec)
            return 0;
        if (autostart_exec_value(program.c_str(), exec, s)) {
            size_t n = strnlen(exec, s);
            if (n == s)
                fail("the Exec value ends past its buffer", program);
            for (size_t i = 0; i < n; i++)
                if ((unsigned char)exec[i] < 0x20 || exec[i] == 0x7f)
                    fail("a control character in the Exec value", program);
            std::string written = "[Desktop Entry]\nType=Application\nExec=" + std::string(exec) + "\n";
            char *copy = (char *)malloc(written.size());
            if (copy) {
                memcpy(copy, written.data(), written.size());
                if (!autostart_entry_starts(copy, written.size(), exec))
                    fail("the entry written does not read back", program);
                free(copy);
            }
        }
        free(exec);
    }
    return 0;
}
