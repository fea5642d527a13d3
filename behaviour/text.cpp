// Text routines of the script loader and the Option dialog's numeric fields. They work in
// place on 8-bit texts; characters of code 128 and above are never taken for white space.
#include "behaviour/text.h"

#include <string.h>

static int is_ascii_space(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char *trim_spaces(char *text)
{
    if (!text || !text[0])
        return text;
    size_t end = strlen(text);
    while (end > 0 && is_ascii_space((unsigned char)text[end - 1]))
        end--;
    text[end] = 0;
    size_t start = 0;
    while (start < end && is_ascii_space((unsigned char)text[start]))
        start++;
    if (start > 0)
        memmove(text, text + start, end - start + 1);
    return text;
}

char *to_upper(char *text)
{
    if (!text)
        return text;
    for (char *c = text; *c; c++)
        if (*c >= 'a' && *c <= 'z')
            *c = (char)(*c - 'a' + 'A');
    return text;
}

int is_all_digits(const char *text)
{
    if (!text)
        return 0;
    for (const char *c = text; *c; c++)
        if (*c < '0' || *c > '9')
            return 0;
    return 1;
}

int read_decimal(const char *text, char stop, uint64_t limit, uint64_t *value, const char **end)
{
    uint64_t result = 0;
    const char *p = text;
    while (*p >= '0' && *p <= '9') {
        uint64_t digit = (uint64_t)(*p - '0');
        if (result > (limit - digit) / 10)  // no overflow for any limit up to UINT64_MAX
            return 0;
        result = result * 10 + digit;
        p++;
    }
    if (p == text || *p != stop)
        return 0;
    *value = result;
    *end = p;
    return 1;
}

int same_words(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        char x = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? (char)(*b - 32) : *b;
        if (x != y)
            return 0;
    }
    return *a == *b;
}
