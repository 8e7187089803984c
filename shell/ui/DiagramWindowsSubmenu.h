// The Windows menu's Diagram Window item: a plain item while the diagram has no child
// windows, else a submenu of the diagram windows as a tree ("Main Diagram Window",
// showing Ctrl+D, first). An entry shows its window, or toggles the tool bar of the
// window that is already the active one; Ctrl+D does what the main entry does.
#pragma once

namespace qel {

class MainFrame;

// The item's rule: keeps the submenu in step with the diagram's windows; always true.
bool DiagramWindowsSubmenuRule(MainFrame& frame);

}  // namespace qel
