// What the main window's creation does before any child window exists: the main
// program's record, the program folder, the folder list and the global start-up
// initialisation. Toolkit-free, so the solver driver and tests start the same way.
#pragma once
#include <array>
#include <functional>
#include <string>

namespace qel {

// The folder of the program file.
extern std::string ProgramDir;
// QEL.DIR: default folder of the file dialogs, user-library folder, macro folder.
extern std::array<std::string, 3> DirectoryList;

// Reads QEL.DIR from the program folder (missing lines stay empty), from its first
// 64 KB alone.
inline constexpr std::size_t DirectoryListReadBytes = 64 << 10;
void ReadDirectoryList();
// Runs the main window's part of start-up. False when the program must end (the
// message has been shown). beforeLibraries runs once the defaults are read, just
// before the user's libraries load (the desktop puts up its About box then).
bool CreateMainWindowState(const std::function<void()>& beforeLibraries = {});
// Shows the start-up messages of the defaults (one box with the first two texts).
void ShowStartupMessages();
// Frees the tables the main window owns (its destruction).
void DestroyMainWindowState();

}  // namespace qel
