// The range line of a DUPLICATE block: each statement of the block is shown once,
// followed by "for ", the loop variable, " = ", the lower limit, "  to  " and the
// upper limit, read from the block's header in the Equations text.
#pragma once
#include <string>
#include <vector>
#include "windows/formatted/FormatBox.h"

namespace qel {

struct TDuplicateRange {
    std::string Variable, Lower, Upper;
};

// The loops of the DUPLICATE headers around every position of a text, read in one
// pass over its lines: a drawing pass asks for each of its equations.
class TDuplicateSpans {
public:
    explicit TDuplicateSpans(const std::string& text);
    // The loops around position (outermost first); empty when it is in no block.
    const std::vector<TDuplicateRange>& At(int32_t position) const;

private:
    struct TSpan {
        int32_t Start;  // the line after which these loops are open
        std::vector<TDuplicateRange> Open;
    };
    std::vector<TSpan> spans_;
};

// The same for one position.
std::vector<TDuplicateRange> DuplicateRangesAt(const std::string& text, int32_t position);
// The loops a statement of the block shows on its range line: those whose index it
// names as a word of its own; all of them when it names none.
std::vector<TDuplicateRange> RangesNamedBy(const std::vector<TDuplicateRange>& ranges, const std::string& statement);
// Appends the range line to an equation's boxes, aligned on the equation.
void AppendDuplicateRanges(TLayoutState& s, TBoxList& list, const std::vector<TDuplicateRange>& ranges);

}  // namespace qel
