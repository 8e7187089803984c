#include "diagram/picture/DibPixels.h"

#include <cstdlib>
#include "core/base/BinaryCodec.h"
#include "diagram/picture/MetafilePlayer.h"

namespace qel::diagram {

namespace {
constexpr uint32_t InfoHeaderSize = 40, CoreHeaderSize = 12;
constexpr uint32_t CompressionNone = 0, CompressionBitFields = 3;
}  // namespace

bool DecodeDib(const uint8_t* data, std::size_t n, uint16_t colorUsage, TDibPixels& out) {
    ByteReader r(data, n);
    const uint32_t headerSize = r.U32();
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = CompressionNone, used = 0;
    std::size_t entrySize = 4;
    if (headerSize == CoreHeaderSize) {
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
        r.Seek(headerSize);
    } else {
        return false;
    }
    if (r.Failed() || width <= 0 || height == 0) return false;
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxBitmapPixels) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // Bit fields masks follow the header; only the common 5-5-5 and 8-8-8 layouts are read.
    if (compression == CompressionBitFields && (bitCount == 16 || bitCount == 32)) {
        if (headerSize == InfoHeaderSize && !r.Skip(12)) return false;
    } else if (compression != CompressionNone) {
        return false;
    }
    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        const std::size_t entries = used != 0 && used <= (1u << bitCount) ? used : (std::size_t{1} << bitCount);
        if (entries * entrySize > r.Remaining()) return false;
        palette.resize(entries);
        for (uint32_t& c : palette) {
            const uint8_t b = r.U8(), g = r.U8(), red = r.U8();
            if (entrySize == 4) r.U8();
            c = colorUsage == 1 ? 0x808080u : (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        }
    }
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    if (rowBytes * static_cast<std::size_t>(height) > r.Remaining()) return false;
    const uint8_t* bits = data + r.Position();
    out.Width = static_cast<int32_t>(width);
    out.Height = static_cast<int32_t>(height);
    out.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + rowBytes * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        uint32_t* dest = out.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int64_t x = 0; x < width; ++x) {
            uint32_t c = 0;
            switch (bitCount) {
                case 1: case 4: case 8: {
                    const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                    const uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                    c = index < palette.size() ? palette[index] : 0;
                    break;
                }
                case 16: {
                    const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
                    c = (((v >> 10) & 31) * 255 / 31) << 16 | (((v >> 5) & 31) * 255 / 31) << 8 | ((v & 31) * 255 / 31);
                    break;
                }
                case 24: c = (static_cast<uint32_t>(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
                default: c = (static_cast<uint32_t>(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
            }
            dest[x] = c;
        }
    }
    return true;
}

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
    for (int32_t y = image.Height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < image.Width; ++x) {
            const uint32_t c = image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                            static_cast<std::size_t>(x)];
            w.U8(static_cast<uint8_t>(c));
            w.U8(static_cast<uint8_t>(c >> 8));
            w.U8(static_cast<uint8_t>(c >> 16));
        }
        w.Zeros(rowBytes - static_cast<std::size_t>(image.Width) * 3);
    }
    return w.Data();
}

}  // namespace qel::diagram
