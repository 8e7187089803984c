// The Print dialog without its display: one box per window kind in the dialog's
// order, set on activation from the windows shown and the remembered selection, and
// the request the chosen boxes make.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shell/print/PrintRequest.h"

namespace qel {

struct TPrintBox {
    int32_t Kind = 0;  // window kind (the box's tag)
    std::string Caption;
    bool Enabled = false;
    bool Checked = false;
    bool Built = true;  // windows that later work builds stay disabled
};

class TPrintDialogModel {
public:
    TPrintDialogModel();
    // Sets every box from the windows and the remembered selection (PrintStates).
    void Activate();
    std::vector<TPrintBox>& Boxes() { return boxes_; }
    TPrintBox* Box(int32_t kind);
    // Remembers the selection (PrintStates) and makes the request. A diagram without
    // child windows prints its main window.
    TPrintRequest Request(bool pageBreaks, int32_t copies, const std::string& documentFile);
    // Print and Preview first ask which diagram windows print while the Diagram box is
    // chosen, the diagram has child windows and the user was not asked yet in this
    // showing of the dialog.
    bool DiagramWindowsToAsk() const;
    void DiagramWindowsAsked() { diagramAsked_ = true; }
    // The macro line of a finished print: "PRINT " + the words of what printed.
    static std::string MacroLine(const std::string& printed) { return "PRINT " + printed; }

private:
    bool Chosen(int32_t kind) const;

    std::vector<TPrintBox> boxes_;
    bool diagramAsked_ = false;
};

}  // namespace qel
