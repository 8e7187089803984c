// The 75-byte head that every record of a document's diagram section begins with,
// read and written field by field at the byte positions of its kind.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/BinaryCodec.h"
#include "core/base/DrawingHelpers.h"
#include "core/base/Types.h"

namespace qel::diagram {

inline constexpr std::size_t ItemHeadSize = 75;

// Record kinds (byte 0) beyond the text items' 0, 1 and 2.
inline constexpr uint8_t RecordCalculate = 3, RecordPlotButton = 4, RecordSave = 5, RecordHelp = 6,
                         RecordLinkButton = 7, RecordLoad = 8, RecordThirdButton = 9;
// Window numbers (bytes 61-62) of the hot-area and picture records.
inline constexpr int16_t HotAreaRecordWindow = -1, PictureRecordWindow = -2;

class TItemHead {
public:
    uint8_t U8(std::size_t at) const { return bytes_[at]; }
    int16_t I16(std::size_t at) const { return static_cast<int16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
    int32_t I32(std::size_t at) const {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(I16(at))) |
                                    (static_cast<uint32_t>(static_cast<uint16_t>(I16(at + 2))) << 16));
    }
    Extended Ext(std::size_t at) const { return DecodeExtended(&bytes_[at]); }
    TSmallRect Rect(std::size_t at) const { return {I16(at), I16(at + 2), I16(at + 4), I16(at + 6)}; }

    void SetU8(std::size_t at, uint8_t v) { bytes_[at] = v; }
    void SetI16(std::size_t at, int16_t v) {
        bytes_[at] = static_cast<uint8_t>(v);
        bytes_[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    }
    void SetI32(std::size_t at, int32_t v) {
        SetI16(at, static_cast<int16_t>(v));
        SetI16(at + 2, static_cast<int16_t>(static_cast<uint32_t>(v) >> 16));
    }
    void SetExt(std::size_t at, Extended v) { EncodeExtended(v, &bytes_[at]); }
    void SetRect(std::size_t at, const TSmallRect& r) {
        SetI16(at, r.Left);
        SetI16(at + 2, r.Top);
        SetI16(at + 4, r.Right);
        SetI16(at + 6, r.Bottom);
    }
    void Clear(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i) bytes_[i] = 0;
    }

    void Write(ByteWriter& w) const { w.Bytes(bytes_.data(), bytes_.size()); }
    bool Read(ByteReader& r) { return r.Bytes(bytes_.data(), bytes_.size()); }

private:
    std::array<uint8_t, ItemHeadSize> bytes_{};
};

}  // namespace qel::diagram
