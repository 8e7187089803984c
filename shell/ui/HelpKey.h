// F1 in a dialog opens the program's help page of the help context nearest to the
// focused control (a notebook page's, else the dialog's own).
#pragma once
#include <cstdint>

class QWidget;

namespace qel {

// Help contexts of the dialogs that take F1.
inline constexpr int32_t UnitSystemHelpContext = 37;
inline constexpr int32_t TolerancesHelpContext = 38;
inline constexpr int32_t PrintHelpContext = 18;
inline constexpr int32_t LookupFilesToPrintHelpContext = 174;
inline constexpr int32_t PreferencesHelpContext = 41;

// Gives the dialog its help context and makes sure F1 is watched.
void AddHelpKey(QWidget* dialog, int32_t helpContext);

// Watches F1 in every window of the program; the program's start-up calls it once.
void InstallHelpKeys();

}  // namespace qel
