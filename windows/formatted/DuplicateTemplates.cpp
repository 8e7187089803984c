#include "windows/formatted/DuplicateTemplates.h"

#include <algorithm>
#include <cstdint>
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/StatementCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"

namespace qel {

TDuplicateTemplates::~TDuplicateTemplates() {
    for (auto& [text, record] : made_) DisposeEquation(record);
}

const TEquationRecord* TDuplicateTemplates::For(const std::string& statement) {
    // Complex mode compiles a statement into two parts: the first copy shows them.
    if (statement.empty() || Preferences.ComplexMode) return nullptr;
    const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(CurrentModule)) + "|" + statement;
    if (const auto found = made_.find(key); found != made_.end()) return found->second;
    // Compiled aside: what the compile of the model left is all given back.
    TCompileContext& compile = CurrentCompile();
    const TRunFlagScope solved(SolutionAvailable, SolutionAvailable);
    const TRunNumberScope error(ErrorCode, 0);
    const TRunStateScope<std::string> message(MessageText, MessageText);
    TEquationRecord* const current = compile.CurrentEquation;
    TFluidObject* const property = compile.CurrentPropertyObject;
    const uint8_t mainHasEquations = compile.MainHasEquations;
    const int32_t textStart = compile.EquationTextStart, textEnd = compile.EquationTextEnd;
    const int32_t line = compile.LineNumber;
    compile.CompileWithoutReuse = 1;
    compile.RepeatedEquation = nullptr;
    std::string text = statement.substr(0, 255);
    CompileStatement(text, 255, -1, -1, -1);
    compile.CompileWithoutReuse = 0;
    TEquationRecord* made = compile.RepeatedEquation;
    compile.RepeatedEquation = nullptr;
    compile.CurrentEquation = current;
    compile.CurrentPropertyObject = property;
    compile.MainHasEquations = mainHasEquations;
    compile.EquationTextStart = textStart;
    compile.EquationTextEnd = textEnd;
    compile.LineNumber = line;
    if (ErrorCode != 0 && made) DisposeEquation(made);
    made_[key] = made;
    return made;
}

std::string StatementText(const std::string& text, int32_t start, int32_t end) {
    const std::size_t from = static_cast<std::size_t>(std::clamp<int32_t>(start, 0, static_cast<int32_t>(text.size())));
    const std::size_t to = static_cast<std::size_t>(std::clamp<int32_t>(end, static_cast<int32_t>(from),
                                                                          static_cast<int32_t>(text.size())));
    std::string out;
    char closing = 0;  // the end of the comment being passed over
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (closing) {
            if (c == closing) closing = 0;
        } else if (c == '{') {
            closing = '}';
        } else if (c == '"') {
            closing = '"';
        } else if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == ';')) out.pop_back();
    return out;
}

}  // namespace qel
