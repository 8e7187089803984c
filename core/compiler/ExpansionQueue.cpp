/*
 * Keeps a first-in, first-out linked list in the current compile's context: appending links a
 * record after Last, taking unlinks First and moves its text out. The queue owns its records and
 * frees them when taken, cleared or destroyed.
 */
#include "core/compiler/ExpansionQueue.h"

#include <utility>
#include "core/base/Handles.h"
#include "core/compiler/CompileContext.h"

namespace qel {

TExpansionQueue::TExpansionQueue(TExpansionQueue&& other) noexcept
    : First(std::exchange(other.First, nullptr)), Last(std::exchange(other.Last, nullptr)) {}

TExpansionQueue& TExpansionQueue::operator=(TExpansionQueue&& other) noexcept {
    // Without this test a self-move would free the very terms it is about to take.
    if (this != &other) {
        Clear();
        First = std::exchange(other.First, nullptr);
        Last = std::exchange(other.Last, nullptr);
    }
    return *this;
}

TExpansionQueue::~TExpansionQueue() { Clear(); }

void TExpansionQueue::Clear() {
    while (First) {
        TExpansionText* next = First->Next;
        FreeRecord(First);
        First = next;
    }
    Last = nullptr;
}

void AppendExpansionText(const std::string& text) {
    TExpansionText* record = NewRecord<TExpansionText>();
    if (!record) return;
    record->Text = text;
    TExpansionQueue& queue = CurrentCompile().Expansions;
    // First alone decides emptiness: with a stale Last the new record would be linked there and
    // never reached from First.
    if (!queue.First) queue.Last = nullptr;
    if (queue.Last) queue.Last->Next = record;
    else queue.First = record;
    queue.Last = record;
}

bool TakeExpansionText(std::string& text) {
    TExpansionQueue& queue = CurrentCompile().Expansions;
    TExpansionText* first = queue.First;
    if (!first) return false;
    queue.First = first->Next;
    // Taking the only term would otherwise leave Last pointing at the record freed below.
    if (!queue.First) queue.Last = nullptr;
    text = std::move(first->Text);
    FreeRecord(first);
    return true;
}

void ClearExpansionQueue() { CurrentCompile().Expansions.Clear(); }

}  // namespace qel
