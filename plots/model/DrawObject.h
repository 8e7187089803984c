// A drawing object of a plot or diagram window: a line (with arrow heads), a
// rectangle (with rounded corners) or an ellipse. In memory 75 bytes; documents keep
// the first 67 of them, field by field at fixed offsets.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/BinaryCodec.h"
#include "core/base/DrawingHelpers.h"

namespace qel {

inline constexpr std::size_t DrawObjectSize = 75;
inline constexpr std::size_t DrawObjectStoredSize = 67;

enum TDrawObjectKind : uint8_t { DrawLine = 0, DrawRectangle = 1, DrawEllipse = 2 };

// Half the side of a grab square.
inline constexpr int32_t HandleHalf = 3;
// Arrow heads of a line and their default size; corner roundness of rectangles.
inline constexpr int16_t MinArrowSize = 1, MaxArrowSize = 10, DefaultArrowSize = 3;
inline constexpr int16_t MaxRoundness = 100;
inline constexpr int16_t FillStyleCount = 8;

struct TDrawObject {
    uint8_t Kind = DrawLine;
    int16_t LineType = 1;            // 1 normal, 2 thick, 3 dotted
    int16_t OldLineColorIndex = 0;   // colour index of old documents, converted on reading
    TSmallRect Bounds;               // a line: start (Left, Top), end (Right, Bottom)
    int32_t LineColor = 0;           // colour value as documents keep it: red in the low byte
    int32_t FillColor = 0;
    std::array<TSmallRect, 4> Handles{};
    uint8_t ArrowType = 0;           // 0 none, 1 filled, 2 open, 3 simple, 4 stick
    uint8_t Selected = 0;
    uint8_t Fixed = 0;               // not dragged alone, not moved by aligning
    uint8_t SingleArrow = 1;         // 1 a head at the end only; 0 at both ends
    int16_t DiagramWindow = 0;
    int16_t ArrowSize = 0;           // a line's head size; a rectangle's corner roundness
    int16_t ObjectAligned = 0;
    int16_t OldFillColorIndex = 0;
    int16_t FillStyle = 0;           // 0 none, 1 solid, 2..7 hatches
    TSmallRect SavedPoints;          // not stored

    bool operator==(const TDrawObject&) const = default;
};

// The 67 stored bytes.
void EncodeDrawObject(ByteWriter& w, const TDrawObject& object);
// Reads 67 bytes; false when fewer are left.
bool DecodeDrawObject(ByteReader& r, TDrawObject& object);

// Colour values of documents (red in the low byte) and the renderer's 0xRRGGBB.
uint32_t ColorValueToRGB(int32_t value);
int32_t RGBToColorValue(uint32_t rgb);

// The grab square around a point.
TSmallRect HandleAround(int32_t x, int32_t y);
// The handles of the object from its Bounds: a line's two ends ([3], [4] empty); a
// closed shape's middles of the left, top, right and bottom sides.
void SetObjectHandles(TDrawObject& object);
// Left <= Right and Top <= Bottom.
TSmallRect NormalizedBounds(const TSmallRect& r);

// The item texts of the fill styles ("None" .. "Horizontal"); "" outside 0..7.
const char* FillStyleName(int32_t style);

}  // namespace qel
