// The sheet's PNG reader on bytes from outside: a zlib-compressed picture with every row
// filter, what the writer writes, and damaged files, each in a heap buffer of exactly its
// length so that a read past the end is a sanitizer's finding.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/png_reader.h"

static std::string fixture(const char *name)
{
    std::ifstream file(std::string(MOONY_SOURCE_DIR) + "/tests/native/fixtures/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads bytes from a heap copy of their exact length; reason "" when it read.
static std::string read_exact(const std::string &bytes, png_image *image)
{
    uint8_t *copy = new uint8_t[bytes.size() ? bytes.size() : 1];
    memcpy(copy, bytes.data(), bytes.size());
    const char *reason = 0;
    int ok = read_png_rgba(copy, bytes.size(), image, &reason);
    delete[] copy;
    EXPECT_EQ(ok, reason == 0) << "a reason exactly when it fails";
    return ok ? "" : reason;
}

static void put_be(std::string &s, size_t at, uint32_t v)
{
    s[at] = (char)(v >> 24);
    s[at + 1] = (char)(v >> 16);
    s[at + 2] = (char)(v >> 8);
    s[at + 3] = (char)v;
}

// The header of a written PNG with one field changed and its checksum made right again.
static std::string with_header(std::string png, size_t field, const std::string &bytes)
{
    png.replace(16 + field, bytes.size(), bytes);
    // CRC-32 of type and body, the usual polynomial.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 12 + 17; i++) {
        crc ^= (uint8_t)png[i];
        for (int k = 0; k < 8; k++)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    put_be(png, 29, ~crc);
    return png;
}

static std::string written(int32_t width, int32_t height, std::vector<uint8_t> *pixels = 0)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (size_t i = 0; i < rgba.size(); i++)
        rgba[i] = (uint8_t)(i * 31 + i / 7);
    size_t size = 0;
    uint8_t *png = write_png_rgba(rgba.data(), width, height, &size);
    std::string bytes((const char *)png, size);
    block_free(png);
    if (pixels)
        *pixels = rgba;
    return bytes;
}

TEST(PngReader, EveryRowFilterOfACompressedPicture)
{
    png_image image;
    ASSERT_EQ("", read_exact(fixture("filters.png"), &image));
    EXPECT_EQ(37, image.width);
    EXPECT_EQ(23, image.height);
    std::string expected = fixture("filters.rgba");
    ASSERT_EQ(37u * 23 * 4, expected.size());
    EXPECT_EQ(0, memcmp(expected.data(), image.rgba, expected.size()));
    free_png_image(&image);
    EXPECT_EQ(0, allocation_live_blocks());
}

// The writer's stored blocks read back exactly, across the 65535-byte block limit too.
TEST(PngReader, WhatTheWriterWritesReadsBack)
{
    for (int32_t side : {1, 42, 200}) {
        std::vector<uint8_t> pixels;
        png_image image;
        ASSERT_EQ("", read_exact(written(side, side / 2 + 1, &pixels), &image)) << side;
        ASSERT_EQ(side, image.width);
        EXPECT_EQ(0, memcmp(pixels.data(), image.rgba, pixels.size())) << side;
        free_png_image(&image);
    }
}

TEST(PngReader, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string good = written(5, 3);
    std::string bad_crc = good;
    bad_crc[20] ^= 1;
    std::string bad_data = good;
    bad_data[good.size() - 20] ^= 0x55;
    std::string no_end = good.substr(0, good.size() - 12);
    const struct {
        std::string bytes;
        const char *reason;
    } cases[] = {
        {"", "not a PNG file"},
        {"GIF89a", "not a PNG file"},
        {good.substr(0, 8), "cut short"},
        {good.substr(0, 30), "cut short"},
        {no_end, "cut short"},
        {bad_crc, "damaged (a chunk's checksum)"},
        {with_header(good, 0, std::string("\0\0\0\0", 4)), "an image of no size"},
        {with_header(good, 4, std::string("\0\0\x10\x01", 4)), "larger than 4096 by 4096 pixels"},
        {with_header(good, 0, std::string("\x7f\xff\xff\xff", 4)), "larger than 4096 by 4096 pixels"},
        {with_header(good, 9, std::string("\x02", 1)), "not 8-bit RGBA (save it with an alpha channel, 8 bits a channel)"},
        {with_header(good, 8, std::string("\x10", 1)), "not 8-bit RGBA (save it with an alpha channel, 8 bits a channel)"},
        {with_header(good, 12, std::string("\x01", 1)), "interlaced or of an unknown compression or filter"},
        {with_header(good, 4, std::string("\0\0\0\x04", 4)), "less image data than its size"},
        {with_header(good, 4, std::string("\0\0\0\x02", 4)), "more image data than its size"},
    };
    for (const auto &c : cases) {
        png_image image;
        EXPECT_EQ(c.reason, read_exact(c.bytes, &image)) << c.reason;
        EXPECT_EQ(nullptr, image.rgba);
    }
    png_image image;
    EXPECT_NE("", read_exact(bad_data, &image)) << "a flipped byte inside the image data";
    EXPECT_EQ(0, allocation_live_blocks());
}

// Every cut of a compressed file, and every byte of it flipped, is refused or read whole:
// never a read past the bytes given.
TEST(PngReader, EveryCutAndEveryFlippedByte)
{
    const std::string good = fixture("filters.png");
    for (size_t n = 0; n < good.size(); n++) {
        png_image image;
        EXPECT_NE("", read_exact(good.substr(0, n), &image)) << "cut at " << n;
    }
    for (size_t at = 0; at < good.size(); at++) {
        std::string flipped = good;
        flipped[at] ^= 0x20;
        png_image image;
        read_exact(flipped, &image);
        free_png_image(&image);
    }
    EXPECT_EQ(0, allocation_live_blocks());
}
