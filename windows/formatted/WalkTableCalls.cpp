// Lookup calls of the walk: tables and columns by name, over a lookup file or a
// table window.
#include "windows/formatted/EquationWalk.h"

#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/lookup/LookupFileList.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"

namespace qel::formatwalk {

namespace {

// The text of a string argument the code carries: a string constant or a fixed text.
bool ArgumentText(const TEntry& t, std::string& text) {
    if (t.PoolString >= 0) text = GetPooledString(t.PoolString);
    else if (t.IsNumber && t.Value >= FixedTextOffset) text = GetPooledString(static_cast<int32_t>(t.Value) - FixedTextOffset);
    else return false;
    return true;
}

// A table's column title up to its first line end, with "[" "]" written as a subscript.
std::string SubscriptedTitle(std::string title) {
    title = title.substr(0, title.find_first_of("\r\n"));
    for (char& c : title) {
        if (c == '[') c = '_';
        else if (c == ']') c = SubscriptEnd;
    }
    return title;
}

}  // namespace

bool Walk::TableArgument(const TEntry& table, TBoxList& shown) {
    shown.clear();
    // A table window is given by a number below 1 ("0-1" for the Parametric table).
    if (!table.IsNumber || table.Value < 1) return true;
    const int32_t n = static_cast<int32_t>(table.Value);
    if (n >= FixedTextOffset) {
        shown = SingleBox(s_, QuotedText(GetPooledString(n - FixedTextOffset)), s_.BaseFontSize, 0);
    } else if (n >= StringVariableOffset) {
        const int32_t index = n - StringVariableOffset;
        shown = {MakeNameBox(s_, routine_ > 0 ? LocalName(index) : VariableName(index))};
    } else {
        const TLookupFile* file = LookupFileAt(n);
        if (!file) return Fail(ErrNoLookupTable);
        std::string name = file->FileName.substr(file->FileName.find_last_of("/\\") + 1);
        shown = SingleBox(s_, QuotedText(name), s_.BaseFontSize, 0);
    }
    return true;
}

TBoxList Walk::ColumnArgument(TEntry& column, const TEntry& table, bool quoted) {
    std::string text;
    if (!ArgumentText(column, text)) return column.Boxes;
    const auto box = [&](const std::string& t) { return SingleBox(s_, quoted ? QuotedText(t) : t, s_.BaseFontSize, 0); };
    if (text.empty() || text[0] != '#') return box(text);
    bool ok = false;
    const int32_t n = static_cast<int32_t>(ParseValueText(text.substr(1), ok));
    std::string title;
    if (ok && table.IsNumber && table.Value >= 1 && table.Value < StringVariableOffset) {
        if (const TLookupFile* file = LookupFileAt(static_cast<int32_t>(table.Value)))
            for (const TLookupColumn* c = file->Columns; c; c = c->Next)
                if (c->Number == n) title = c->Name;
    } else if (ok && (!table.IsNumber || table.Value < 1)) {
        const int32_t kind = table.IsNumber && static_cast<int32_t>(table.Value) == -1 ? ParametricTableKind
                             : table.IsNumber && static_cast<int32_t>(table.Value) == -3 ? ArraysTableKind
                                                                                        : LookupTableKind;
        if (const TTableWindow* window = TableWindowOf(kind)) title = window->ColumnName(n);
    }
    // A column the code names otherwise is shown by what follows the "#".
    if (title.empty()) title = text.substr(1);
    return box(SubscriptedTitle(title));
}

bool Walk::TableFunction(int32_t code) {
    // Below the arguments the selector (LOOKUP or LOOKUP$, the kind of interpolation).
    const int32_t count = code == OpcodeInterpolate ? 6 : code == OpcodeLookupCol ? 4 : 5;
    if (static_cast<int32_t>(stack_.size()) < count) return Fail(ErrSyntax);
    std::vector<TEntry> args = PopEntries(count);
    const int32_t selector = NumberOf(args[0]);
    const TEntry& table = args[1];
    std::vector<TBoxList> shown(1);
    if (!TableArgument(table, shown[0])) return false;
    if (shown[0].empty()) shown.clear();
    std::string name;
    switch (code) {
        case OpcodeLookup:
            // Table, row, column and the column-by-name flag.
            name = selector == 2 ? "Lookup$" : "Lookup";
            shown.push_back(std::move(args[2].Boxes));
            shown.push_back(ColumnArgument(args[3], table));
            break;
        case OpcodeLookupRow:
            // Table, column, flag, value.
            name = selector == 2 ? "Lookup$Row" : "LookupRow";
            shown.push_back(ColumnArgument(args[2], table));
            shown.push_back(std::move(args[4].Boxes));
            break;
        case OpcodeLookupCol:
            name = "LookupCol";
            shown.push_back(std::move(args[2].Boxes));
            shown.push_back(std::move(args[3].Boxes));
            break;
        default: {
            // Table, the column looked for, the column given, the direction (1, or
            // -1 when the call named them the other way round) and the given value:
            // written as the call wrote them, the last as the given column = value.
            static const char* const kinds[] = {"Interpolate1", "Interpolate2", "Interpolate", "", "", "Differentiate"};
            if (selector < 1 || selector > 6 || !*kinds[selector - 1]) return Fail(ErrMissingOperator);
            name = kinds[selector - 1];
            TBoxList result = ColumnArgument(args[2], table);
            TBoxList last = ColumnArgument(args[3], table, false);
            TBoxList given = ColumnArgument(args[3], table);
            const bool swapped = !(args[4].IsNumber && args[4].Value > 0);
            shown.push_back(swapped ? std::move(given) : std::move(result));
            shown.push_back(swapped ? std::move(result) : std::move(given));
            JoinWithBox(s_, last, "=", 0, bgNone, std::move(args[5].Boxes));
            shown.push_back(std::move(last));
            break;
        }
    }
    Push(LayoutNamedArguments(s_, name, JoinArguments(s_, std::move(shown)), 3, false));
    return true;
}

}  // namespace qel::formatwalk
