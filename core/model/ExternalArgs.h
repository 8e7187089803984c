// The program's side of the value lists handed to external routines: the nodes are
// made with NewRecord and freed with FreeValueList after the call.
#pragma once
#include "core/base/Types.h"
#include "core/model/ExternalRoutineInterface.h"

namespace qel {

// Frees every node of the list and sets head to nullptr.
void FreeValueList(TExternalArgNode*& head);

}  // namespace qel
