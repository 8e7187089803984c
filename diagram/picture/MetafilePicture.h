// A diagram picture: a Windows metafile kept byte for byte with its 16-bit picture
// header (mapping mode and extents), as documents and the hot-area .WMF files hold it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"

namespace qel::diagram {

// Mapping modes of the picture header and of the metafile's own records.
inline constexpr int16_t MapText = 1, MapLoMetric = 2, MapHiMetric = 3, MapLoEnglish = 4, MapHiEnglish = 5,
                         MapTwips = 6, MapIsotropic = 7, MapAnisotropic = 8;

struct TMetafilePicture {
    int16_t MapMode = MapAnisotropic;
    int16_t XExt = 0;          // in 0.01 mm for the isotropic and anisotropic modes
    int16_t YExt = 0;
    int16_t Reserved = 0;      // the header's fourth word, read and written as it stands
    std::vector<uint8_t> Bits; // the metafile: its header and records
    bool operator==(const TMetafilePicture&) const = default;
};

// The picture as stored: int32 16, the four header words, int32 size, the bits.
void EncodePicture(ByteWriter& w, const TMetafilePicture& picture);
// Reads what EncodePicture wrote (the int32 16 included). False, with the reader's
// position undefined, when a size does not fit the bytes left or the flag is not 16.
bool DecodePicture(ByteReader& r, TMetafilePicture& picture);
// What follows the flag: the four header words, the size and the bits.
enum class PictureBodyRead { Read, SizeBeyondBytes, NegativeSize };
PictureBodyRead DecodePictureBody(ByteReader& r, TMetafilePicture& picture);

// Where the picture plays in a window: the extent of the viewport the player maps the
// metafile's window onto, and the size of the picture in window units.
struct TPicturePlacement {
    int32_t ViewportWidth = 0, ViewportHeight = 0;
    bool SetsViewport = false;  // false: the mapping mode alone places the picture
    int32_t Width = 0, Height = 0;
};
// The placement on a screen client area (the x extent's sign decides: 0 fills the
// client area less 20 units each way, negative gives only an aspect ratio, positive
// sizes in 0.01 mm, 25.4 of them to a unit). When the x extent is 0 the header's extents
// are set to what the client area gives.
TPicturePlacement PlacePicture(TMetafilePicture& picture, int32_t clientWidth, int32_t clientHeight,
                               double printScale = 1.0);

}  // namespace qel::diagram
