/*
 * Turns what the clipboard offers into a metafile picture and makes it a diagram window's own.
 * PasteDiagramPicture reads and converts first, then asks about the text items, and changes the
 * model only after both, so a failure or a cancel leaves the diagram as it was. A metafile goes
 * through MetafileFromClipboard, which settles its size and checks its records, while plain pixels
 * are wrapped as a picture. ChooseDiagramPaste separately decides between such a picture and the
 * copied items.
 */
#include "diagram/view/DiagramPicturePaste.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "diagram/picture/DibPixels.h"
#include "diagram/picture/MetafileRecords.h"
#include "diagram/picture/MetafileScan.h"
#include "diagram/picture/MetafileWriter.h"
#include "platform/Platform.h"

namespace qel::diagram {

namespace {

// Two extents brought into 16 bits together, so that their ratio holds.
std::pair<int16_t, int16_t> FitExtents(int64_t x, int64_t y) {
    // Both sides are divided by the same larger one: 40000 by 20000 becomes 32767 by 16383. The
    // products are formed in 64 bits. A very thin shape can end with a side of 0, which the caller
    // treats as having no size.
    const int64_t most = std::max(std::llabs(x), std::llabs(y));
    if (most > 32767) {
        x = x * 32767 / most;
        y = y * 32767 / most;
    }
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Takes the bytes by value, because the placeable header is cut from them before they move into
// the picture.
std::optional<TMetafilePicture> MetafileFromClipboard(std::vector<uint8_t> bits) {
    TMetafilePicture picture;
    picture.MapMode = MapAnisotropic;
    bool sized = false;
    ByteReader head(bits);
    if (head.U32() == PlaceableKey && !head.Failed()) {
        if (bits.size() < PlaceableHeaderSize) return std::nullopt;
        // The bounds start at byte 6, after the key and a 16-bit handle.
        head.Seek(6);
        const int16_t left = head.I16(), top = head.I16(), right = head.I16(), bottom = head.I16();
        const uint16_t inch = head.U16();
        // The bounds in units of 1/inch inch, as 0.01 mm.
        if (inch > 0 && right > left && bottom > top) {
            // Bounds 1440 units wide at 1440 to the inch give 2540, which is 25.4 mm.
            const auto [x, y] = FitExtents(int64_t{right - left} * 2540 / inch, int64_t{bottom - top} * 2540 / inch);
            picture.XExt = x;
            picture.YExt = y;
            sized = x > 0 && y > 0;
        }
        bits.erase(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(PlaceableHeaderSize));
    }
    // Scanned after the header is gone, so that the record offsets used below count from the start
    // of the stored bytes.
    const TMetafileScan scan = ScanMetafile(bits);
    if (scan.FirstRecord == 0 || !scan.Complete) return std::nullopt;
    if (!sized) {
        // Without a size, the window extent gives the picture's shape (negative
        // extents: a ratio only); without one the picture fills the window.
        picture.XExt = picture.YExt = 0;
        for (const TMetafileRecord& rec : scan.Records) {
            if (rec.Function != MetaSetWindowExt || rec.Size < RecordHeadSize + 4) continue;
            ByteReader r(bits);
            r.Seek(rec.Offset + RecordHeadSize);
            // The record stores the height before the width, so y is read first.
            const int16_t y = r.I16(), x = r.I16();
            if (x != 0 && y != 0) {
                picture.XExt = static_cast<int16_t>(-std::max<int>(1, std::abs(x)));
                picture.YExt = static_cast<int16_t>(-std::max<int>(1, std::abs(y)));
            }
            // The first usable window extent record decides; if one of its sides is 0, the extents
            // stay 0.
            break;
        }
    }
    picture.Bits = std::move(bits);
    return picture;
}

}  // namespace

std::optional<TMetafilePicture> PictureFromClipboard(const platform::PastablePicture& offered) {
    // A metafile takes precedence, and one that proves unreadable does not fall back to the
    // pixels.
    if (!offered.Metafile.empty()) return MetafileFromClipboard(offered.Metafile);
    // The sides are checked before the multiplication, so negative ones never reach the unsigned
    // casts. A side of 1290 pixels makes 32766 hundredths of a millimetre, just within 16 bits.
    if (offered.Width < 1 || offered.Height < 1 || offered.Width > MostPastedImageSide ||
        offered.Height > MostPastedImageSide ||
        offered.Pixels.size() != static_cast<std::size_t>(offered.Width) * static_cast<std::size_t>(offered.Height))
        return std::nullopt;
    TDibPixels image;
    image.Width = offered.Width;
    image.Height = offered.Height;
    image.Pixels = offered.Pixels;
    return WrapImageAsPicture(image);
}

bool ClipboardOffersDiagramPicture() {
    platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard();
    return !Distributable && clipboard && clipboard->HasPicture();
}

DiagramPaste ChooseDiagramPaste(const TDiagramItemCopies& copies, bool pictureOffered) {
    if (!copies.Objects.empty() && !pictureOffered) return DiagramPaste::Items;
    if (pictureOffered) return DiagramPaste::Picture;
    return copies.Texts.empty() ? DiagramPaste::Nothing : DiagramPaste::Items;
}

PicturePasteResult PasteDiagramPicture(TDiagramModel& d, int32_t window) {
    if (!d.Window(window)) return PicturePasteResult::Cancelled;
    platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard();
    std::optional<TMetafilePicture> picture;
    if (clipboard && !Distributable)
        if (const auto offered = clipboard->GetPicture(MostPastedImageSide)) picture = PictureFromClipboard(*offered);
    // A missing clipboard, a distributable program and an unreadable picture all end here with the
    // same message.
    if (!picture) {
        ShowMessageDialog(LoadMessageText(ErrNoPastablePicture), mkError, true);
        return PicturePasteResult::Unreadable;
    }
    if (window == 0 && d.HotAreas.empty() && !d.TextItems.empty()) {
        platform::MessageBoxRequest ask;
        ask.text = LoadMessageText(MsgKeepTextItems);
        ask.icon = platform::MessageIcon::Question;
        ask.buttons = platform::MessageButtons::YesNoCancel;
        const int32_t answer = platform::Messages().ShowMessageBox(ask);
        // Anything but a clear Yes or No counts as Cancel, before the model has been touched.
        if (answer != platform::mrYes && answer != platform::mrNo) return PicturePasteResult::Cancelled;
        if (answer == platform::mrNo) d.TextItems.clear();
    }
    // Not null, since the window was checked on entry.
    TDiagramWindow* w = d.Window(window);
    w->Picture = std::move(*picture);
    if (window == 0) d.ShowsMessage = false;
    DocumentSaved = 0;
    return PicturePasteResult::Pasted;
}

}  // namespace qel::diagram
