// The terms of a SUM or PRODUCT waiting to be spliced into the working text of the
// statement being converted, one record per term, first term first.
#pragma once
#include <string>

namespace qel {

struct TExpansionText {
    std::string Text;  // at most 255 characters
    TExpansionText* Next = nullptr;
};
extern TExpansionText* ExpansionQueue;

// Appends a term at the end of the queue (ErrOutOfMemory when memory runs out).
void AppendExpansionText(const std::string& text);
// Removes the first term and gives its text; false when the queue is empty.
bool TakeExpansionText(std::string& text);
void ClearExpansionQueue();

}  // namespace qel
