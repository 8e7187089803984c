// Options > Function Info: the dialog over the Equations window, its help through
// the program's help pages and the help window.
#pragma once

class QWidget;

namespace qel {

class MainFrame;
struct FunctionHelpRequest;

void FunctionInfoCommand(MainFrame& frame);
// Shows what a Function Information help button asks for.
void ShowFunctionHelp(const FunctionHelpRequest& request, QWidget* parent);

}  // namespace qel
