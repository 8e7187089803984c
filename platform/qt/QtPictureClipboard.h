// The system clipboard's picture side: a PNG image and an SVG document of the picture
// when copying; a metafile (by its media types) or any image Qt reads when pasting.
#pragma once
#include "platform/PictureClipboard.h"

namespace qel::platform {

class QtPictureClipboard : public PictureClipboard {
public:
    bool SetPicture(const ClipboardPicture& picture) override;
    PictureCopy SetPictureAndBitmap(const ClipboardPicture& vector, const ClipboardPicture& bitmap, bool monochrome) override;
    void Clear() override;
    bool HasPicture() override;
    std::optional<PastablePicture> GetPicture(int32_t maxSide) override;
};

}  // namespace qel::platform
