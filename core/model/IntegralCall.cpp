/*
 * Builds, lists and frees the chain of integral references that hangs off an equation;
 * DisposeIntegralCalls gets a copy of the head pointer, so its caller must clear its own pointer
 * afterwards.
 */
#include "core/model/IntegralCall.h"

#include "core/base/Handles.h"

namespace qel {

TIntegralCall* InitIntegralCall() { return NewRecord<TIntegralCall>(); }

void DisposeIntegralCalls(TIntegralCall* first) {
    while (first) {
        TIntegralCall* next = first->Next;
        FreeRecord(first);
        first = next;
    }
}

std::vector<int32_t> ListIntegrationVariables(const TIntegralCall* first) {
    std::vector<int32_t> variables;
    for (const TIntegralCall* c = first; c; c = c->Next) {
        if (c->Variable > 0) variables.push_back(c->Variable);
    }
    return variables;
}

}  // namespace qel
