// The Save and Load buttons: the inputs of the diagram's model as a variable-
// information file, and read back from one.
#pragma once
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// The file the Save button proposes for a model name: up to ".QEL" and ".VAR", in
// upper case; an untitled model proposes nothing.
std::string ProposedInputFile(const std::string& modelName);
// The lines written: "//" and the upper-case model name first for a .QEL model (none
// for an untitled one), then every used variable's line, sorted.
std::vector<std::string> DiagramInputLines(const std::string& modelName);

// Save: every guess takes its value, the file is asked for and replaced. False when
// nothing was written.
bool SaveDiagramInputs(const std::string& modelName);
// Load: a chosen, existing file is read (all listed variables; another model's file
// asks first); the inputs then show their variables' guesses and the solution is gone.
bool LoadDiagramInputs(TDiagramModel& diagram, const std::string& modelName);
// Every input of the diagram takes its variable's guess as its value and text.
void UpdateInputs(TDiagramModel& diagram);

}  // namespace qel::diagram
