// The records of a metafile found without trusting its sizes: each record's place,
// checked against the bytes left, so that nothing reads past the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel::diagram {

struct TMetafileRecord {
    uint16_t Function = 0;
    std::size_t Offset = 0;  // of the record's first byte in the bits
    std::size_t Size = 0;    // in bytes, the record head included
};

struct TMetafileScan {
    std::size_t FirstRecord = 0;    // after the placeable and metafile headers
    uint16_t ObjectCount = 0;       // the header's size of the object table
    std::vector<TMetafileRecord> Records;  // up to the end record, which is not listed
    // False when the bits end before the end record or a record's size does not fit:
    // the records before it are still listed and can be drawn.
    bool Complete = false;
};

TMetafileScan ScanMetafile(const std::vector<uint8_t>& bits);

}  // namespace qel::diagram
