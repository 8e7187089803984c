// The diagram's items and the model's variables: an item's variable, the texts of
// inputs read from a document, and the inputs as the compile driver fixes them.
#pragma once
#include <vector>
#include "core/compiler/DiagramInputs.h"
#include "core/model/ModelRecords.h"
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// The main program's variable of an item, or nullptr when its index names none.
TVariableRecord* ItemVariable(const TDiagramTextItem& item);

// After a document is read: an input without a drop-down shows its variable's value
// in the variable's format; a string input's text is pooled and its index becomes
// the item's and the variable's value.
void RefreshInputsFromDocument(TDiagramModel& diagram);

// The inputs the compile driver fixes (every input whose variable exists; an input
// whose variable is gone is kept in the diagram but skipped here). The items stay
// valid until the next call.
std::vector<TDiagramInputItem*> CompileInputs(const TDiagramModel& diagram);

}  // namespace qel::diagram
