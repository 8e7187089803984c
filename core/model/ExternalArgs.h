// The list of input values handed to an external routine. The program owns the
// nodes (made with NewRecord) and frees them with FreeValueList after the call.
#pragma once
#include "core/base/Types.h"

namespace qel {

struct TExternalArgNode {
    Extended Value;
    TExternalArgNode* Next;
};

// Frees every node of the list and sets head to nullptr.
void FreeValueList(TExternalArgNode*& head);

}  // namespace qel
