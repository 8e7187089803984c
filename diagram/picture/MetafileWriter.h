// Writes a Windows metafile record by record: the placeholder picture of an empty
// diagram and a pasted plain image wrapped as one bitmap record, so that documents
// always hold a metafile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/picture/DibPixels.h"
#include "diagram/picture/MetafilePicture.h"

namespace qel::diagram {

class MetafileWriter {
public:
    // A record of a function and its parameter words, in the order they are stored.
    void Record(uint16_t function, const std::vector<uint16_t>& words);
    // A record whose parameters are raw bytes (padded to a whole word).
    void RecordBytes(uint16_t function, const std::vector<uint8_t>& bytes);

    void SetMapMode(int16_t mode);
    void SetWindowOrg(int16_t x, int16_t y);
    void SetWindowExt(int16_t x, int16_t y);
    void SetTextColor(uint32_t rgb);
    void SetBkMode(int16_t mode);
    // Fonts take the next object slot (the caller counts them from 0).
    void CreateFont(int16_t height, int16_t weight, const std::string& face);
    void SelectObject(uint16_t index);
    void DeleteObject(uint16_t index);
    void TextOut(int16_t x, int16_t y, const std::string& text);
    void StretchDib(int16_t x, int16_t y, int16_t width, int16_t height, const TDibPixels& image);

    // The header, the records and the end record.
    std::vector<uint8_t> Finish() const;

private:
    std::vector<uint8_t> records_;
    uint32_t maxRecordWords_ = 3;
    uint16_t objects_ = 0;
};

// The picture an empty main diagram shows: messages 439 to 441 at (5, 0), (5, 20)
// and (5, 40), text mapping, extents 280 x 60.
TMetafilePicture MakePlaceholderPicture();

// A plain image (one pasted from the clipboard) as a metafile of one bitmap record in
// the anisotropic mode, sized in 0.01 mm so that it plays at its pixel size.
TMetafilePicture WrapImageAsPicture(const TDibPixels& image);

}  // namespace qel::diagram
