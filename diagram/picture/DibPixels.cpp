/*
 * Converts packed device-independent bitmaps to 0xRRGGBB pixels and writes such pixels back as a
 * 24-bit bitmap. Decoding walks one reader forward through header, channel masks and colour table,
 * so that its position ends at the first pixel row; a wrong skip in an early step shifts the whole
 * picture. The size checks come before the output is touched, so a refused bitmap leaves the
 * caller's pixels as they were. TChannel serves the 16- and 32-bit formats, and the smaller depths
 * go through the palette.
 */
#include "diagram/picture/DibPixels.h"

#include <array>
#include <bit>
#include <cstdlib>
#include "core/base/BinaryCodec.h"
#include "diagram/picture/MetafilePlayer.h"

namespace qel::diagram {

namespace {
constexpr uint32_t InfoHeaderSize = 40, CoreHeaderSize = 12;
constexpr uint32_t CompressionNone = 0, CompressionBitFields = 3;

// One colour channel of a 16- or 32-bit pixel, given by its mask.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0, Width = 0;
    // False for an empty mask or one whose bits are not together.
    bool Set(uint32_t mask) {
        // An empty mask must leave here: countr_zero would give 32, and shifting a 32-bit value by
        // 32 is undefined.
        if (mask == 0) return false;
        Mask = mask;
        Shift = std::countr_zero(mask);
        Width = std::popcount(mask);
        // Shifted down, a mask of adjoining bits equals 2^Width - 1: 0x03E0 gives shift 5, width 5
        // and 0x1F. 0x0500 gives width 2 but 5 instead of 3, and is refused. Width 32 has its own
        // case because 1u << 32 is undefined.
        return (mask >> Shift) == (Width == 32 ? 0xFFFFFFFFu : (1u << Width) - 1);
    }
    uint32_t Value(uint32_t pixel) const {
        const uint64_t v = (pixel & Mask) >> Shift;
        // Scales the channel to 0..255: a 5-bit 16 becomes 16 * 255 / 31 = 131, and 31 becomes
        // 255. Needs a successful Set, since a Width of 0 would divide by zero; 64 bits keep the
        // product of a wide mask from overflowing.
        return static_cast<uint32_t>(v * 255 / ((uint64_t{1} << Width) - 1));
    }
};

// The red, green and blue masks: stored ones for bit fields, else 5-5-5 or 8-8-8.
bool SetChannels(std::array<TChannel, 3>& channels, uint32_t bitCount, const std::array<uint32_t, 3>* stored) {
    static constexpr std::array<uint32_t, 3> Masks16 = {0x7C00, 0x03E0, 0x001F}, Masks32 = {0xFF0000, 0xFF00, 0xFF};
    const std::array<uint32_t, 3>& masks = stored ? *stored : (bitCount == 16 ? Masks16 : Masks32);
    for (std::size_t i = 0; i < 3; ++i) {
        if (!channels[i].Set(masks[i])) return false;
        // A 16-bit pixel has no bits above the low word, so a mask reaching there cannot belong to
        // it.
        if (bitCount == 16 && (masks[i] >> 16) != 0) return false;
    }
    return true;
}
}  // namespace

bool DecodeDib(const uint8_t* data, std::size_t n, uint16_t colorUsage, TDibPixels& out) {
    ByteReader r(data, n);
    const uint32_t headerSize = r.U32();
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = CompressionNone, used = 0;
    std::size_t entrySize = 4;
    std::array<uint32_t, 3> masks{};
    bool masksStored = false;
    if (headerSize == CoreHeaderSize) {
        // The short header holds unsigned 16-bit sizes, so its rows cannot be marked as top-down,
        // and its colour entries have three bytes.
        width = r.U16();
        height = r.U16();
        r.U16();
        bitCount = r.U16();
        entrySize = 3;
    } else if (headerSize >= InfoHeaderSize && headerSize <= n) {
        width = r.I32();
        height = r.I32();
        r.U16();
        bitCount = r.U16();
        compression = r.U32();
        r.Skip(12);
        used = r.U32();
        // The masks of bit fields lie inside the longer headers, after the short one.
        if (compression == CompressionBitFields) {
            r.Seek(InfoHeaderSize);
            // A header of 41 to 51 bytes would end in the middle of the three masks.
            if (headerSize > InfoHeaderSize && headerSize < InfoHeaderSize + 12) return false;
            for (uint32_t& m : masks) m = r.U32();
            masksStored = true;
        }
        // With the 40-byte header the masks follow it, so the colour table starts at 52; a longer
        // header already contains them and the table starts at its end.
        r.Seek(headerSize == InfoHeaderSize && masksStored ? InfoHeaderSize + 12 : headerSize);
    } else {
        return false;
    }
    // One test covers the header reads so far, before their values are used.
    if (r.Failed() || width <= 0 || height == 0) return false;
    const bool topDown = height < 0;
    // Kept in 64 bits, as the lowest 32-bit height has no positive counterpart in 32 bits.
    height = std::llabs(height);
    // Limits the pixel count before anything is allocated for it.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxBitmapPixels) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    if (compression == CompressionBitFields ? bitCount != 16 && bitCount != 32 : compression != CompressionNone)
        return false;
    std::array<TChannel, 3> channels;
    if ((bitCount == 16 || bitCount == 32) && !SetChannels(channels, bitCount, masksStored ? &masks : nullptr))
        return false;
    // Palette indices (colour usage 1) are two bytes each and have no colour here.
    if (colorUsage == 1) entrySize = 2;
    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        // A missing or too large count means the full table: at 8 bits, 16 gives 16 entries, while
        // 0 or 300 gives 256.
        const std::size_t entries = used != 0 && used <= (1u << bitCount) ? used : (std::size_t{1} << bitCount);
        if (entries * entrySize > r.Remaining()) return false;
        palette.resize(entries);
        for (uint32_t& c : palette) {
            if (entrySize == 2) {
                // The index is read only to move the reader on to the next entry.
                r.U16();
                c = 0x808080u;
                continue;
            }
            const uint8_t b = r.U8(), g = r.U8(), red = r.U8();
            if (entrySize == 4) r.U8();
            c = (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        }
    } else if (used != 0) {
        // A colour table of a true-colour bitmap is only a hint; the pixels follow it.
        if (used > r.Remaining() / entrySize) return false;
        r.Skip(used * entrySize);
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // 16 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    // The loops below index the rows without further tests and rely on this one.
    if (rowBytes * static_cast<std::size_t>(height) > r.Remaining()) return false;
    const uint8_t* bits = data + r.Position();
    out.Width = static_cast<int32_t>(width);
    out.Height = static_cast<int32_t>(height);
    out.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int64_t y = 0; y < height; ++y) {
        // Output rows run from the top, so a bottom-up bitmap is read from its last stored row
        // backwards.
        const uint8_t* row = bits + rowBytes * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        uint32_t* dest = out.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int64_t x = 0; x < width; ++x) {
            uint32_t c = 0;
            switch (bitCount) {
                case 1: case 4: case 8: {
                    const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                    // The leftmost pixel lies in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0.
                    const uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                    // A table shorter than 2^bitCount can leave an index without an entry; such a
                    // pixel becomes black.
                    c = index < palette.size() ? palette[index] : 0;
                    break;
                }
                case 24: c = (static_cast<uint32_t>(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
                default: {
                    const uint8_t* p = row + x * (bitCount / 8);
                    const uint32_t v = bitCount == 16 ? p[0] | (p[1] << 8)
                                                      : p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
                    c = channels[0].Value(v) << 16 | channels[1].Value(v) << 8 | channels[2].Value(v);
                    break;
                }
            }
            dest[x] = c;
        }
    }
    return true;
}

// Pixels must hold Width * Height entries, as the loops index it without a test.
std::vector<uint8_t> EncodeDib24(const TDibPixels& image) {
    ByteWriter w;
    const std::size_t rowBytes = ((static_cast<std::size_t>(image.Width) * 24 + 31) / 32) * 4;
    w.U32(InfoHeaderSize);
    w.I32(image.Width);
    w.I32(image.Height);
    w.U16(1);
    w.U16(24);
    w.U32(CompressionNone);
    w.U32(static_cast<uint32_t>(rowBytes * static_cast<std::size_t>(image.Height)));
    w.I32(3780);  // 96 dots per inch, in dots per metre
    w.I32(3780);
    w.U32(0);
    w.U32(0);
    // The positive height written above promises bottom-up rows, so the last row goes first.
    for (int32_t y = image.Height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < image.Width; ++x) {
            const uint32_t c = image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                            static_cast<std::size_t>(x)];
            w.U8(static_cast<uint8_t>(c));
            w.U8(static_cast<uint8_t>(c >> 8));
            w.U8(static_cast<uint8_t>(c >> 16));
        }
        // Fills the row up to rowBytes: a width of 5 has 15 bytes of colour and gets one zero.
        w.Zeros(rowBytes - static_cast<std::size_t>(image.Width) * 3);
    }
    return w.Data();
}

}  // namespace qel::diagram
