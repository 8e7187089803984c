// The terms of a SUM or PRODUCT waiting to be spliced into the working text of the
// statement being converted, one record per term, first term first.
#pragma once
#include <string>

namespace qel {

struct TExpansionText {
    std::string Text;  // at most 255 characters
    TExpansionText* Next = nullptr;
};

// The queue of one compile, kept in its context: the terms a context still holds when
// it ends are freed with it.
struct TExpansionQueue {
    TExpansionText* First = nullptr;
    // The last term, so that appending does not walk the queue: an expansion of n
    // terms is queued in time proportional to n.
    TExpansionText* Last = nullptr;

    TExpansionQueue() = default;
    TExpansionQueue(const TExpansionQueue&) = delete;
    TExpansionQueue& operator=(const TExpansionQueue&) = delete;
    TExpansionQueue(TExpansionQueue&& other) noexcept;
    TExpansionQueue& operator=(TExpansionQueue&& other) noexcept;
    ~TExpansionQueue();
    void Clear();
};

// Appends a term at the end of the current compile's queue (ErrOutOfMemory when
// memory runs out).
void AppendExpansionText(const std::string& text);
// Removes the first term and gives its text; false when the queue is empty.
bool TakeExpansionText(std::string& text);
void ClearExpansionQueue();

}  // namespace qel
