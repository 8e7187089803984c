// Turns one compiled equation or statement into its box list by walking its postfix
// code with a stack of box lists, as the evaluator walks it with a stack of numbers:
// operands push a box, operators and functions combine the lists on top.
#pragma once
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "windows/formatted/FormatBox.h"

namespace qel {

// What the walk keeps across the equations of one drawing pass.
struct TFormatPassState {
    int32_t BlockDepth = 0;    // IF and REPEAT blocks open in the routine
    int32_t PendingElse = 0;   // the jump over an ELSE branch still to come
    // The outputs of the PROCEDURE call being collected, by output number.
    std::vector<std::string> OutputNames;
    // The first link of the MODULE call being drawn when its links stand in no
    // module's chain (a DUPLICATE block's CALL drawn as written); nil otherwise.
    const TEquationRecord* CallLinks = nullptr;
};

// The box list of an equation of module (the main program or a MODULE) or of routine
// (> 0: a statement of that FUNCTION or PROCEDURE); empty when the equation is not
// shown or its formatting failed (ErrorCode then holds the message).
TBoxList FormatEquation(TLayoutState& s, TFormatPassState& pass, const TEquationRecord& equation, int32_t routine,
                        const TModuleRecord* module);

// The display form of a variable name: subscripts from brackets, Greek letters and
// accents (style 5 when it begins with a Greek letter).
// latinStyle: the style of a name without a Greek letter (bold for a routine's name).
TFormatBox MakeNameBox(TLayoutState& s, const std::string& name, int32_t latinStyle = 0);
// The text of a number as the formatted view writes it (1E7, 0.5, 2.5E-8).
std::string FormatNumberText(Extended value);

}  // namespace qel
