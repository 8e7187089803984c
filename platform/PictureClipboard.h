// The picture side of the clipboard: a copied picture is offered as an SVG and a PNG
// image, drawn once for each form through the drawing surface.
#pragma once
#include <cstdint>
#include <functional>
#include "platform/DrawingSurface.h"

namespace qel::platform {

// A picture: its size in pixels and what draws it.
struct ClipboardPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::function<void(DrawingSurface&)> Draw;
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
};

// The picture clipboard in use; nullptr while pictures cannot be copied (no display).
PictureClipboard* CurrentPictureClipboard();
void InstallPictureClipboard(PictureClipboard* clipboard);

}  // namespace qel::platform
