/*
 * Frees a value list node by node, reading each Next before its node goes.
 */
#include "core/model/ExternalArgs.h"

namespace qel {

void FreeValueList(TExternalArgNode*& head) {
    TExternalArgNode* node = head;
    while (node) {
        TExternalArgNode* next = node->Next;
        delete node;
        node = next;
    }
    head = nullptr;
}

}  // namespace qel
