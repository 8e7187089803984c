#include "core/compiler/ExpansionQueue.h"

#include <utility>
#include "core/base/Handles.h"

namespace qel {

TExpansionText* ExpansionQueue = nullptr;

namespace {
// The last term, so that appending does not walk the queue: an expansion of n terms
// is queued in time proportional to n.
TExpansionText* queueLast = nullptr;
}

void AppendExpansionText(const std::string& text) {
    TExpansionText* record = NewRecord<TExpansionText>();
    if (!record) return;
    record->Text = text;
    if (!ExpansionQueue) queueLast = nullptr;
    if (queueLast) queueLast->Next = record;
    else ExpansionQueue = record;
    queueLast = record;
}

bool TakeExpansionText(std::string& text) {
    TExpansionText* first = ExpansionQueue;
    if (!first) return false;
    ExpansionQueue = first->Next;
    if (!ExpansionQueue) queueLast = nullptr;
    text = std::move(first->Text);
    FreeRecord(first);
    return true;
}

void ClearExpansionQueue() {
    while (ExpansionQueue) {
        TExpansionText* next = ExpansionQueue->Next;
        FreeRecord(ExpansionQueue);
        ExpansionQueue = next;
    }
    queueLast = nullptr;
}

}  // namespace qel
