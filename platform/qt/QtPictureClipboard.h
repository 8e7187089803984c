// The system clipboard's picture side: a PNG image and an SVG document of the picture.
#pragma once
#include "platform/PictureClipboard.h"

namespace qel::platform {

class QtPictureClipboard : public PictureClipboard {
public:
    bool SetPicture(const ClipboardPicture& picture) override;
    PictureCopy SetPictureAndBitmap(const ClipboardPicture& vector, const ClipboardPicture& bitmap, bool monochrome) override;
};

}  // namespace qel::platform
