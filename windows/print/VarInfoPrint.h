// The Variable Information dialog's Print: the rows shown, one line each under the
// column titles and a rule, through the print engine so that pages break by
// themselves.
#pragma once
#include <string>
#include "platform/PrintDevice.h"

namespace qel {

class VariableInfo;

// Prints into the open job.
void PrintVariableInfoRows(const VariableInfo& info);
// One job of one copy titled with the document's file or "(Untitled)"; false when
// the device could not begin or end it (the message shown).
bool PrintVariableInfo(platform::PrintDevice& device, const VariableInfo& info, const std::string& documentFile);

}  // namespace qel
