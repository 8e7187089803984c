/*
 * Turns an equation's token stream into one line of space-separated words that a test can compare
 * as text. A single pass over Tokens prints operands by name or value, and tokens without a case
 * of their own as numbers. Numeric and string constants come from the equation's own lists, but
 * variable names are looked up in CurrentModule, so that must be the module the equation belongs
 * to.
 */
#include "support/TokenDump.h"

#include <cstdio>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "core/units/NamedConstants.h"

namespace qel::test {

namespace {

std::string VariableName(int32_t index) {
    // Variables count from 1, so index 0 gives the ?var form, as does an index past the end, an
    // empty slot or a null module.
    const TModuleRecord* m = CurrentModule;
    if (m && index >= 1 && index <= m->NumVariables && static_cast<std::size_t>(index) < m->Variables.size() &&
        m->Variables[index])
        return m->Variables[index]->Name;
    return "?var" + std::to_string(index);
}

std::string ConstantText(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    return buffer;
}

}  // namespace

std::string DumpTokens(const TEquationRecord& equation) {
    std::vector<std::string> words;
    std::size_t constant = 0;
    std::size_t stringConstant = 0;
    const std::vector<int32_t>& code = equation.Tokens;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int32_t token = code[i];
        // A token at the very end has no word after it and gets 0, so a cut-off variable prints
        // ?var0.
        const int32_t word = i + 1 < code.size() ? code[i + 1] : 0;
        // Steps over the operand word before the switch; otherwise the next round would print it
        // as a token.
        if (OperandHasWord(token)) ++i;
        switch (token) {
            case tkVariable:
            case tkImaginaryPart:
                words.push_back(VariableName(word));
                break;
            case tkLocalVariable:
                words.push_back("local" + std::to_string(word));
                break;
            case tkLabel:
                words.push_back("label:" + std::to_string(word));
                break;
            case tkNamedConstant:
                words.push_back(word >= 0 && static_cast<std::size_t>(word) < NamedConstants.size()
                                    ? NamedConstants[static_cast<std::size_t>(word)].Name
                                    : "?const" + std::to_string(word));
                break;
            case tkConstant:
                words.push_back(constant < equation.Constants.size() ? ConstantText(equation.Constants[constant])
                                                                      : "?constant");
                // The n-th constant token pairs with the n-th entry of Constants, so the count
                // moves on even when the list is too short.
                ++constant;
                break;
            case tkStringConstant:
                words.push_back(stringConstant < equation.StringConstants.size()
                                    ? "'" + GetPooledString(equation.StringConstants[stringConstant]) + "'"
                                    : "?string");
                ++stringConstant;
                break;
            case tkTableRun: words.push_back("TABLERUN#"); break;
            case tkImaginaryUnit: words.push_back("IMAG"); break;
            case tkDegrees: words.push_back("DEG"); break;
            case tkRadians: words.push_back("RAD"); break;
            case tkCallOutputs: words.push_back("OUTPUTS"); break;
            case tkCallOutputsEnd: words.push_back("END-OUTPUTS"); break;
            default: words.push_back(std::to_string(token)); break;
        }
    }
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

}  // namespace qel::test
