// An 8-bit RGBA PNG reader for bytes from outside, and the plain writer beside it. The
// reader is written for hostile input: every chunk length, Huffman code, back reference and
// row is checked before use, the image's size is known (and bounded) before anything is
// made, and the inflated data must fill the image exactly. Fuzzed (fuzz_pack).
#include "behaviour/png_reader.h"

#include <string.h>

#include "behaviour/allocation.h"

static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its chunk lengths, checksums and image sizes with the most significant byte first.
// For example, the bytes 00 00 01 00 read as 256.
static uint32_t big_endian(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static void put_big_endian(uint8_t *p, uint32_t value)
{
    p[0] = (uint8_t)(value >> 24);
    p[1] = (uint8_t)(value >> 16);
    p[2] = (uint8_t)(value >> 8);
    p[3] = (uint8_t)value;
}

// The table is built on the first call to crc32_of and is shared by every later call, whether
// reading or writing.
static uint32_t crc_table[256];
static int crc_table_made;

// Takes the running value to continue from: it is inverted on entry and again on return, so
// feeding one call's result into the next gives the checksum of the joined bytes. Every caller
// here starts from 0.
static uint32_t crc32_of(const uint8_t *data, size_t size, uint32_t crc)
{
    if (!crc_table_made) {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crc_table[n] = c;
        }
        crc_table_made = 1;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; i++)
        crc = crc_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

static uint32_t adler32_of(const uint8_t *data, size_t size)
{
    // a sums the bytes plus one and b sums the successive values of a, both modulo 65521. b goes
    // in the high half of the result and a in the low half.
    uint32_t a = 1, b = 0;
    while (size > 0) {
        size_t run = size < 5552 ? size : 5552;  // the most bytes before the sums can overflow
        size -= run;
        while (run--) {
            a += *data++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

// ---- Inflate -----------------------------------------------------------------------------

enum { max_code_bits = 15, fast_bits = 9, max_literals = 288, max_distances = 32 };

// Reads a deflate stream least significant bit first, buffering up to 64 bits so that most reads
// need no byte access.
struct bit_reader {
    const uint8_t *data;
    size_t size;
    size_t at;        // the next byte not yet in bits
    // Bits are only ever added whole bytes at a time, so count % 8 is what is left of a partly
    // read byte.
    uint64_t bits;    // the next count bits of the stream, the first in bit 0
    int count;
    int overrun;      // 1 once more bits were asked for than the stream holds
};

static void refill(bit_reader *in)
{
    // Stops at 56 bits or fewer so that one more byte still fits in the 64-bit buffer.
    while (in->count <= 56 && in->at < in->size) {
        in->bits |= (uint64_t)in->data[in->at++] << in->count;
        in->count += 8;
    }
}

static uint32_t take_bits(bit_reader *in, int n)
{
    // On a short stream nothing is consumed, overrun is set and 0 is returned. Callers may make
    // several reads and check overrun once afterwards, before any value is used.
    if (in->count < n) {
        refill(in);
        if (in->count < n) {
            in->overrun = 1;
            return 0;
        }
    }
    uint32_t value = (uint32_t)(in->bits & ((1u << n) - 1));
    in->bits >>= n;
    in->count -= n;
    return value;
}

// A canonical Huffman code: how many codes of each length, the symbols in code order, and a
// table for codes of up to fast_bits bits read straight from the stream.
struct huffman {
    // counts[len] is the number of symbols whose code has len bits. Zero-length symbols have no
    // code, and counts[0] is forced to 0 after counting.
    uint16_t counts[max_code_bits + 1];
    uint16_t symbols[max_literals];
    uint16_t fast[1 << fast_bits];  // symbol << 4 | length; 0: a longer code
};

// 0 for an over-subscribed set of lengths; an incomplete one is kept (its unused codes are
// refused when met).
static int build_huffman(huffman *code, const uint8_t *lengths, int n)
{
    // Symbols with length 0 are counted into counts[0] and then dropped, so they take no code and
    // no slot in symbols.
    memset(code->counts, 0, sizeof code->counts);
    memset(code->fast, 0, sizeof code->fast);
    for (int s = 0; s < n; s++)
        code->counts[lengths[s]]++;
    code->counts[0] = 0;
    // left is the number of codes of the current length still free. For lengths {1,1,1}: at length
    // 1 it becomes 2 - 3 = -1 and the set is refused. For lengths {1,2}: 2 - 1 = 1, then 2 - 1 = 1
    // left over, an incomplete set that is kept.
    int left = 1;
    for (int len = 1; len <= max_code_bits; len++) {
        left = (left << 1) - code->counts[len];
        if (left < 0)
            return 0;
    }
    // offsets[len] is where the first symbol of length len goes in symbols. next_code[len] is the
    // canonical first code of that length, derived as in deflate from the counts of all shorter
    // lengths.
    uint16_t offsets[max_code_bits + 2];
    uint32_t next_code[max_code_bits + 2];
    offsets[1] = 0;
    next_code[1] = 0;
    for (int len = 1; len <= max_code_bits; len++) {
        offsets[len + 1] = (uint16_t)(offsets[len] + code->counts[len]);
        next_code[len + 1] = (next_code[len] + code->counts[len]) << 1;
    }
    for (int s = 0; s < n; s++) {
        int len = lengths[s];
        if (len == 0)
            continue;
        code->symbols[offsets[len]++] = (uint16_t)s;
        // Codes are handed out in symbol order within each length. This is the canonical rule that
        // lets the lengths alone define the code.
        uint32_t value = next_code[len]++;
        if (len > fast_bits)
            continue;
        // Deflate sends a Huffman code's first bit first, but the buffer holds bits least
        // significant first, so the fast table is indexed by the code reversed.
        uint32_t reversed = 0;
        for (int k = 0; k < len; k++)
            reversed |= ((value >> k) & 1) << (len - 1 - k);
        // Fills every index whose low len bits equal the reversed code, one entry per step of 1 <<
        // len. A 3-bit code reversed to 3 fills 3, 11, 19, … for 64 entries in all.
        for (uint32_t fill = reversed; fill < (1u << fast_bits); fill += 1u << len)
            code->fast[fill] = (uint16_t)(s << 4 | len);
    }
    return 1;
}

// The next symbol, or -1 for a code the set does not have or a stream that ends.
static int decode_symbol(bit_reader *in, const huffman *code)
{
    // The fast table needs a full fast_bits in the buffer. Near the stream's end fewer may be
    // left, and the bit-by-bit path below then decodes the last short codes.
    if (in->count < fast_bits)
        refill(in);
    if (in->count >= fast_bits) {
        // Each entry holds a length of at least 1, so 0 only marks a prefix of some longer code or
        // an unused code.
        uint16_t entry = code->fast[in->bits & ((1u << fast_bits) - 1)];
        if (entry) {
            in->bits >>= entry & 15;
            in->count -= entry & 15;
            return entry >> 4;
        }
    }
    // Bit by bit, the canonical way: longer codes, or the stream's last few bits.
    int value = 0, first = 0, index = 0;
    // value is the code read so far and first is the first code of length len. A code of length
    // len is valid when value - first < count, indexing symbols past the index entries of all
    // shorter lengths.
    for (int len = 1; len <= max_code_bits; len++) {
        value |= (int)take_bits(in, 1);
        if (in->overrun)
            return -1;
        int count = code->counts[len];
        if (value - first < count)
            return code->symbols[index + value - first];
        index += count;
        // Codes of an incomplete set that were never handed out never fall within a count, so they
        // run through all 15 lengths and end in -1.
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

// Output goes into a buffer sized exactly for the image, so any write past it is refused instead
// of grown.
struct inflate_out {
    uint8_t *data;
    size_t size;  // exactly what the image needs
    size_t at;
};

// These are the deflate length and distance tables: a base value plus that many extra bits read
// after the symbol.
static const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
static const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const uint16_t distance_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes literal and length/distance symbols until the end-of-block symbol 256. It returns 0 on
// success or a reason text.
static const char *inflate_codes(bit_reader *in, inflate_out *out, const huffman *literals,
                                 const huffman *distances)
{
    for (;;) {
        int symbol = decode_symbol(in, literals);
        if (symbol < 0)
            return "damaged image data (a code it does not define)";
        if (symbol < 256) {
            if (out->at >= out->size)
                return "more image data than its size";
            out->data[out->at++] = (uint8_t)symbol;
            continue;
        }
        if (symbol == 256)
            return 0;
        // Length symbols 257..285 map to indexes 0..28. The fixed code also defines 286 and 287,
        // which are refused here.
        symbol -= 257;
        if (symbol >= 29)
            return "damaged image data (a length it does not define)";
        // If either extra-bits read runs short it returns 0. The overrun check after the distance
        // is read catches both before length or distance is used.
        size_t length = length_base[symbol] + take_bits(in, length_extra[symbol]);
        int d = decode_symbol(in, distances);
        if (d < 0 || d >= 30)
            return "damaged image data (a distance it does not define)";
        size_t distance = distance_base[d] + take_bits(in, distance_extra[d]);
        if (in->overrun)
            return "image data cut short";
        // A copy may only reach back into what this stream has already written. No preset
        // dictionary is allowed.
        if (distance > out->at)
            return "damaged image data (a copy from before its start)";
        if (length > out->size - out->at)
            return "more image data than its size";
        // The copy goes byte by byte because source and target may overlap. With distance 1 and
        // length 5, the last byte is repeated five times, which memcpy would not do.
        uint8_t *to = out->data + out->at;
        const uint8_t *from = to - distance;
        for (size_t k = 0; k < length; k++)
            to[k] = from[k];
        out->at += length;
    }
}

static const char *inflate_dynamic(bit_reader *in, inflate_out *out, huffman *literals,
                                   huffman *distances)
{
    // This is the order in which the code-length code's 19 lengths are sent. Lengths not sent stay
    // 0 from the memset.
    static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // The counts are stored less their minimum: 257 literal/length codes, 1 distance code and 4
    // code-length codes.
    int literal_count = (int)take_bits(in, 5) + 257;
    int distance_count = (int)take_bits(in, 5) + 1;
    int length_count = (int)take_bits(in, 4) + 4;
    if (in->overrun)
        return "image data cut short";
    if (literal_count > 286 || distance_count > 30)
        return "damaged image data (too many codes)";
    // One array holds both sets of lengths, so a repeat may run from the literal lengths into the
    // distance lengths.
    uint8_t lengths[max_literals + max_distances];
    memset(lengths, 0, sizeof lengths);
    for (int k = 0; k < length_count; k++)
        lengths[order[k]] = (uint8_t)take_bits(in, 3);
    huffman length_code;
    if (in->overrun)
        return "image data cut short";
    if (!build_huffman(&length_code, lengths, 19))
        return "damaged image data (bad code lengths)";
    memset(lengths, 0, sizeof lengths);
    int total = literal_count + distance_count;
    // Symbols 0..15 are lengths. 16 repeats the previous length 3 to 6 times. 17 writes 3 to 10
    // zeros and 18 writes 11 to 138, both leaving repeated at 0.
    for (int k = 0; k < total;) {
        int symbol = decode_symbol(in, &length_code);
        if (symbol < 0)
            return "damaged image data (a code it does not define)";
        if (symbol < 16) {
            lengths[k++] = (uint8_t)symbol;
            continue;
        }
        uint8_t repeated = 0;
        int times;
        if (symbol == 16) {
            if (k == 0)
                return "damaged image data (a repeat with nothing before it)";
            repeated = lengths[k - 1];
            times = 3 + (int)take_bits(in, 2);
        } else if (symbol == 17) {
            times = 3 + (int)take_bits(in, 3);
        } else {
            times = 11 + (int)take_bits(in, 7);
        }
        if (in->overrun)
            return "image data cut short";
        // A repeat that would run past the declared number of lengths is refused rather than cut
        // short.
        if (k + times > total)
            return "damaged image data (too many code lengths)";
        while (times--)
            lengths[k++] = repeated;
    }
    // Without a length for symbol 256 the block could never end.
    if (lengths[256] == 0)
        return "damaged image data (no end code)";
    if (!build_huffman(literals, lengths, literal_count) ||
        !build_huffman(distances, lengths + literal_count, distance_count))
        return "damaged image data (bad code lengths)";
    return inflate_codes(in, out, literals, distances);
}

static const char *inflate_fixed(bit_reader *in, inflate_out *out, huffman *literals,
                                 huffman *distances)
{
    uint8_t lengths[max_literals];
    int s = 0;
    for (; s < 144; s++)
        lengths[s] = 8;
    for (; s < 256; s++)
        lengths[s] = 9;
    for (; s < 280; s++)
        lengths[s] = 7;
    for (; s < 288; s++)
        lengths[s] = 8;
    // The fixed lengths form a complete code: 144/256 + 112/512 + 24/128 + 8/256 = 1, so the build
    // cannot fail. The result is therefore not checked.
    build_huffman(literals, lengths, 288);
    for (s = 0; s < 30; s++)
        lengths[s] = 5;
    // The 30 distance codes of 5 bits use 30 of the 32 patterns. Distances 30 and 31 decode to -1
    // as undefined.
    build_huffman(distances, lengths, 30);
    return inflate_codes(in, out, literals, distances);
}

static const char *inflate_stored(bit_reader *in, inflate_out *out)
{
    // To the byte boundary: what is left of the current byte is dropped.
    take_bits(in, in->count % 8);
    uint32_t length = take_bits(in, 16);
    uint32_t check = take_bits(in, 16);
    if (in->overrun)
        return "image data cut short";
    if ((length ^ 0xFFFF) != check)
        return "damaged image data (a stored block's length)";
    // Checked against the output's room before anything is copied.
    if (length > out->size - out->at)
        return "more image data than its size";
    // Whole bytes still in the bit buffer first, then straight from the stream.
    while (length > 0 && in->count >= 8) {
        out->data[out->at++] = (uint8_t)take_bits(in, 8);
        length--;
    }
    // The rest of the block comes straight from the input, past what the bit buffer took. Both
    // positions advance together.
    if (length > in->size - in->at)
        return "image data cut short";
    memcpy(out->data + out->at, in->data + in->at, length);
    out->at += length;
    in->at += length;
    return 0;
}

// A zlib stream (RFC 1950 around RFC 1951) into exactly out->size bytes.
static const char *inflate_zlib(const uint8_t *data, size_t size, inflate_out *out)
{
    if (size < 6)
        return "image data cut short";
    // This checks the zlib header: method 8 (deflate), a window size field of at most 7, the two
    // bytes read as a number being a multiple of 31, and no preset dictionary (bit 0x20 of the
    // second byte).
    if ((data[0] & 0x0F) != 8 || (data[0] >> 4) > 7 || (data[0] * 256u + data[1]) % 31 != 0 ||
        (data[1] & 0x20))
        return "image data in an unknown compression";
    // The deflate data runs between the 2-byte header and the 4-byte Adler-32 at the end.
    bit_reader in = {data + 2, size - 6, 0, 0, 0, 0};
    // Both codes of a block at once: 2.5 KiB, kept off the stack.
    huffman *codes = (huffman *)block_alloc(2 * sizeof(huffman));
    if (!codes)
        return "out of memory";
    const char *reason = 0;
    int last = 0;
    // Blocks are decoded in turn until one has its last-block bit set or an error stops the loop.
    // The two codes are rebuilt for each block.
    while (!last && !reason) {
        last = (int)take_bits(&in, 1);
        uint32_t type = take_bits(&in, 2);
        if (in.overrun)
            reason = "image data cut short";
        else if (type == 0)
            reason = inflate_stored(&in, out);
        else if (type == 1)
            reason = inflate_fixed(&in, out, &codes[0], &codes[1]);
        else if (type == 2)
            reason = inflate_dynamic(&in, out, &codes[0], &codes[1]);
        else
            reason = "damaged image data (an unknown block type)";
    }
    block_free(codes);
    if (reason)
        return reason;
    // The image must be filled exactly: a stream ending early is refused just like one running
    // over.
    if (out->at != out->size)
        return "less image data than its size";
    // The checksum covers the inflated bytes, filter bytes included, and is stored most
    // significant byte first.
    if (adler32_of(out->data, out->size) != big_endian(data + size - 4))
        return "damaged image data (its checksum)";
    return 0;
}

// ---- PNG ---------------------------------------------------------------------------------

static uint8_t paeth(uint8_t a, uint8_t b, uint8_t c)
{
    // p is the prediction a + b - c, and whichever of left, up and upper-left is nearest wins,
    // ties going in that order. For a=10, b=20, c=15: p=15, pa=5, pb=5, pc=0, so c is returned.
    int p = a + b - c;
    int pa = p > a ? p - a : a - p;
    int pb = p > b ? p - b : b - p;
    int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes each row's filter in place, then moves the rows over their filter bytes.
static const char *unfilter(uint8_t *raw, int32_t width, int32_t height)
{
    // raw holds height rows of a filter byte followed by stride bytes. Rows are undone top to
    // bottom, so up always points at a row already restored.
    size_t stride = (size_t)width * 4;
    const uint8_t *up = 0;
    for (int32_t y = 0; y < height; y++) {
        uint8_t *line = raw + (size_t)y * (stride + 1);
        uint8_t *row = line + 1;
        uint8_t filter = line[0];
        if (filter > 4)
            return "damaged image data (an unknown row filter)";
        // On the first row up is absent and counts as zeros, so Up leaves that row as it is.
        if (filter == 2 && up)
            for (size_t x = 0; x < stride; x++)
                row[x] = (uint8_t)(row[x] + up[x]);
        // For Sub, the first pixel's left neighbour is zero, so its four bytes stay unchanged and
        // the loop starts at x = 4.
        if (filter == 1)
            for (size_t x = 4; x < stride; x++)
                row[x] = (uint8_t)(row[x] + row[x - 4]);
        if (filter == 3)
            for (size_t x = 0; x < stride; x++)
                row[x] = (uint8_t)(row[x] + (((x >= 4 ? row[x - 4] : 0) + (up ? up[x] : 0)) >> 1));
        if (filter == 4)
            for (size_t x = 0; x < stride; x++)
                row[x] = (uint8_t)(row[x] + paeth(x >= 4 ? row[x - 4] : 0, up ? up[x] : 0,
                                                  up && x >= 4 ? up[x - 4] : 0));
        up = row;
    }
    // Each row moves toward the front by y + 1 bytes. Going top down, a row is never overwritten
    // before it has moved; memmove handles the overlap within a row. With width 2, row 1 moves
    // from bytes 10..17 to 8..15.
    for (int32_t y = 0; y < height; y++)
        memmove(raw + (size_t)y * stride, raw + (size_t)y * (stride + 1) + 1, stride);
    return 0;
}

// The fields are reset so the image reads as empty afterwards.
void free_png_image(png_image *image)
{
    block_free(image->rgba);
    image->rgba = 0;
    image->width = 0;
    image->height = 0;
}

int read_png_rgba(const uint8_t *data, size_t size, png_image *image, const char **reason)
{
    // These are cleared first so that every failure leaves the image empty.
    image->width = 0;
    image->height = 0;
    image->rgba = 0;
    *reason = 0;
    if (size < 8 || memcmp(data, png_signature, 8) != 0) {
        *reason = "not a PNG file";
        return 0;
    }
    // First pass: the chunks' frames and checksums, the header, and how much image data.
    size_t at = 8, compressed = 0;
    int32_t width = 0, height = 0;
    int seen_header = 0, seen_end = 0;
    while (!seen_end) {
        // A chunk is at least 12 bytes: length, type and checksum. This check also keeps size - at
        // - 12 below from wrapping.
        if (size - at < 12) {
            *reason = "cut short";
            return 0;
        }
        uint32_t length = big_endian(data + at);
        const uint8_t *type = data + at + 4;
        if (length > size - at - 12) {
            *reason = "cut short";
            return 0;
        }
        const uint8_t *body = type + 4;
        // The checksum covers the type and the body, not the length.
        if (crc32_of(type, length + 4, 0) != big_endian(body + length)) {
            *reason = "damaged (a chunk's checksum)";
            return 0;
        }
        if (!seen_header && memcmp(type, "IHDR", 4) != 0) {
            *reason = "damaged (no header first)";
            return 0;
        }
        if (memcmp(type, "IHDR", 4) == 0) {
            if (seen_header || length != 13) {
                *reason = "damaged (its header)";
                return 0;
            }
            seen_header = 1;
            // IHDR's 13 bytes are width, height, bit depth, colour type (6 is RGBA), then
            // compression, filter and interlace methods, which must all be 0.
            uint32_t w = big_endian(body), h = big_endian(body + 4);
            if (w == 0 || h == 0) {
                *reason = "an image of no size";
                return 0;
            }
            if (w > png_max_side || h > png_max_side) {
                *reason = "larger than 4096 by 4096 pixels";
                return 0;
            }
            if (body[8] != 8 || body[9] != 6) {
                *reason = "not 8-bit RGBA (save it with an alpha channel, 8 bits a channel)";
                return 0;
            }
            if (body[10] != 0 || body[11] != 0 || body[12] != 0) {
                *reason = "interlaced or of an unknown compression or filter";
                return 0;
            }
            width = (int32_t)w;
            height = (int32_t)h;
        } else if (memcmp(type, "IDAT", 4) == 0) {
            // Each length is at most the size of the data, so their sum cannot exceed it.
            compressed += length;
        } else if (memcmp(type, "IEND", 4) == 0) {
            seen_end = 1;
        } else if (!(type[0] & 0x20)) {
            *reason = "a chunk it needs that is not known";  // critical chunks we cannot skip
            return 0;
        }
        // Bytes after IEND are never looked at.
        at += (size_t)length + 12;
    }
    // The bound on the sides caps raw_size: at 4096 by 4096 it is 4096 × 16385 = 67,112,960 bytes.
    if (compressed == 0) {
        *reason = "no image data";
        return 0;
    }

    // Second pass: the image data joined, inflated into rows with their filter bytes.
    uint8_t *joined = (uint8_t *)block_alloc(compressed);
    size_t raw_size = (size_t)height * ((size_t)width * 4 + 1);
    uint8_t *raw = (uint8_t *)block_alloc(raw_size);
    if (!joined || !raw) {
        block_free(joined);
        block_free(raw);
        *reason = "out of memory";
        return 0;
    }
    size_t filled = 0;
    // This second walk relies on the first having checked every chunk's frame up to IEND. It meets
    // the same IDAT chunks, so filled ends equal to compressed.
    for (at = 8; at < size;) {
        uint32_t length = big_endian(data + at);
        if (memcmp(data + at + 4, "IDAT", 4) == 0) {
            memcpy(joined + filled, data + at + 8, length);
            filled += length;
        }
        if (memcmp(data + at + 4, "IEND", 4) == 0)
            break;
        at += (size_t)length + 12;
    }
    // The raw buffer is sized for the filter bytes as well, so the stream must yield exactly
    // height × (width × 4 + 1) bytes.
    inflate_out out = {raw, raw_size, 0};
    *reason = inflate_zlib(joined, compressed, &out);
    block_free(joined);
    // Unfiltering runs only when the data inflated fully and its checksum matched.
    if (!*reason)
        *reason = unfilter(raw, width, height);
    if (*reason) {
        block_free(raw);
        return 0;
    }
    image->width = width;
    image->height = height;
    image->rgba = raw;  // the rows now fill its front; the last bytes are left unused
    return 1;
}

// ---- Writing -----------------------------------------------------------------------------

static uint8_t *put_chunk(uint8_t *p, const char *type, const uint8_t *body, uint32_t length)
{
    put_big_endian(p, length);
    memcpy(p + 4, type, 4);
    if (length)
        memcpy(p + 8, body, length);
    put_big_endian(p + 8 + length, crc32_of(p + 4, length + 4, 0));
    return p + 12 + length;
}

uint8_t *write_png_rgba(const uint8_t *rgba, int32_t width, int32_t height, size_t *size)
{
    // Every row is written with filter 0 and all data goes in stored blocks, so nothing here
    // compresses.
    size_t stride = (size_t)width * 4;
    size_t raw_size = (size_t)height * (stride + 1);
    // A stored block holds at most 65535 bytes. This count allows one block beyond the whole ones,
    // so 131070 raw bytes use 2 blocks with room for 3.
    size_t blocks = raw_size / 65535 + 1;
    // Each block costs 5 bytes: its header byte plus LEN and NLEN. The zlib frame adds 2 bytes
    // before the blocks and 4 after them.
    size_t zlib_size = 2 + raw_size + blocks * 5 + 4;
    uint8_t *raw = (uint8_t *)block_alloc(raw_size);
    uint8_t *zlib = (uint8_t *)block_alloc(zlib_size);
    // The buffer holds the signature, IHDR (12 + 13 bytes), the IDAT frame around the zlib data,
    // and the 12-byte IEND.
    uint8_t *file = (uint8_t *)block_alloc(8 + 25 + 12 + zlib_size + 12);
    if (!raw || !zlib || !file) {
        block_free(raw);
        block_free(zlib);
        block_free(file);
        return 0;
    }
    for (int32_t y = 0; y < height; y++) {
        raw[(size_t)y * (stride + 1)] = 0;
        memcpy(raw + (size_t)y * (stride + 1) + 1, rgba + (size_t)y * stride, stride);
    }
    uint8_t *z = zlib;
    *z++ = 0x78;
    *z++ = 0x01;
    // The loop runs at least once, so even an empty image gets one final block.
    size_t left = raw_size;
    const uint8_t *from = raw;
    // The block's header byte carries the last-block bit in bit 0 and type 00 (stored), with the
    // rest as padding, so every block starts on a byte boundary.
    do {
        uint32_t run = left > 65535 ? 65535 : (uint32_t)left;
        left -= run;
        *z++ = left == 0 ? 1 : 0;
        // LEN goes least significant byte first, followed by its ones' complement NLEN, which
        // readers check against it.
        z[0] = (uint8_t)run;
        z[1] = (uint8_t)(run >> 8);
        z[2] = (uint8_t)~run;
        z[3] = (uint8_t)(~run >> 8);
        z += 4;
        memcpy(z, from, run);
        z += run;
        from += run;
    } while (left > 0);
    // The Adler-32 covers the filtered rows, filter bytes included, because they are what the zlib
    // data decompresses to.
    put_big_endian(z, adler32_of(raw, raw_size));
    z += 4;

    uint8_t header[13];
    put_big_endian(header, (uint32_t)width);
    put_big_endian(header + 4, (uint32_t)height);
    header[8] = 8;   // bits a channel
    header[9] = 6;   // RGBA
    header[10] = header[11] = header[12] = 0;
    // The size returned is what was written, which can be less than what was allocated when the
    // block estimate has room to spare.
    uint8_t *p = file;
    memcpy(p, png_signature, 8);
    p = put_chunk(p + 8, "IHDR", header, 13);
    p = put_chunk(p, "IDAT", zlib, (uint32_t)(z - zlib));
    p = put_chunk(p, "IEND", 0, 0);
    *size = (size_t)(p - file);
    // Only the file buffer survives, and it goes to the caller.
    block_free(raw);
    block_free(zlib);
    return file;
}
