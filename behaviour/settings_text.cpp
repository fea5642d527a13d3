// The profile rules over a file's bytes, as Windows reads an .ini file: a byte order mark
// chooses UTF-8 or UTF-16 (none: the bytes as they are); lines end at any run of CR and LF;
// white space is trimmed from both ends of a line; "[name]" up to the line's last "]" opens
// a section; any other line is a key, its name before the first "=", its value after it.
// Only the first section of a name is searched, and in it the first key of a name; names
// match without regard to ASCII case. There are no comments and no continuation lines: a
// line ";Timer=5" is the key ";Timer".
#include "behaviour/settings_text.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"

static const char setup_section[] = "Setup";

// The file as code units: bytes, or UTF-16 units, after the byte order mark.
struct unit_text {
    const unsigned char *bytes;
    size_t first;  // byte offset of the first unit
    size_t count;
    int width;  // 1 or 2
    int big_endian;
};

static unit_text open_units(const char *bytes, size_t length)
{
    const unsigned char *b = (const unsigned char *)bytes;
    unit_text text = {b, 0, length, 1, 0};
    if (length >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf) {
        text.first = 3;
        text.count = length - 3;
    } else if (length >= 2 && ((b[0] == 0xff && b[1] == 0xfe) || (b[0] == 0xfe && b[1] == 0xff))) {
        text.first = 2;
        text.count = (length - 2) / 2;  // an odd last byte is no unit
        text.width = 2;
        text.big_endian = b[0] == 0xfe;
    }
    return text;
}

static unsigned unit_at(const unit_text &text, size_t i)
{
    const unsigned char *p = text.bytes + text.first + i * text.width;
    if (text.width == 1)
        return p[0];
    return text.big_endian ? (unsigned)(p[0] << 8 | p[1]) : (unsigned)(p[1] << 8 | p[0]);
}

// Windows' white space here: the C locale's, and Ctrl-Z (an old end-of-file mark); no
// space outside ASCII counts.
static int is_blank(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1a; }
static int is_line_end(unsigned c) { return c == '\n' || c == '\r'; }
static unsigned ascii_lower(unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

struct profile_line {
    size_t raw_start, raw_end, next;  // the line without its end; where the next begins
    size_t start, end;                // trimmed
    int is_section;
    size_t name_start, name_end;  // the section's or the key's name
    int has_value;                // a key line with "="
    size_t value_start;           // its value runs to end
};

static void trim(const unit_text &text, size_t *start, size_t *end)
{
    while (*start < *end && is_blank(unit_at(text, *start)))
        (*start)++;
    while (*end > *start && is_blank(unit_at(text, *end - 1)))
        (*end)--;
}

// The line that begins at from; 0 past the end.
static int read_line(const unit_text &text, size_t from, profile_line *line)
{
    if (from >= text.count)
        return 0;
    memset(line, 0, sizeof *line);
    size_t end = from;
    while (end < text.count && !is_line_end(unit_at(text, end)))
        end++;
    line->raw_start = from;
    line->raw_end = end;
    while (end < text.count && is_line_end(unit_at(text, end)))
        end++;
    line->next = end;
    line->start = line->raw_start;
    line->end = line->raw_end;
    trim(text, &line->start, &line->end);
    if (line->start < line->end && unit_at(text, line->start) == '[') {
        size_t close = line->end - 1;
        while (close > line->start && unit_at(text, close) != ']')
            close--;
        if (close > line->start) {
            line->is_section = 1;
            line->name_start = line->start + 1;
            line->name_end = close;
            trim(text, &line->name_start, &line->name_end);
            return 1;
        }
        // Without its "]" the line is a key like any other.
    }
    size_t equals = line->start;
    while (equals < line->end && unit_at(text, equals) != '=')
        equals++;
    line->name_start = line->start;
    line->name_end = equals;
    if (equals < line->end) {
        line->has_value = 1;
        while (line->name_end > line->name_start && is_blank(unit_at(text, line->name_end - 1)))
            line->name_end--;
        line->value_start = equals + 1;
        while (line->value_start < line->end && is_blank(unit_at(text, line->value_start)))
            line->value_start++;
    }
    return 1;
}

// Names are compared as C strings: a NUL in the file's name ends it.
static int name_is(const unit_text &text, size_t start, size_t end, const char *name)
{
    size_t i = 0;
    for (; name[i]; i++) {
        if (start + i >= end)
            return 0;
        unsigned c = unit_at(text, start + i);
        if (c == 0 || ascii_lower(c) != ascii_lower((unsigned char)name[i]))
            return 0;
    }
    return start + i == end || unit_at(text, start + i) == 0;
}

static int is_section_line(const unit_text &text, const profile_line &line, const char *section)
{
    return line.is_section && name_is(text, line.name_start, line.name_end, section);
}

static int is_key_line(const unit_text &text, const profile_line &line, const char *key)
{
    return !line.is_section && line.start < line.end &&
           name_is(text, line.name_start, line.name_end, key);
}

// The first line of key in the first section named section.
static int find_key(const unit_text &text, const char *section, const char *key,
                    profile_line *found)
{
    int inside = 0;
    profile_line line;
    for (size_t at = 0; read_line(text, at, &line); at = line.next) {
        if (line.is_section) {
            if (inside)
                return 0;
            inside = is_section_line(text, line, section);
        } else if (inside && is_key_line(text, line, key)) {
            *found = line;
            return 1;
        }
    }
    return 0;
}

// The value as GetPrivateProfileIntW takes it: a C string, its quotes dropped, copied into
// a buffer of 30 characters, then read by RtlUnicodeStringToInteger (leading control
// characters skipped, a sign, a 0x, 0o or 0b prefix, digits, wrapping in 32 bits). Counting
// bytes for characters changes nothing: the number is read from ASCII only, which is one
// byte a character in every encoding here.
static int32_t read_value(const unit_text &text, const profile_line &line, int32_t fallback)
{
    enum { buffer_characters = 30 };
    if (!line.has_value)
        return fallback;
    size_t start = line.value_start;
    size_t end = start;
    while (end < line.end && unit_at(text, end) != 0)
        end++;
    size_t length = end - start;
    int quoted = 0;
    if (length >= 2) {
        unsigned first = unit_at(text, start);
        quoted = (first == '"' || first == '\'') && unit_at(text, end - 1) == first;
    }
    if (quoted) {
        start++;
        length--;
    }
    size_t kept = length < buffer_characters - 1 ? length : buffer_characters - 1;
    // Windows drops the last character copied whenever the rest (with the closing quote)
    // fitted the buffer's size, even when the copy was cut short of that quote.
    if (quoted && length <= buffer_characters)
        kept--;
    if (kept == 0)
        return fallback;

    size_t i = start;
    size_t stop = start + kept;
    while (i < stop && unit_at(text, i) <= ' ')
        i++;
    int negative = 0;
    if (i < stop && (unit_at(text, i) == '+' || unit_at(text, i) == '-'))
        negative = unit_at(text, i++) == '-';
    unsigned base = 10;
    if (stop - i >= 2 && unit_at(text, i) == '0') {
        unsigned letter = unit_at(text, i + 1);
        base = letter == 'b' ? 2 : letter == 'o' ? 8 : letter == 'x' ? 16 : 10;
        if (base != 10)
            i += 2;
    }
    uint32_t total = 0;
    for (; i < stop; i++) {
        unsigned c = unit_at(text, i);
        unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                         : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                         : c >= 'a' && c <= 'z' ? c - 'a' + 10
                                                : base;
        if (digit >= base)
            break;
        total = total * base + digit;
    }
    if (negative)
        total = 0u - total;
    return total <= (uint32_t)INT32_MAX ? (int32_t)total : -(int32_t)(UINT32_MAX - total) - 1;
}

int32_t profile_int(const char *bytes, size_t length, const char *section, const char *key,
                    int32_t fallback)
{
    unit_text text = open_units(bytes, length);
    profile_line line;
    if (!find_key(text, section, key, &line))
        return fallback;
    return read_value(text, line, fallback);
}

// ---- text values

static const unsigned replacement_character = 0xfffd;

// The code point at units[*i] of a UTF-16 text ending at end; a lone surrogate reads as
// U+FFFD, as WideCharToMultiByte gives it.
static unsigned utf16_code_point(const unit_text &text, size_t *i, size_t end)
{
    unsigned unit = unit_at(text, (*i)++);
    if (unit >= 0xd800 && unit < 0xdc00 && *i < end) {
        unsigned low = unit_at(text, *i);
        if (low >= 0xdc00 && low < 0xe000) {
            (*i)++;
            return 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        }
    }
    return unit >= 0xd800 && unit < 0xe000 ? replacement_character : unit;
}

static size_t utf8_encode(unsigned c, char *out)
{
    if (c < 0x80) {
        out[0] = (char)c;
        return 1;
    }
    if (c < 0x800) {
        out[0] = (char)(0xc0 | c >> 6);
        out[1] = (char)(0x80 | (c & 0x3f));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = (char)(0xe0 | c >> 12);
        out[1] = (char)(0x80 | (c >> 6 & 0x3f));
        out[2] = (char)(0x80 | (c & 0x3f));
        return 3;
    }
    out[0] = (char)(0xf0 | c >> 18);
    out[1] = (char)(0x80 | (c >> 12 & 0x3f));
    out[2] = (char)(0x80 | (c >> 6 & 0x3f));
    out[3] = (char)(0x80 | (c & 0x3f));
    return 4;
}

// The length of the UTF-8 sequence at text[i] (of length bytes): 1 for a byte that begins
// none, or a sequence cut short or malformed, so that every byte belongs to one character.
static size_t utf8_sequence(const unsigned char *text, size_t i, size_t length)
{
    unsigned lead = text[i];
    size_t need = lead >= 0xf0 && lead < 0xf5 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
    if (lead >= 0xf5 || i + need > length)
        return 1;
    for (size_t k = 1; k < need; k++)
        if ((text[i + k] & 0xc0) != 0x80)
            return 1;
    return need;
}

size_t utf8_fitting(const char *text, size_t length, size_t room)
{
    const unsigned char *t = (const unsigned char *)text;
    size_t kept = 0;
    while (kept < length) {
        size_t next = utf8_sequence(t, kept, length);
        if (kept + next > room)
            break;
        kept += next;
    }
    return kept;
}

// The code point of the UTF-8 sequence at text[*i]; a byte of no sequence reads as U+FFFD.
static unsigned utf8_code_point(const unsigned char *text, size_t *i, size_t length)
{
    size_t n = utf8_sequence(text, *i, length);
    unsigned c = text[*i];
    if (n == 1) {
        (*i)++;
        return c < 0x80 ? c : replacement_character;
    }
    c &= n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07;
    for (size_t k = 1; k < n; k++)
        c = c << 6 | (text[*i + k] & 0x3f);
    *i += n;
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10ffff)) ||
        (c >= 0xd800 && c < 0xe000))
        return replacement_character;
    return c;
}

int profile_string(const char *bytes, size_t length, const char *section, const char *key,
                   char *value, size_t size)
{
    unit_text text = open_units(bytes, length);
    profile_line line;
    if (size == 0 || !find_key(text, section, key, &line) || !line.has_value)
        return 0;
    size_t start = line.value_start;
    size_t end = start;
    while (end < line.end && unit_at(text, end) != 0)
        end++;
    if (end - start >= 2) {
        unsigned first = unit_at(text, start);
        if ((first == '"' || first == '\'') && unit_at(text, end - 1) == first) {
            start++;
            end--;
        }
    }
    size_t room = size - 1;
    size_t kept = 0;
    if (text.width == 1) {
        const char *from = (const char *)text.bytes + text.first + start;
        kept = utf8_fitting(from, end - start, room);
        memcpy(value, from, kept);
    } else {
        for (size_t i = start; i < end;) {
            char encoded[4];
            size_t n = utf8_encode(utf16_code_point(text, &i, end), encoded);
            if (kept + n > room)
                break;
            memcpy(value + kept, encoded, n);
            kept += n;
        }
    }
    value[kept] = 0;
    return 1;
}

size_t profile_value_to_write(const char *value, char *line, size_t size)
{
    if (size == 0)
        return 0;
    size_t length = 0;
    while (value[length] && !is_line_end((unsigned char)value[length]))
        length++;
    int quote = 0;
    if (length > 0) {
        unsigned first = (unsigned char)value[0], last = (unsigned char)value[length - 1];
        quote = is_blank(first) || is_blank(last) || first == '"' || first == '\'' ||
                last == '"' || last == '\'';
    }
    if (size < 3)
        quote = 0;  // no room for the quotes
    size_t room = size - 1 - (quote ? 2 : 0);
    size_t kept = utf8_fitting(value, length, room);
    size_t at = 0;
    if (quote)
        line[at++] = '"';
    memcpy(line + at, value, kept);
    at += kept;
    if (quote)
        line[at++] = '"';
    line[at] = 0;
    return at;
}

void read_settings_text(const char *bytes, size_t length, Settings *settings)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        settings->*key.field = profile_int(bytes, length, setup_section, key.name, settings->*key.field);
    }
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        profile_string(bytes, length, setup_section, key.name, settings->*key.field,
                       sizeof(settings->*key.field));
    }
}

// ---- writing

// The merged text as it grows, in the file's encoding; the new parts are ASCII.
struct merge_output {
    char *bytes;
    size_t length, capacity;
    const unit_text *text;
};

static void put_bytes(merge_output *out, const void *bytes, size_t length)
{
    memcpy(out->bytes + out->length, bytes, length);
    out->length += length;
}

static void put_units(merge_output *out, size_t from, size_t to)
{
    const unit_text &text = *out->text;
    put_bytes(out, text.bytes + text.first + from * text.width, (to - from) * text.width);
}

static void put_ascii(merge_output *out, const char *ascii)
{
    for (; *ascii; ascii++) {
        if (out->text->width == 1) {
            out->bytes[out->length++] = *ascii;
        } else {
            char pair[2] = {*ascii, 0};
            if (out->text->big_endian) {
                pair[0] = 0;
                pair[1] = *ascii;
            }
            put_bytes(out, pair, 2);
        }
    }
}

// The longest line written for one key: its name, "=", an int32 and the line end.
enum { longest_key_line = 40 };

static void put_key(merge_output *out, int k, const Settings *values, const char *line_end)
{
    char line[longest_key_line + 1];
    snprintf(line, sizeof line, "%s=%d", settings_keys[k].name, (int)(values->*settings_keys[k].field));
    put_ascii(out, line);
    put_ascii(out, line_end);
}

// UTF-8 text in the file's encoding: as it is in a file of bytes, as UTF-16 units in a
// UTF-16 file (a byte of no character as U+FFFD).
static void put_utf8(merge_output *out, const char *text, size_t length)
{
    if (out->text->width == 1) {
        put_bytes(out, text, length);
        return;
    }
    const unsigned char *t = (const unsigned char *)text;
    for (size_t i = 0; i < length;) {
        unsigned c = utf8_code_point(t, &i, length);
        unsigned units[2] = {c, 0};
        int count = 1;
        if (c >= 0x10000) {
            units[0] = 0xd800 + ((c - 0x10000) >> 10);
            units[1] = 0xdc00 + ((c - 0x10000) & 0x3ff);
            count = 2;
        }
        for (int u = 0; u < count; u++) {
            unsigned char pair[2] = {(unsigned char)(units[u] & 0xff), (unsigned char)(units[u] >> 8)};
            if (out->text->big_endian) {
                pair[0] = (unsigned char)(units[u] >> 8);
                pair[1] = (unsigned char)(units[u] & 0xff);
            }
            put_bytes(out, pair, 2);
        }
    }
}

static void put_text_key(merge_output *out, int k, const Settings *values, const char *line_end)
{
    static char line[profile_value_line_size];
    size_t length = profile_value_to_write(values->*settings_text_keys[k].field, line, sizeof line);
    put_ascii(out, settings_text_keys[k].name);
    put_ascii(out, "=");
    put_utf8(out, line, length);
    put_ascii(out, line_end);
}

// Key k of both tables: the number keys first, then the text keys.
static void put_any_key(merge_output *out, int k, const Settings *values, const char *line_end)
{
    if (k < settings_key_count)
        put_key(out, k, values, line_end);
    else
        put_text_key(out, k - settings_key_count, values, line_end);
}

static const char *any_key_name(int k)
{
    return k < settings_key_count ? settings_keys[k].name : settings_text_keys[k - settings_key_count].name;
}

static void put_missing_keys(merge_output *out, int *written, const Settings *values,
                             const char *line_end)
{
    for (int k = 0; k < settings_key_count + settings_text_key_count; k++) {
        if (!written[k])
            put_any_key(out, k, values, line_end);
        written[k] = 1;
    }
}

int merge_settings_text(const char *bytes, size_t length, const Settings *values,
                        const char *line_end, char **merged, size_t *merged_length)
{
    *merged = 0;
    *merged_length = 0;
    enum { most_keys = 32 };
    int key_count = settings_key_count + settings_text_key_count;
    if (key_count > most_keys)
        return 0;
    unit_text text = open_units(bytes, length);
    merge_output out = {0, 0, 0, &text};
    // Room for the old bytes, a line end after a last line without one, a section line
    // and every key, each unit at most two bytes. A text value takes no more units than
    // its UTF-8 bytes.
    size_t text_room = 0;
    for (int k = 0; k < settings_text_key_count; k++)
        text_room += strlen(settings_text_keys[k].name) + 1 + profile_value_line_size + strlen(line_end);
    out.capacity = length + 2 * (strlen(line_end) * 2 + sizeof setup_section + 2 +
                                 (size_t)settings_key_count * (longest_key_line + 2) + text_room);
    out.bytes = (char *)block_alloc(out.capacity);
    if (!out.bytes)
        return 0;

    put_bytes(&out, bytes, text.first);  // the byte order mark
    int written[most_keys] = {0};
    int inside = 0;        // in the first [Setup] section
    int had_section = 0;   // it has begun
    profile_line line;
    for (size_t at = 0; read_line(text, at, &line); at = line.next) {
        int key = -1;
        if (line.is_section) {
            if (inside)
                put_missing_keys(&out, written, values, line_end);
            inside = !had_section && is_section_line(text, line, setup_section);
            had_section |= inside;
        } else if (inside) {
            for (int k = 0; k < key_count && key < 0; k++)
                if (!written[k] && is_key_line(text, line, any_key_name(k)))
                    key = k;
        }
        if (key >= 0) {
            written[key] = 1;
            put_any_key(&out, key, values, "");
        } else {
            put_units(&out, line.raw_start, line.raw_end);
        }
        if (line.next > line.raw_end)
            put_units(&out, line.raw_end, line.next);
        else
            put_ascii(&out, line_end);  // the last line, which had no end
    }
    if (!had_section) {
        put_ascii(&out, "[");
        put_ascii(&out, setup_section);
        put_ascii(&out, "]");
        put_ascii(&out, line_end);
    }
    put_missing_keys(&out, written, values, line_end);
    *merged = out.bytes;
    *merged_length = out.length;
    return 1;
}
