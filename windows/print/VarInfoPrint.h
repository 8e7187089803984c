// The Variable Information dialog's Print: the rows shown, one line each under the
// column titles and a rule, through the print engine so that pages break by
// themselves.
#pragma once

namespace qel {

class TPrintJob;
class VariableInfo;

// Prints into the open job (the dialog's Print opens it as the other windows' prints
// do).
void PrintVariableInfoRows(TPrintJob& job, const VariableInfo& info);

}  // namespace qel
