// The picture side of the clipboard: a copied picture is offered as an SVG and a PNG
// image, drawn once for each form through the drawing surface.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "platform/DrawingSurface.h"

namespace qel::platform {

// A picture: its size in pixels and what draws it, in a window's pixels that the
// frame lays into the picture (a bitmap larger than the window scales them).
struct ClipboardPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::function<void(DrawingSurface&)> Draw;
    SurfaceFrame Frame;
};

// A picture the clipboard offers for pasting: a Windows metafile as its bytes (with
// or without the placeable header), else a plain image (PNG and the like) as pixels.
struct PastablePicture {
    std::vector<uint8_t> Metafile;
    int32_t Width = 0, Height = 0;  // of the image
    std::vector<uint32_t> Pixels;   // 0xRRGGBB, rows from the top; transparency on white
};

// What a copy with a bitmap of its own put on the clipboard.
enum class PictureCopy { Nothing, Both, VectorOnly };

class PictureClipboard {
public:
    virtual ~PictureClipboard() = default;
    // False when nothing was put on the clipboard.
    virtual bool SetPicture(const ClipboardPicture& picture) = 0;
    // The vector picture together with a bitmap drawn at its own size, in two colours
    // (monochrome) or sixteen; VectorOnly when the bitmap could not be made.
    virtual PictureCopy SetPictureAndBitmap(const ClipboardPicture& vector, const ClipboardPicture& bitmap, bool monochrome) {
        (void)bitmap;
        (void)monochrome;
        return SetPicture(vector) ? PictureCopy::Both : PictureCopy::Nothing;
    }
    // Empties the clipboard (a copy of diagram items leaves nothing there, so that
    // Paste takes the items).
    virtual void Clear() {}
    // True when the clipboard offers a metafile or an image.
    virtual bool HasPicture() { return false; }
    // The offered picture, a metafile before an image; an image is scaled down to at
    // most maxSide pixels a side. Nothing when none is offered or it cannot be read
    // (an image too large for memory among them).
    virtual std::optional<PastablePicture> GetPicture(int32_t maxSide) {
        (void)maxSide;
        return std::nullopt;
    }
};

// The picture clipboard in use; nullptr while pictures cannot be copied (no display).
PictureClipboard* CurrentPictureClipboard();
void InstallPictureClipboard(PictureClipboard* clipboard);

}  // namespace qel::platform
