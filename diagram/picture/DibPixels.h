// Device-independent bitmaps as the metafile's bitmap records carry them: decoded to
// plain pixels (1, 4, 8, 16, 24 and 32 bits, uncompressed) and written as 24-bit.
#pragma once
#include <cstdint>
#include <vector>

namespace qel::diagram {

struct TDibPixels {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, rows from the top
};

// Decodes the bitmap info and bits in the n bytes at data. False for a compressed or
// unknown layout, sizes beyond the bytes given or more than MaxBitmapPixels pixels.
// colorUsage 1 (palette indices) has no palette here: its indices are shown grey.
bool DecodeDib(const uint8_t* data, std::size_t n, uint16_t colorUsage, TDibPixels& out);

// A 24-bit bottom-up bitmap: the 40-byte info header and the rows, each padded to
// four bytes.
std::vector<uint8_t> EncodeDib24(const TDibPixels& image);

}  // namespace qel::diagram
