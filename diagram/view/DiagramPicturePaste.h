// Paste on a diagram window: the copied items, or the picture the clipboard offers
// becoming the window's picture. A metafile is kept byte for byte (only a placeable
// header is taken off, its bounds giving the size), a plain image is wrapped as a
// metafile of one bitmap record, so that documents always hold a metafile. The new
// picture is read first; the old one goes only when that succeeded.
#pragma once
#include <cstdint>
#include <optional>
#include "diagram/model/DiagramModel.h"
#include "diagram/view/DiagramItemClipboard.h"
#include "platform/PictureClipboard.h"

namespace qel::diagram {

// The largest side of a pasted image that the stored extents (0.01 mm in 16 bits, 25.4
// to a pixel) hold at its pixel size; larger images are scaled down to it.
inline constexpr int32_t MostPastedImageSide = 1290;

// The picture made from what the clipboard offered; nothing when it is no sound
// metafile (no header, records beyond its bytes, no end record) or image.
std::optional<TMetafilePicture> PictureFromClipboard(const platform::PastablePicture& offered);

// True when the clipboard offers a picture that Paste Diagram takes (never in a
// distributable program).
bool ClipboardOffersDiagramPicture();

// What Paste does: the object copies unless a picture is offered, else the picture,
// else the text copies.
enum class DiagramPaste { Nothing, Items, Picture };
DiagramPaste ChooseDiagramPaste(const TDiagramItemCopies& copies, bool pictureOffered);

enum class PicturePasteResult { Pasted, Cancelled, Unreadable };
// Paste Diagram on window: reads the clipboard's picture (an unreadable one is
// reported and changes nothing); on the main window without hot areas but with text
// items asks whether to keep them (Cancel ends, No removes them all); then the
// picture replaces the window's own.
PicturePasteResult PasteDiagramPicture(TDiagramModel& diagram, int32_t window);

}  // namespace qel::diagram
