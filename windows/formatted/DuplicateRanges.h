// The range line of a DUPLICATE block: its first equation is followed by "for ", the
// loop variable, " = ", the lower limit, "  to  " and the upper limit, read from the
// block's header in the Equations text.
#pragma once
#include <string>
#include <vector>
#include "windows/formatted/FormatBox.h"

namespace qel {

struct TDuplicateRange {
    std::string Variable, Lower, Upper;
};

// The loops of the DUPLICATE headers around position (outermost first); empty when
// the position is in no block.
std::vector<TDuplicateRange> DuplicateRangesAt(const std::string& text, int32_t position);
// Appends the range line to an equation's boxes, aligned on the equation.
void AppendDuplicateRanges(TLayoutState& s, TBoxList& list, const std::vector<TDuplicateRange>& ranges);

}  // namespace qel
