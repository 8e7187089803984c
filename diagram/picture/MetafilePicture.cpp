/*
 * Stores and loads a metafile with its small picture header, and works out how large it plays in a
 * window. Decoding is split so that a caller who has already read the flag can start at the body
 * and learn why it failed. Placement turns the header's extents into a viewport for the two
 * scalable mapping modes; for other modes it passes the extents through as the size.
 */
#include "diagram/picture/MetafilePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel::diagram {

namespace {
constexpr int32_t PictureFlag = 16;
// The header's 0.01 mm per window unit: a picture 2540 wide plays 100 units wide.
constexpr double HundredthsPerUnit = 25.4;

int32_t RoundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }
}  // namespace

void EncodePicture(ByteWriter& w, const TMetafilePicture& picture) {
    w.I32(PictureFlag);
    w.I16(picture.MapMode);
    w.I16(picture.XExt);
    w.I16(picture.YExt);
    w.I16(picture.Reserved);
    w.I32(static_cast<int32_t>(picture.Bits.size()));
    w.Bytes(picture.Bits.data(), picture.Bits.size());
}

bool DecodePicture(ByteReader& r, TMetafilePicture& picture) {
    if (r.I32() != PictureFlag || r.Failed()) return false;
    return DecodePictureBody(r, picture) == PictureBodyRead::Read;
}

PictureBodyRead DecodePictureBody(ByteReader& r, TMetafilePicture& picture) {
    picture.MapMode = r.I16();
    picture.XExt = r.I16();
    picture.YExt = r.I16();
    picture.Reserved = r.I16();
    const int32_t size = r.I32();
    if (r.Failed()) return PictureBodyRead::SizeBeyondBytes;
    // Tested before the cast below, which would turn a negative size into a huge one.
    if (size < 0) return PictureBodyRead::NegativeSize;
    if (static_cast<std::size_t>(size) > r.Remaining()) return PictureBodyRead::SizeBeyondBytes;
    picture.Bits.assign(static_cast<std::size_t>(size), 0);
    return r.Bytes(picture.Bits.data(), picture.Bits.size()) ? PictureBodyRead::Read : PictureBodyRead::SizeBeyondBytes;
}

TPicturePlacement PlacePicture(TMetafilePicture& picture, int32_t clientWidth, int32_t clientHeight,
                               double printScale) {
    TPicturePlacement p;
    const int32_t x = picture.XExt, y = picture.YExt;
    int32_t b = x, c = y;
    if (picture.MapMode == MapIsotropic || picture.MapMode == MapAnisotropic) {
        p.SetsViewport = true;
        if (x == 0) {
            b = clientWidth - 20;
            c = clientHeight - 20;
            const double scale = printScale > 0 ? printScale : 1.0;
            // Stores the client size back as extents, held to 16 bits: 100 units at scale 1 become
            // 2540.
            picture.XExt = static_cast<int16_t>(std::clamp<int32_t>(RoundToInt(b * 25.4 / scale), -32768, 32767));
            picture.YExt = static_cast<int16_t>(std::clamp<int32_t>(RoundToInt(c * 25.4 / scale), -32768, 32767));
        } else if (x < 0) {
            // Only an aspect ratio: the picture is as wide as the client area.
            b = clientWidth;
            // The signs cancel: extents -4 and -3 in a client area 400 wide give a height of 300.
            c = RoundToInt(static_cast<double>(b) * y / x);
        } else {
            b = RoundToInt(x / HundredthsPerUnit * printScale);
            c = RoundToInt(y / HundredthsPerUnit * printScale);
        }
        p.ViewportWidth = b;
        p.ViewportHeight = c;
    }
    // The viewport keeps its signs, which can mirror the picture; the size is given without them.
    p.Width = std::abs(b);
    p.Height = std::abs(c);
    return p;
}

}  // namespace qel::diagram
