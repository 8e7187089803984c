// A program that carries models in its own file runs them: it opens a stored model,
// names it in the caption, and its Help menu offers the model's help file and the
// start-up message. These are the rules apart from any widget; the stored switches
// of the model being run decide which windows and menus it offers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shell/distributable/DistributableDialogModel.h"

namespace qel {

// The model's switch; outside distributable mode every switch is on (nothing is held back).
bool DistributableFlagSet(DistributableFlag flag);

// Reads model (1 to 5; an empty slot falls back to the nearest lower one) from the
// program file into the model and makes it DistributableModel. False when it cannot
// be read: the message has been shown and the open model is unchanged.
bool ReadDistributableModel(int32_t model);

// The main window's caption: "QEL Distributable  " + the program file + "   " + the
// model number + ". " + the model's stored name up to ".QEL".
std::string DistributableCaption();

// The File menu's model items: the menu texts of the stored models, model 1 first.
std::vector<std::string> DistributableModelMenuTexts();

// The Help menu's items for the model being run, in menu order: "Help for " + the
// menu text after its last "\" when the model has a help file, then "View startup
// message" when the program shows one at start.
inline constexpr const char* ViewStartupMessageCaption = "View startup message";
std::vector<std::string> DistributableHelpItems();

// The start-up message box (when the program asks for one), captioned with the
// program file's name.
void ShowStartupMessage(bool evenWhenOff = false);
// The model's help file, found beside the program; empty after the warning 374 when
// it is not there.
std::string ModelHelpFile();

}  // namespace qel
