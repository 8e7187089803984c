// A short account of what start-up loaded, for the command line.
#pragma once
#include <string>

namespace qel {

std::string DescribeLoadedData();

// `qel --report [MODEL]`: starts up from the program folder's files without any
// display (no window is needed, and a message box nobody sees would never be
// answered), prints the start-up messages on standard error and what start-up
// loaded on standard output, with the model's size when one is named. Returns the
// program's exit status.
int RunStartupReport(const char* modelFile);

}  // namespace qel
