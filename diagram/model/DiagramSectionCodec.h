// The diagram's three sections of a document: the picture with the item records, the
// drop-down strings block and the drawing objects; and the reader's conversions for
// documents of older versions. Every length and count read is checked against its
// field and the bytes left; a damaged diagram stops with what was read before it.
#pragma once
#include <functional>
#include <string>
#include "core/base/BinaryCodec.h"
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// The name of the file that holds child window n's picture beside a document:
// PUMP_2.WMF for child window 2 of C:\X\Pump.qel.
std::string HotAreaPictureName(const std::string& documentPath, int32_t window);

// Writes the three sections. pictureNames gives each child window's picture file name
// (empty: the window has no picture file).
void EncodeDiagramSections(ByteWriter& w, const TDiagramModel& diagram,
                           const std::function<std::string(int32_t)>& pictureName);

struct TDiagramReadContext {
    double Version = 0;  // the document's version number
    // Converts the names part of a drop-down string to this program's separators.
    std::function<void(std::string&)> ConvertDirective;
};

// What reading left to say.
struct TDiagramReadResult {
    // Empty when read whole; otherwise what was damaged. The reading stopped there and
    // nothing after it in the document can be found.
    std::string Damage;
    // The damage was the file ending (a size beyond the bytes left): the document as
    // a whole is cut short, not only its diagram.
    bool Truncated = false;
    // The picture file name given by each hot area's picture record (by window).
    std::vector<std::string> PictureFiles;
};

// Reads the diagram section (14), from version 3.51.
TDiagramReadResult DecodeDiagramSection(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context);
// Reads the drop-down strings block (15), from version 4.42: documents before 4.815
// keep their strings here and their items name them by number.
bool DecodeDropDownStrings(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context,
                           TDiagramReadResult& result);
// Reads the drawing objects (16), from version 4.43.
bool DecodeDiagramObjects(ByteReader& r, TDiagramModel& diagram, const TDiagramReadContext& context,
                          TDiagramReadResult& result);

}  // namespace qel::diagram
