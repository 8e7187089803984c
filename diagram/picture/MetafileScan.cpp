/*
 * Walks the picture by each record's own size in words and lists where the records lie, without
 * reading their parameters. Headers that do not fit give an empty, incomplete scan, while a bad
 * record size only ends the walk.
 */
#include "diagram/picture/MetafileScan.h"

#include "core/base/BinaryCodec.h"
#include "diagram/picture/MetafileRecords.h"

namespace qel::diagram {

TMetafileScan ScanMetafile(const std::vector<uint8_t>& bits) {
    TMetafileScan scan;
    ByteReader r(bits);
    std::size_t start = 0;
    if (r.U32() == PlaceableKey && !r.Failed()) start = PlaceableHeaderSize;
    if (bits.size() < start + MetafileHeaderSize) return scan;
    r.Seek(start);
    const uint16_t type = r.U16();
    const uint16_t headerWords = r.U16();
    if ((type != 1 && type != 2) || headerWords < MetafileHeaderSize / 2) return scan;
    r.Seek(start + 10);
    scan.ObjectCount = r.U16();
    // The header's stated length is used, so a longer header is stepped over whole. Nine words put
    // the first record at byte 18, or at byte 40 after a placeable header.
    std::size_t pos = start + static_cast<std::size_t>(headerWords) * 2;
    scan.FirstRecord = pos;
    while (pos + RecordHeadSize <= bits.size()) {
        r.Seek(pos);
        const uint32_t words = r.U32();
        const uint16_t function = r.U16();
        // A size below the record head would never advance; one beyond the bits left
        // would read past the picture.
        if (words < RecordHeadSize / 2 || words > (bits.size() - pos) / 2) return scan;
        if (function == MetaEof) {
            scan.Complete = true;
            return scan;
        }
        scan.Records.push_back({function, pos, static_cast<std::size_t>(words) * 2});
        pos += static_cast<std::size_t>(words) * 2;
    }
    return scan;
}

}  // namespace qel::diagram
