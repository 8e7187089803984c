#include <gtest/gtest.h>
#include <array>
#include <optional>
#include "core/base/BinaryCodec.h"
#include "diagram/picture/DibPixels.h"

namespace qel::diagram {
namespace {

// A one-pixel bitmap: info header of headerSize bytes (masks inside it from byte 40
// when it is long enough, else after it), then the masks, the colour table and one
// row padded to four bytes.
std::vector<uint8_t> OnePixel(uint32_t headerSize, uint16_t bitCount, uint32_t compression,
                              std::optional<std::array<uint32_t, 3>> masks, uint32_t tableBytes, uint32_t pixel) {
    ByteWriter w;
    w.U32(headerSize);
    w.I32(1);
    w.I32(1);
    w.U16(1);
    w.U16(bitCount);
    w.U32(compression);
    w.Zeros(12);
    w.U32(0);  // colours used: the full table
    w.U32(0);
    if (masks)
        for (uint32_t m : *masks) w.U32(m);
    if (headerSize > w.Size()) w.Zeros(headerSize - w.Size());
    w.Zeros(tableBytes);
    for (uint16_t b = 0; b < 4; ++b) w.U8(b * 8 < bitCount ? static_cast<uint8_t>(pixel >> (b * 8)) : 0);
    return w.Data();
}

struct DibCase {
    const char* Name;
    std::vector<uint8_t> Bits;
    uint16_t ColorUsage;
    std::optional<uint32_t> Colour;  // none: refused
};

// Masks decide the colour channels of 16- and 32-bit pixels; palette indices are two
// bytes each and show grey; masks that are empty or not contiguous refuse the bitmap.
TEST(DibPixelsTest, PixelsFollowTheirMasksAndPaletteKind) {
    using M = std::array<uint32_t, 3>;
    const DibCase cases[] = {
        {"5-6-5 grey", OnePixel(40, 16, 3, M{0xF800, 0x07E0, 0x001F}, 0, 0x8410), 0, 0x838183},
        {"5-5-5 white without masks", OnePixel(40, 16, 0, std::nullopt, 0, 0x7FFF), 0, 0xFFFFFF},
        {"32-bit masks after the header", OnePixel(40, 32, 3, M{0xFF0000, 0xFF00, 0xFF}, 0, 0x123456), 0, 0x123456},
        {"32-bit masks swapped", OnePixel(40, 32, 3, M{0xFF, 0xFF00, 0xFF0000}, 0, 0x123456), 0, 0x563412},
        {"masks inside a long header", OnePixel(108, 16, 3, M{0xF800, 0x07E0, 0x001F}, 0, 0xF800), 0, 0xFF0000},
        {"mask not contiguous", OnePixel(40, 16, 3, M{0x5, 0x07E0, 0x001F}, 0, 0), 0, std::nullopt},
        {"empty mask", OnePixel(40, 32, 3, M{0, 0xFF00, 0xFF}, 0, 0), 0, std::nullopt},
        {"8-bit palette indices", OnePixel(40, 8, 0, std::nullopt, 256 * 2, 7), 1, 0x808080},
        {"1-bit palette indices", OnePixel(40, 1, 0, std::nullopt, 2 * 2, 0), 1, 0x808080},
    };
    for (const DibCase& c : cases) {
        TDibPixels out;
        const bool ok = DecodeDib(c.Bits.data(), c.Bits.size(), c.ColorUsage, out);
        ASSERT_EQ(ok, c.Colour.has_value()) << c.Name;
        if (!ok) continue;
        ASSERT_EQ(out.Pixels.size(), 1u) << c.Name;
        EXPECT_EQ(out.Pixels[0], *c.Colour) << c.Name;
    }
}

// An 8-bit bitmap with an RGB table decodes its index through the table.
TEST(DibPixelsTest, RgbPaletteGivesTheIndexedColour) {
    std::vector<uint8_t> bits = OnePixel(40, 8, 0, std::nullopt, 0, 2);
    std::vector<uint8_t> table(256 * 4, 0);
    table[2 * 4 + 0] = 0x33;  // blue
    table[2 * 4 + 1] = 0x22;  // green
    table[2 * 4 + 2] = 0x11;  // red
    bits.insert(bits.begin() + 40, table.begin(), table.end());
    TDibPixels out;
    ASSERT_TRUE(DecodeDib(bits.data(), bits.size(), 0, out));
    EXPECT_EQ(out.Pixels[0], 0x112233u);
}

}  // namespace
}  // namespace qel::diagram
