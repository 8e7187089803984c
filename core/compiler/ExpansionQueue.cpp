#include "core/compiler/ExpansionQueue.h"

#include <utility>
#include "core/base/Handles.h"

namespace qel {

TExpansionText* ExpansionQueue = nullptr;

void AppendExpansionText(const std::string& text) {
    TExpansionText* record = NewRecord<TExpansionText>();
    if (!record) return;
    record->Text = text;
    TExpansionText** tail = &ExpansionQueue;
    while (*tail) tail = &(*tail)->Next;
    *tail = record;
}

bool TakeExpansionText(std::string& text) {
    TExpansionText* first = ExpansionQueue;
    if (!first) return false;
    ExpansionQueue = first->Next;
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
}

}  // namespace qel
