/*
 * Builds a metafile in memory from back to front of its needs: the record calls append to one byte
 * buffer while keeping the largest record size and the number of objects made, and the finishing
 * step then writes the header from those totals. Numbers are stored low byte first. The two
 * picture builders at the end drive the writer in drawing order and add the mapping mode and
 * extents that the bits themselves do not carry.
 */
#include "diagram/picture/MetafileWriter.h"

#include <algorithm>
#include <cmath>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "diagram/picture/MetafileRecords.h"

namespace qel::diagram {

namespace {
constexpr uint32_t SourceCopy = 0x00CC0020u;
constexpr int16_t PlaceholderWidth = 280, PlaceholderHeight = 60;
constexpr int16_t PlaceholderLeft = 5, PlaceholderLineStep = 20;
constexpr int16_t PlaceholderFontHeight = -13;

void AppendU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    AppendU16(out, static_cast<uint16_t>(v));
    AppendU16(out, static_cast<uint16_t>(v >> 16));
}
// Swaps the red and blue bytes, because a metafile colour holds red in its lowest byte: 0x123456
// becomes 0x563412.
uint32_t ToColorRef(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }
}  // namespace

// The size counts the three words of the record head and rounds an odd byte up to a word, so 5
// bytes give 3 + 3 = 6 words. The zero byte appended below must match that rounding, or a reader
// would look for the next record one byte off. Deleting an object does not lower the count, so the
// header's table has room for every object made.
void MetafileWriter::RecordBytes(uint16_t function, const std::vector<uint8_t>& bytes) {
    const uint32_t words = static_cast<uint32_t>(3 + (bytes.size() + 1) / 2);
    AppendU32(records_, words);
    AppendU16(records_, function);
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    if (bytes.size() & 1) records_.push_back(0);
    maxRecordWords_ = std::max(maxRecordWords_, words);
    if (CreatesObject(function)) ++objects_;
}

void MetafileWriter::Record(uint16_t function, const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) AppendU16(bytes, w);
    RecordBytes(function, bytes);
}

void MetafileWriter::SetMapMode(int16_t mode) { Record(MetaSetMapMode, {static_cast<uint16_t>(mode)}); }
// Metafile records store call parameters from last to first, so y goes before x here and in the
// other calls that take a point or an extent.
void MetafileWriter::SetWindowOrg(int16_t x, int16_t y) {
    Record(MetaSetWindowOrg, {static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
}
void MetafileWriter::SetWindowExt(int16_t x, int16_t y) {
    Record(MetaSetWindowExt, {static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
}
void MetafileWriter::SetTextColor(uint32_t rgb) {
    const uint32_t c = ToColorRef(rgb);
    Record(MetaSetTextColor, {static_cast<uint16_t>(c), static_cast<uint16_t>(c >> 16)});
}
void MetafileWriter::SetBkMode(int16_t mode) { Record(MetaSetBkMode, {static_cast<uint16_t>(mode)}); }

void MetafileWriter::CreateFont(int16_t height, int16_t weight, const std::string& face) {
    std::vector<uint8_t> b;
    AppendU16(b, static_cast<uint16_t>(height));
    AppendU16(b, 0);  // width
    AppendU16(b, 0);  // escapement
    AppendU16(b, 0);  // orientation
    AppendU16(b, static_cast<uint16_t>(weight));
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // italic .. pitch and family
    // At most 31 bytes of the name are kept, so that with its closing zero it fits the 32 bytes of
    // a font record's face. "Arial" makes 18 + 6 = 24 parameter bytes.
    const std::string name = face.substr(0, 31);
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    RecordBytes(MetaCreateFontIndirect, b);
}

void MetafileWriter::SelectObject(uint16_t index) { Record(MetaSelectObject, {index}); }
void MetafileWriter::DeleteObject(uint16_t index) { Record(MetaDeleteObject, {index}); }

void MetafileWriter::TextOut(int16_t x, int16_t y, const std::string& text) {
    std::vector<uint8_t> b;
    AppendU16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    // The padding goes here and not at the record's end, because y and x follow the text and must
    // start on a whole word. The stored length stays unpadded: "abc" is written as 3 with four
    // bytes after it.
    if (text.size() & 1) b.push_back(0);
    AppendU16(b, static_cast<uint16_t>(y));
    AppendU16(b, static_cast<uint16_t>(x));
    RecordBytes(MetaTextOut, b);
}

void MetafileWriter::StretchDib(int16_t x, int16_t y, int16_t width, int16_t height, const TDibPixels& image) {
    std::vector<uint8_t> b;
    AppendU32(b, SourceCopy);
    AppendU16(b, 0);  // colours are RGB values
    // Last to first again: the source height and width, the source origin, then the target height,
    // width, y and x. With the raster operation and colour use before them, 22 bytes stand ahead
    // of the bitmap.
    for (int32_t v : {image.Height, image.Width, 0, 0, static_cast<int32_t>(height), static_cast<int32_t>(width),
                      static_cast<int32_t>(y), static_cast<int32_t>(x)})
        AppendU16(b, static_cast<uint16_t>(v));
    const std::vector<uint8_t> dib = EncodeDib24(image);
    b.insert(b.end(), dib.begin(), dib.end());
    RecordBytes(MetaStretchDib, b);
}

std::vector<uint8_t> MetafileWriter::Finish() const {
    std::vector<uint8_t> out;
    // Record bytes are always even, so halving loses nothing, and the 3 added words are the end
    // record. A writer without records gives 9 + 3 = 12 words.
    const uint32_t totalWords = static_cast<uint32_t>((MetafileHeaderSize + records_.size()) / 2 + 3);
    AppendU16(out, 1);       // in memory
    AppendU16(out, 9);       // header words
    AppendU16(out, 0x0300);  // version
    AppendU32(out, totalWords);
    AppendU16(out, objects_);
    AppendU32(out, maxRecordWords_);
    AppendU16(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    AppendU32(out, 3);
    AppendU16(out, MetaEof);
    return out;
}

TMetafilePicture MakePlaceholderPicture() {
    MetafileWriter w;
    w.SetBkMode(1);
    w.SetTextColor(0x000000);
    w.CreateFont(PlaceholderFontHeight, 400, "Arial");
    // The font is the first and only object made, so it holds slot 0.
    w.SelectObject(0);
    const int32_t ids[] = {MsgDiagramHelpLine1, MsgDiagramHelpLine2, MsgDiagramHelpLine3};
    for (int i = 0; i < 3; ++i)
        w.TextOut(PlaceholderLeft, static_cast<int16_t>(i * PlaceholderLineStep), LoadMessageText(ids[i]));
    w.DeleteObject(0);
    TMetafilePicture picture;
    picture.MapMode = MapText;
    picture.XExt = PlaceholderWidth;
    picture.YExt = PlaceholderHeight;
    picture.Bits = w.Finish();
    return picture;
}

TMetafilePicture WrapImageAsPicture(const TDibPixels& image) {
    MetafileWriter w;
    // Window extents are signed 16-bit numbers and must not be zero, hence the range 1 to 32767.
    const int16_t width = static_cast<int16_t>(std::clamp(image.Width, 1, 32767));
    const int16_t height = static_cast<int16_t>(std::clamp(image.Height, 1, 32767));
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(width, height);
    w.StretchDib(0, 0, width, height, image);
    TMetafilePicture picture;
    picture.MapMode = MapAnisotropic;
    // 25.4 hundredths of a millimetre to a window unit.
    picture.XExt = static_cast<int16_t>(std::min<long>(32767, std::lround(width * 25.4)));
    // The stored extent has 16 bits too: 1290 pixels give 32766, and larger sizes stop at 32767.
    picture.YExt = static_cast<int16_t>(std::min<long>(32767, std::lround(height * 25.4)));
    picture.Bits = w.Finish();
    return picture;
}

}  // namespace qel::diagram
