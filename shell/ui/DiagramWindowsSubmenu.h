// The Windows menu's Diagram Window item: a plain item with Ctrl+D while the diagram
// has no child windows, else a submenu of the diagram windows as a tree ("Main
// Diagram Window" with Ctrl+D first). An entry shows its window, or toggles the tool
// bar of the window that is already the active one.
#pragma once

namespace qel {

class MainFrame;

// The item's rule: keeps the submenu in step with the diagram's windows; always true.
bool DiagramWindowsSubmenuRule(MainFrame& frame);

}  // namespace qel
