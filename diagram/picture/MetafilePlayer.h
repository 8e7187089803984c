// Plays a Windows metafile onto a drawing surface: the record kinds a pasted picture
// uses (extents, origins and mapping modes, pens, brushes, fonts, text, lines,
// polylines, polygons, rectangles, round rectangles, ellipses, arcs, bitmaps by
// StretchDIBits, save and restore). Unknown records are skipped by their size; every
// size and count is checked against the record, so a damaged picture draws what it
// can and never reads past its bytes.
#pragma once
#include <cstdint>
#include <vector>
#include "diagram/picture/MetafilePicture.h"
#include "platform/DrawingSurface.h"

namespace qel::diagram {

// The device side of the mapping the player starts from.
struct TPlayFrame {
    int32_t MapMode = MapText;
    int32_t OriginX = 0, OriginY = 0;              // the viewport origin, in surface pixels
    int32_t ViewportWidth = 1, ViewportHeight = 1;  // used by the isotropic and anisotropic modes
    int32_t DotsPerInch = 96;                       // of the surface, for the metric and English modes
};

struct TPlayResult {
    std::size_t Played = 0;   // records drawn or applied
    std::size_t Skipped = 0;  // unknown records and records whose sizes did not fit
    bool Complete = false;    // the end record was reached
};

TPlayResult PlayMetafile(const std::vector<uint8_t>& bits, const TPlayFrame& frame,
                         platform::DrawingSurface& surface);

// The frame of a stored picture placed at an origin (PlacePicture gives the viewport).
TPlayFrame FrameForPicture(const TMetafilePicture& picture, const TPicturePlacement& placement, int32_t originX,
                           int32_t originY);

// Largest bitmap the player turns into pixels; a larger one is skipped.
inline constexpr std::size_t MaxBitmapPixels = std::size_t{16} * 1024 * 1024;

}  // namespace qel::diagram
