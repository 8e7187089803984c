// A distributable program whose model asks for it ("Adjust Diagram Windows to Fit
// Screen") fits a diagram window's content to its client area at the first paint
// that finds the window active and maximised.
#pragma once

namespace qel {

class DiagramCanvas;

// True when the window was fitted and held something, so it need not be fitted again.
bool FitDistributableDiagram(DiagramCanvas& canvas);

}  // namespace qel
