/*
 * Cuts the text of a CALL into arguments and compiles the equations that stand for its outputs. A
 * side of the call is split at its separators, has its array ranges replaced by element names, and
 * can be joined to text again. The scans track quotes and bracket depth, so that separators inside
 * nested calls, subscripts or strings are passed over. Range and compile errors are left in the
 * global ErrorCode, which callers have to look at.
 */
#include "core/compiler/CallArguments.h"

#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"

namespace qel {

std::vector<std::string> SplitCallArguments(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    int32_t depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') quoted = !quoted;
        if (!quoted) {
            if (c == '(' || c == '[') ++depth;
            else if (c == ')' || c == ']') --depth;
        }
        if (!quoted && depth == 0 && c == ListSeparator) {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last argument has no separator after it. A trailing separator still yields an empty
    // argument: "a," gives "a" and "", while an empty text gives none.
    if (!item.empty() || !items.empty()) items.push_back(item);
    return items;
}

std::vector<std::string> CallArgumentElements(const std::string& item) {
    const std::size_t bracket = item.find('[');
    if (bracket == std::string::npos || item.find("..", bracket) == std::string::npos) return {item};
    int32_t error = 0;
    std::vector<std::string> elements = ListRangeElements(item, error);
    if (error != 0) SetError(error);
    return elements;
}

std::vector<std::string> ExpandedCallArguments(const std::string& text) {
    std::vector<std::string> all;
    for (const std::string& item : SplitCallArguments(text)) {
        for (std::string& element : CallArgumentElements(item)) all.push_back(std::move(element));
        // Stops at the first range that fails; the list returned is then partial.
        if (ErrorCode > 0) break;
    }
    return all;
}

std::string JoinCallArguments(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ListSeparator;
        text += items[i];
    }
    return text;
}

std::size_t FindOutputColon(const std::string& text) {
    int32_t depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') --depth;
        else if (c == ':' && depth == 0) return i;
    }
    return std::string::npos;
}

TEquationRecord* CompileGeneratedEquation(std::string statement, int32_t maxLen, const TStatementContext& context,
                                          bool first) {
    TCompileContext& compile = CurrentCompile();
    TEquationRecord* before = compile.CurrentEquation;
    CompileEquation(statement, maxLen, context.StartPos, 0, context.Line, context.EndPos);
    // An unchanged CurrentEquation means no record was made, and going on would mark an earlier
    // equation instead.
    if (ErrorCode > 0 || compile.CurrentEquation == before || !compile.CurrentEquation) return nullptr;
    // Zero keeps the compile driver from solving the equation early; PartKind 2 keeps it from
    // getting an imaginary twin in complex mode, which needs kind 0.
    compile.CurrentEquation->SingleUnknown = 0;
    compile.CurrentEquation->PartKind = 2;
    if (first) ResolvePendingIf(compile.Statement.PendingIfRecord);
    return compile.CurrentEquation;
}

}  // namespace qel
