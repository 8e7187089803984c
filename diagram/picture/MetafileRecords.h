// The Windows metafile's layout: its optional placeable header, its 18-byte header
// and the function numbers of the records this program writes or draws.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qel::diagram {

inline constexpr uint32_t PlaceableKey = 0x9AC6CDD7u;
inline constexpr std::size_t PlaceableHeaderSize = 22;
inline constexpr std::size_t MetafileHeaderSize = 18;  // nine words
inline constexpr std::size_t RecordHeadSize = 6;       // int32 size in words, uint16 function

enum MetafileFunction : uint16_t {
    MetaEof = 0x0000,
    MetaSaveDC = 0x001E,
    MetaCreatePalette = 0x00F7,
    MetaSetBkColor = 0x0201,
    MetaSetBkMode = 0x0102,
    MetaSetMapMode = 0x0103,
    MetaSetRop2 = 0x0104,
    MetaSetPolyFillMode = 0x0106,
    MetaSetStretchBltMode = 0x0107,
    MetaRestoreDC = 0x0127,
    MetaSelectObject = 0x012D,
    MetaSetTextAlign = 0x012E,
    MetaDibCreatePatternBrush = 0x0142,
    MetaDeleteObject = 0x01F0,
    MetaCreatePatternBrush = 0x01F9,
    MetaSetTextColor = 0x0209,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaSetViewportOrg = 0x020D,
    MetaSetViewportExt = 0x020E,
    MetaLineTo = 0x0213,
    MetaMoveTo = 0x0214,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaEllipse = 0x0418,
    MetaRectangle = 0x041B,
    MetaTextOut = 0x0521,
    MetaPolyPolygon = 0x0538,
    MetaRoundRect = 0x061C,
    MetaCreateRegion = 0x06FF,
    MetaArc = 0x0817,
    MetaPie = 0x081A,
    MetaChord = 0x0830,
    MetaExtTextOut = 0x0A32,
    MetaStretchDib = 0x0F43,
};

// Whether a record makes an object that takes the next free slot of the object
// table: the player must count every one of them, drawn or not, or later selections
// pick the wrong object.
inline bool CreatesObject(uint16_t function) {
    switch (function) {
        case MetaCreatePenIndirect: case MetaCreateFontIndirect: case MetaCreateBrushIndirect:
        case MetaCreatePalette: case MetaCreatePatternBrush: case MetaDibCreatePatternBrush:
        case MetaCreateRegion:
            return true;
        default:
            return false;
    }
}

}  // namespace qel::diagram
