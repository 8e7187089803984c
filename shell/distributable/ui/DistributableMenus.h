// A distributable program at run time in the main window: the stored model opened at
// start and from the File menu, the windows and menus its switches allow, and its
// entries in the Help menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class MainFrame;

// Start-up in distributable mode: the start-up message when asked for, the Options
// menu disabled, the File menu's model items, and the model the arguments ask for
// ("/n", model 1 without one) opened and checked quietly.
void StartDistributable(MainFrame& frame, const std::vector<std::string>& args);

// Opens stored model n (an empty slot falls back to the nearest lower one), then
// applies its switches to the windows and menus and puts its Help menu items.
bool OpenDistributableModel(MainFrame& frame, int32_t model);

// The Help menu's items for the model last opened, after the six standing items;
// those of a model opened before go first.
void AddDistributableHelpItems(MainFrame& frame);

}  // namespace qel
