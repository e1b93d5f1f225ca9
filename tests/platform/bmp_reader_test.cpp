// Our bitmap reader on files generated in the test from the file layout.
#include <gtest/gtest.h>

#include <random>
#include "platform/video/bmp_reader.h"
#include "tools/lib/bmp_fuzz.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using qbtest::BuildBmp;
using qbtest::cBmpLayout;

// Hands the string's bytes to plat::ReadBmp with an explicit length, so the zero bytes that every
// header holds are kept; the error pointer defaults to null for tests that only check success.
bool Read(const std::string& file, plat::cBmpImage& image, std::string* error = nullptr)
{
    return plat::ReadBmp(reinterpret_cast<const BYTE*>(file.data()), file.size(), image, error);
}

// Sixteen colours as 0xRRGGBB; 1-bit files take the first 2 and 4- and 8-bit files the first 16,
// so every index the tests write stays inside the table.
const std::vector<std::uint32_t> kPalette16 = {
    0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x808080, 0xFFFFFF,
    0x010203, 0x102030, 0x7F7F00, 0x00FEFE, 0xC0C0C0, 0x400040, 0x004000, 0xFF00FF};

// Widening of the test's own: 5 bits to 8 by repeating the high bits.
std::uint32_t W5(std::uint32_t c) { return (c << 3) | (c >> 2); }
// Widens 6 bits to 8 the same way as W5: 63 gives 252 | 3 = 255 and 0 gives 0, so both ends of the
// range map to the ends of the byte.
std::uint32_t W6(std::uint32_t c) { return (c << 2) | (c >> 4); }

// Each case builds a 5 × 3 file from values in the picture's own row order and compares Pixel(x,
// y) with colours worked out here, so a wrong row order, mask or palette lookup shows as a named
// pixel.
TEST(BmpReader, PixelsLandWhereTheFileSaysAtEveryDepthAndRowOrder)
{
    // 5 × 3 pixels: odd width so every depth has row padding.
    const int w = 5, h = 3;
    // headerSize 12, 40, 108 and 124 are the BMP core, info, V4 and V5 headers; compression 0 is
    // plain and 3 is bit fields, with masks given as red, green, blue.
    struct Case {
        int bitCount;
        int headerSize;
        bool topDown;
        std::uint32_t compression;
        std::uint32_t masks[3];
    } cases[] = {
        {1, 40, false, 0, {}}, {1, 12, false, 0, {}}, {4, 40, true, 0, {}}, {4, 108, false, 0, {}},
        {8, 40, false, 0, {}}, {8, 124, true, 0, {}}, {8, 12, false, 0, {}},
        {16, 40, false, 0, {}}, {16, 40, true, 3, {0xF800, 0x07E0, 0x001F}}, {16, 124, false, 3, {0xF800, 0x07E0, 0x001F}},
        {24, 40, false, 0, {}}, {24, 12, false, 0, {}}, {24, 108, true, 0, {}},
        {32, 40, false, 0, {}}, {32, 40, true, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}},
    };
    for (const auto& c : cases) {
        // Names the depth, header size and row order in any failure, since one loop covers fifteen
        // files.
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, header " << c.headerSize << (c.topDown ? " top-down" : ""));
        cBmpLayout layout;
        layout.width = w;
        layout.height = h;
        layout.bitCount = c.bitCount;
        layout.headerSize = c.headerSize;
        layout.topDown = c.topDown;
        layout.compression = c.compression;
        layout.fourthByte = 0x5A;  // must be ignored
        for (int i = 0; i < 3; ++i) layout.masks[i] = c.masks[i];
        std::vector<std::uint32_t> values, expected;
        // Every depth gets its own way of making values, each chosen so that nearby pixels differ
        // and so that misplaced ones are caught.
        for (int i = 0; i < w * h; ++i) {
            std::uint32_t v = 0, rgb = 0;
            if (c.bitCount <= 8) {
                // 1 bit gives 2 colours and both 4 and 8 bits give 16, so an 8-bit file only uses
                // the first 16 entries of its table.
                int colors = 1 << std::min(c.bitCount, 4);
                // For example i = 2 gives (14 + 3) % 16 = 1; in 1-bit files the index alternates
                // 1, 0, 1, …
                v = static_cast<std::uint32_t>((i * 7 + 3) % colors);
                rgb = kPalette16[v];
            } else if (c.bitCount == 16 && c.compression == 0) {
                // Plain 16 bits is 5-5-5 with red at bit 10; for i = 1, r = 3, g = 6, b = 30 give
                // v = 3294 and rgb = 0x1831F7 after widening.
                std::uint32_t r = (i * 3) & 31, g = (i * 5 + 1) & 31, b = (31 - i) & 31;
                v = r << 10 | g << 5 | b;
                rgb = W5(r) << 16 | W5(g) << 8 | W5(b);
            } else if (c.bitCount == 16) {
                // The 5-6-5 masks give green six bits, so g is kept below 64 and widened with W6.
                std::uint32_t r = (i * 3) & 31, g = (i * 9 + 1) & 63, b = (31 - i) & 31;
                v = r << 11 | g << 5 | b;
                rgb = W5(r) << 16 | W6(g) << 8 | W5(b);
            } else if (c.bitCount == 32 && c.compression == 3) {
                // With the masks red sits in bits 8 to 15, green in 16 to 23 and blue in 24 to 31;
                // the low byte 0x77 is outside every mask and must not reach the colour. For i up
                // to 14 all three stay within 0 to 255.
                std::uint32_t r = 10 * i, g = 255 - 7 * i, b = 3 * i + 1;
                v = b << 24 | g << 16 | r << 8 | 0x77;
                rgb = r << 16 | g << 8 | b;
            } else {
                // 24 bits and unmasked 32 bits store the colour itself, so the value and the
                // expected colour are the same 24-bit number.
                v = rgb = static_cast<std::uint32_t>(i * 0x0A0B0C + 0x102030) & 0xFFFFFF;
            }
            values.push_back(v);
            expected.push_back(rgb);
        }
        // The table gets exactly 2 or 16 entries, so an index beyond it would be caught by the
        // reader's own rule.
        if (c.bitCount <= 8) layout.palette.assign(kPalette16.begin(), kPalette16.begin() + (1 << std::min(c.bitCount, 4)));
        plat::cBmpImage image;
        std::string error;
        // An ASSERT here ends the whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(Read(BuildBmp(layout, values), image, &error)) << error;
        EXPECT_EQ(image.nWidth, w);
        EXPECT_EQ(image.nHeight, h);
        // nBitCount reports the file's depth, not that of the decoded pixels.
        EXPECT_EQ(image.nBitCount, c.bitCount);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(image.Pixel(x, y), expected[y * w + x]) << "pixel " << x << "," << y;
                if (c.bitCount <= 8) {
                    // For paletted files the raw indices are kept too, in the same top-down
                    // row-major order as the pixels.
                    EXPECT_EQ(image.indices[y * w + x], values[y * w + x]);
                }
            }
    }
}

TEST(BmpReader, DecodesRunLengthEncodedRowsWithEveryEscape)
{
    // 6 × 3, bottom-up. Row 0 (the bottom): run of 3 × index 1, absolute 2,3,4 (padded),
    // end of line. Row 1: delta (2, 0) then run of 2 × index 5, end of line.
    // Row 2: run of 6 × index 6, end of bitmap.
    const std::string rle8 = std::string("\x03\x01\x00\x03\x02\x03\x04\x00\x00\x00", 10) +
                             std::string("\x00\x02\x02\x00\x02\x05\x00\x00", 8) + std::string("\x06\x06\x00\x01", 4);
    // With pixelData set the layout's compressed bytes are used as they stand, so BuildBmp gets no
    // values.
    cBmpLayout layout;
    layout.width = 6;
    layout.height = 3;
    layout.bitCount = 8;
    // Compression 1 is RLE8 and 2 is RLE4 in the BMP format.
    layout.compression = 1;
    layout.palette = kPalette16;
    layout.pixelData = rle8;
    plat::cBmpImage image;
    std::string error;
    ASSERT_TRUE(Read(BuildBmp(layout, {}), image, &error)) << error;
    const std::vector<BYTE> expected = {6, 6, 6, 6, 6, 6,  // top row = last in the file
                                        0, 0, 5, 5, 0, 0, 1, 1, 1, 2, 3, 4};
    EXPECT_EQ(image.indices, expected);

    // RLE4: 6 × 1: run of 3 alternating 0xA,0xB; absolute 3 nibbles 0xC,0xD,0xE; end of bitmap.
    const std::string rle4 = std::string("\x03\xAB\x00\x03\xCD\xE0\x00\x01", 8);
    // layout, image and error are reused; the 6-entry result shows the second read replaces the 18
    // indices of the first rather than adding to them.
    layout.width = 6;
    layout.height = 1;
    layout.bitCount = 4;
    layout.compression = 2;
    layout.pixelData = rle4;
    ASSERT_TRUE(Read(BuildBmp(layout, {}), image, &error)) << error;
    EXPECT_EQ(image.indices, (std::vector<BYTE>{0xA, 0xB, 0xA, 0xC, 0xD, 0xE}));
    // The decoded index 0xD is looked up in the 16-colour table, so Pixel gives that table entry.
    EXPECT_EQ(image.Pixel(4, 0), kPalette16[0xD]);
}

// A file opened for its size and read again for its pixels is decoded once, and so is one
// opened again while its picture is held; a file whose bytes changed in between, even to the
// same size, is decoded again. Nobody holding the picture any more and another file read, no
// memory holds it.
TEST(BmpReader, AFileReadTwiceIsDecodedOnceUnlessItsBytesChanged)
{
    qbtest::cTempFolder folder;
    // Relative names such as "a.bmp" then resolve inside the temporary folder.
    folder.ChangeInto();
    folder.WriteFile("a.bmp", qbtest::BuildBmp24(2, 1, {0x102030, 0x405060}));
    // The result is a shared pointer to a const picture, so the EXPECT_EQs below compare objects,
    // not pixels.
    auto first = plat::ReadBmpFileShared("a.bmp");
    ASSERT_TRUE(first);
    auto again = plat::ReadBmpFileShared("a.bmp");
    EXPECT_EQ(again, first) << "the same bytes: the picture decoded before";
    auto third = plat::ReadBmpFileShared("a.bmp");
    EXPECT_EQ(third, first) << "held still: the picture decoded before";
    // A weak pointer watches the picture without keeping it alive, so expired() shows whether
    // anything else still holds it.
    const std::weak_ptr<const plat::cBmpImage> watched = first;
    first.reset(), again.reset(), third.reset();
    folder.WriteFile("b.bmp", qbtest::BuildBmp24(1, 1, {0x0}));
    // Reading another file is what gives the reader the chance to drop the pictures nobody holds.
    EXPECT_TRUE(plat::ReadBmpFileShared("b.bmp"));
    EXPECT_TRUE(watched.expired()) << "kept no longer";
    const auto fourth = plat::ReadBmpFileShared("a.bmp");
    ASSERT_TRUE(fourth);
    // Decoded afresh, the picture still has the right pixels.
    EXPECT_EQ(fourth->Pixel(1, 0), 0x405060u);
    // Only one byte differs and the size stays the same, so telling the files apart takes more
    // than their length.
    folder.WriteFile("a.bmp", qbtest::BuildBmp24(2, 1, {0x102030, 0x405061}));
    const auto changed = plat::ReadBmpFileShared("a.bmp");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Pixel(1, 0), 0x405061u) << "new bytes of the same size";
    folder.WriteFile("a.bmp", "BM damaged");
    EXPECT_FALSE(plat::ReadBmpFileShared("a.bmp")) << "a damaged file still fails";
    EXPECT_FALSE(plat::ReadBmpFileShared("missing.bmp"));
}

// Only two colours are given, so index 200 falls outside the table and must read as 0.
TEST(BmpReader, IndexPastTheColourTableIsBlack)
{
    cBmpLayout layout;
    layout.width = 2;
    layout.bitCount = 8;
    layout.palette = {0x112233, 0x445566};
    plat::cBmpImage image;
    // No error string is asked for; success alone is checked.
    ASSERT_TRUE(Read(BuildBmp(layout, {1, 200}), image));
    EXPECT_EQ(image.Pixel(0, 0), 0x445566u);
    EXPECT_EQ(image.Pixel(1, 0), 0u);
}

// Each case changes one field of a good 3 × 2 file in place: offsets 0, 10, 14, 18, 22, 26, 28 and
// 30 are the magic, pixel offset, header size, width, height, planes, bit count and compression of
// a 40-byte header.
TEST(BmpReader, RefusesBadHeadersWithAReason)
{
    cBmpLayout good;
    good.width = 3;
    good.height = 2;
    const std::string file = BuildBmp(good, std::vector<std::uint32_t>(6, 0x123456));
    struct Case { const char* what; std::size_t offset; std::uint32_t value; int bytes; } cases[] = {
        {"magic", 0, 'X', 1},
        {"header size", 14, 41, 4},
        {"zero width", 18, 0, 4},
        {"negative width", 18, 0xFFFFFFFF, 4},
        {"huge height", 22, 0x7FFFFFFF, 4},
        {"planes", 26, 2, 2},
        {"bits per pixel", 28, 7, 2},
        {"jpeg compression", 30, 4, 4},
        {"pixel offset past the end", 10, 0xFFFFFF00, 4},
    };
    for (const auto& c : cases) {
        std::string bad = file;
        // Writes the value little-endian over c.bytes bytes: 0x12345678 over 4 bytes becomes 78 56
        // 34 12. As a signed width, 0xFFFFFFFF is −1.
        for (int i = 0; i < c.bytes; ++i) bad[c.offset + i] = static_cast<char>(c.value >> (8 * i));
        plat::cBmpImage image;
        std::string error;
        EXPECT_FALSE(Read(bad, image, &error)) << c.what;
        // Every refusal has to come with a reason.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Every strict prefix of a plain and of a run-length file must fail, and random damage must either
// fail or give a picture whose pixel count matches its size.
TEST(BmpReader, EveryPrefixAndRandomDamageFailsCleanly)
{
    cBmpLayout layout;
    layout.width = 7;
    layout.height = 5;
    layout.bitCount = 8;
    layout.palette = kPalette16;
    std::vector<std::uint32_t> values(35);
    for (int i = 0; i < 35; ++i) values[i] = static_cast<std::uint32_t>(i % 16);
    const std::string plain = BuildBmp(layout, values);
    layout.compression = 1;
    // The run-length file keeps the 7 × 5 size and table, with its compressed bytes given
    // directly.
    layout.pixelData = std::string("\x07\x01\x00\x00\x00\x03\x01\x02\x03\x00\x02\x03\x01\x00\x00\x00\x07\x04\x00\x01", 20);
    const std::string rle = BuildBmp(layout, {});

    for (const std::string* file : {&plain, &rle}) {
        plat::cBmpImage image;
        // The whole file has to read first, so any later failure comes from the cut or the damage
        // alone.
        ASSERT_TRUE(Read(*file, image));
        for (std::size_t n = 0; n < file->size(); ++n) {
            plat::cBmpImage cut;
            // Prefixes from 0 bytes up to one short of the file are tried, including run-length
            // data cut before its end mark.
            EXPECT_FALSE(Read(file->substr(0, n), cut)) << "prefix " << n;
        }
        // A fixed seed makes the 2000 damaged files the same on every run.
        std::mt19937 random(12345);
        for (int round = 0; round < 2000; ++round) {
            std::string damaged = *file;
            for (int flips = 0; flips < 4; ++flips)
                damaged[random() % damaged.size()] = static_cast<char>(random());
            plat::cBmpImage result;
            if (Read(damaged, result)) {
                // A damaged file that still reads must be consistent: one pixel for every place in
                // the width × height grid.
                EXPECT_EQ(result.pixels.size(), static_cast<std::size_t>(result.nWidth) * result.nHeight);
            }
        }
    }
}

}  // namespace

namespace {

// One file of each kind the reader knows, small, for the bounded mutation below.
std::vector<std::string> FilesOfEveryKind()
{
    std::vector<std::string> files;
    // The kinds cover every depth and header size, including a 56-byte header and top-down bit
    // fields.
    struct Kind { int bitCount, headerSize; bool topDown; std::uint32_t compression; std::uint32_t masks[3]; } kinds[] = {
        {1, 40, false, 0, {}},   {4, 12, false, 0, {}},   {8, 108, true, 0, {}},
        {16, 40, false, 0, {}},  {16, 124, true, 3, {0xF800, 0x07E0, 0x001F}},
        {24, 12, false, 0, {}},  {32, 40, true, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}}, {32, 56, false, 0, {}},
    };
    for (const Kind& k : kinds) {
        cBmpLayout layout;
        layout.width = 5;
        layout.height = 3;
        layout.bitCount = k.bitCount;
        layout.headerSize = k.headerSize;
        layout.topDown = k.topDown;
        layout.compression = k.compression;
        for (int i = 0; i < 3; ++i) layout.masks[i] = k.masks[i];
        if (k.bitCount <= 8) layout.palette.assign(kPalette16.begin(), kPalette16.begin() + (1 << std::min(k.bitCount, 4)));
        std::vector<std::uint32_t> values;
        // Paletted kinds get only 0 or 1, which fit even the 2-entry table of a 1-bit file; the
        // others get 24-bit colours.
        for (int i = 0; i < 15; ++i) values.push_back(static_cast<std::uint32_t>(i * 0x2F1D37 + 5) & (k.bitCount <= 8 ? 1u : 0xFFFFFFu));
        files.push_back(BuildBmp(layout, values));
    }
    // Run-length files: RLE8 and RLE4 with runs, absolute runs, a delta and both end marks.
    cBmpLayout rle;
    rle.width = 7;
    rle.height = 4;
    rle.bitCount = 8;
    rle.palette = kPalette16;
    rle.compression = 1;
    rle.pixelData = std::string("\x03\x01\x00\x03\x02\x03\x04\x00\x00\x00\x00\x02\x02\x01\x04\x05\x00\x00\x07\x06\x00\x01", 22);
    files.push_back(BuildBmp(rle, {}));
    // The same 7 × 4 layout and 16-colour table are reused for RLE4.
    rle.bitCount = 4;
    rle.compression = 2;
    rle.pixelData = std::string("\x05\x12\x00\x04\x34\x56\x00\x00\x00\x02\x01\x01\x03\x77\x00\x01", 16);
    files.push_back(BuildBmp(rle, {}));
    return files;
}

void Put(std::string& file, std::size_t offset, std::uint32_t value, int bytes)
{
    // Writes little-endian and stops at the end of the file, so a field past the end of a short
    // file is written only in part, or not at all.
    for (int i = 0; i < bytes && offset + i < file.size(); ++i) file[offset + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

TEST(BmpReader, EveryKindOfFileSurvivesPrefixesExtremeFieldsAndDamage)
{
    // FuzzBmp aborts when a file reads into an inconsistent picture or fails without a reason;
    // run under the sanitizer, any read past the file shows too.
    auto fuzz = [](const std::string& file) {
        // A zero return means FuzzBmp found nothing wrong.
        return FuzzBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    };
    // The edges of the 16-bit and of the signed and unsigned 32-bit ranges.
    const std::uint32_t extremes[] = {0, 1, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    // The 4-byte fields of the file header and of every info header, then the 2-byte ones.
    const std::size_t words[] = {2, 6, 10, 14, 18, 22, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66};
    // Offsets 18 to 24 are the 2-byte width, height, planes and bit count of the 12-byte core
    // header; 26 and 28 are planes and bit count in the longer headers.
    const std::size_t halves[] = {18, 20, 22, 24, 26, 28};
    for (const std::string& file : FilesOfEveryKind()) {
        plat::cBmpImage image;
        std::string error;
        // Each file has to read before it is mutated, so failures below come only from the
        // mutation.
        ASSERT_TRUE(Read(file, image, &error)) << error;
        // The empty prefix is included.
        for (std::size_t n = 0; n < file.size(); ++n) EXPECT_EQ(fuzz(file.substr(0, n)), 0);
        for (std::uint32_t value : extremes) {
            for (std::size_t offset : words) {
                std::string bad = file;
                Put(bad, offset, value, 4);
                EXPECT_EQ(fuzz(bad), 0);
            }
            for (std::size_t offset : halves) {
                std::string bad = file;
                Put(bad, offset, value, 2);
                EXPECT_EQ(fuzz(bad), 0);
            }
        }
        // Every byte of the file set to each of a few values: counts, lengths and escapes.
        for (std::size_t offset = 0; offset < file.size(); ++offset)
            for (std::uint32_t value : {0u, 1u, 2u, 0xFFu}) {
                // Values 0, 1, 2 and 0xFF cover a zero count, the RLE escapes 0, 1 and 2, and the
                // largest byte.
                std::string bad = file;
                bad[offset] = static_cast<char>(value);
                EXPECT_EQ(fuzz(bad), 0);
            }
        // A different fixed seed from the earlier test, three flips a round, the same every run.
        std::mt19937 random(4242);
        for (int round = 0; round < 1000; ++round) {
            std::string damaged = file;
            for (int flips = 0; flips < 3; ++flips) damaged[random() % damaged.size()] = static_cast<char>(random());
            EXPECT_EQ(fuzz(damaged), 0);
        }
    }
}
