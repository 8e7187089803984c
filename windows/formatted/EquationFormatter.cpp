#include "windows/formatted/EquationFormatter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/compiler/StatementCompiler.h"
#include "core/functions/CodeLayout.h"
#include "core/functions/FluidObject.h"
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/LookupFiles.h"
#include "core/model/TableWindows.h"
#include "core/lookup/LookupFileList.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/units/NamedConstants.h"
#include "windows/formatted/BoxLayout.h"

namespace qel {

namespace {

constexpr int32_t LastLabelNumber = 30000;
constexpr int32_t RepeatLabel = 32000;
constexpr int32_t HiddenStatement = 99999;

// One operand of the walk: its boxes and, for a number or a text fixed at compile
// time, what the code carried (selectors, counts and table numbers are read from it).
struct TEntry {
    TBoxList Boxes;
    bool IsNumber = false;
    Extended Value = 0;
    int32_t PoolString = -1;  // a string constant's pool index
    int32_t Variable = 0;     // a variable operand's index
    // Two strings compared as texts: the operands as written, for the IF function
    // whose first two arguments the compiler turned into that comparison.
    std::optional<std::pair<TBoxList, TBoxList>> SameTextOperands;
    // A comparison of a condition: its opposite, as the condition of a block IF or an
    // UNTIL is written (the code keeps the opposite, to jump past the block).
    std::optional<TBoxList> Opposite;
    // AND(x, 1): the operand x, whose opposite the compiler writes as AND(x, 1) = 0.
    std::optional<TBoxList> TruthOf;
};

std::string UpperText(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

std::string QuotedText(const std::string& text) { return "'" + text + "'"; }

bool IsPiValue(Extended value) { return std::fabs(value - 3.14159265359L) < 1e-12L; }

// The compiler keeps both the name pi and a typed 3.14159265359 as the same number;
// the text tells them apart. For each operand of that value in the text, in order:
// empty for the name pi, else the number as typed.
std::vector<std::string> PiSpellings(const std::string& text) {
    std::vector<std::string> out;
    const auto namePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < text.size() && namePart(text[end])) ++end;
            if (UpperText(text.substr(i, end - i)) == "PI" && (end >= text.size() || text[end] != '[')) {
                out.emplace_back();
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            const char* from = text.c_str() + i;
            char* end = nullptr;
            const long double value = std::strtold(from, &end);
            if (end == from) {
                ++i;
                continue;
            }
            if (IsPiValue(value)) out.push_back(UpperText(std::string(from, static_cast<const char*>(end))));
            i += static_cast<std::size_t>(end - from);
        } else {
            ++i;
        }
    }
    return out;
}

// The units of a named constant or a CONVERT: italic with raised "^" exponents.
std::string RaisedUnits(const std::string& units) {
    std::string out;
    bool raised = false;
    for (char c : units) {
        if (c == '^') {
            out += SuperscriptStart;
            raised = true;
            continue;
        }
        if (raised && (c == ' ' || c == '(' || c == ')' || c == '*' || c == '-' || c == '/')) {
            out += SuperscriptEnd;
            raised = false;
        }
        out += c;
    }
    if (raised) out += SuperscriptEnd;
    return out;
}

class Walk {
public:
    Walk(TLayoutState& s, TFormatPassState& pass, const TEquationRecord& e, int32_t routine,
         const TModuleRecord* module)
        : s_(s), pass_(pass), e_(e), routine_(routine), module_(module) {}

    TBoxList Run();

private:
    bool Fail(int32_t code) {
        if (ErrorCode == 0) SetError(code);
        stack_.clear();
        return false;
    }
    bool Pop(TEntry& out) {
        if (stack_.empty()) return Fail(ErrSyntax);
        out = std::move(stack_.back());
        stack_.pop_back();
        return true;
    }
    void Push(TBoxList boxes) {
        TEntry t;
        t.Boxes = std::move(boxes);
        stack_.push_back(std::move(t));
    }
    bool PopSelector(int32_t& selector) {
        TEntry t;
        if (!Pop(t)) return false;
        selector = t.IsNumber ? static_cast<int32_t>(t.Value) : -1;
        return true;
    }
    int32_t ReadWord() { return p_ < e_.Tokens.size() ? e_.Tokens[p_++] : 0; }
    // The n entries on top, the deepest first (the caller checked that they are there).
    std::vector<TEntry> PopEntries(int32_t n) {
        std::vector<TEntry> entries(static_cast<std::size_t>(std::max(n, 0)));
        for (int32_t i = n - 1; i >= 0; --i) Pop(entries[static_cast<std::size_t>(i)]);
        return entries;
    }
    std::vector<TBoxList> PopLists(int32_t n) {
        std::vector<TBoxList> lists;
        for (TEntry& t : PopEntries(n)) lists.push_back(std::move(t.Boxes));
        return lists;
    }
    // A count, selector or number the code carries; -1 for anything else.
    static int32_t NumberOf(const TEntry& t) { return t.IsNumber ? static_cast<int32_t>(t.Value) : -1; }

    // Whether the text writes the operand after a "/" as the next divisor of a chain.
    bool WrittenAsChain(const std::string& name) const;
    // The operand of pi's value number n (0-based) as written: empty for the name pi,
    // else the number typed.
    std::string PiSpelling(std::size_t n) const;
    std::string VariableName(int32_t index) const;
    std::string LocalName(int32_t index) const;
    void PushConstant();
    void PushName(const std::string& name, int32_t variable);
    bool Operator(int32_t code);
    bool Function(int32_t code);
    // Bessel, complex-part and one-argument functions: the name by the selector below
    // the argument.
    bool SelectorFunction(int32_t code);
    // A comparison of an IF or UNTIL, bracketed, with its opposite.
    bool Comparison();
    // The comparison code (1 to 10) drawn between the two operands, bracketed.
    TBoxList ComparisonBoxes(TBoxList a, int32_t selector, bool opposite, TBoxList b);
    bool ErrorCall();
    // CONVERT: a fraction of the units when both are fixed, else the call.
    bool Convert();
    // A transport property (selector below the inputs) or a critical constant
    // (selector below the substance).
    bool TransportOrConstant(int32_t code);
    bool UnitSystem();
    bool TwoArgumentFunction();
    bool ThreeArgumentFunction();
    // The functions named by a range of codes: state properties, psychrometrics,
    // elementary functions and lookups.
    bool FunctionOfRange(int32_t code);
    bool NamedFunction(const char* const* names, int32_t count, int32_t selector, const TBoxList& argument);
    bool ListFunction();
    // An element whose subscript only run time knows (a[i] in a routine): the name
    // with its index expressions as subscripts.
    bool ArrayElement();
    // The arguments of a list function; the elements an array range expanded into
    // are shown as the range again, as the call's record (list) marks them.
    std::vector<TBoxList> JoinRanges(std::vector<TEntry> args, const TCallRecord* list);
    bool PropertyFunction(int32_t code, const std::string& name);
    bool RoutineCall();
    // A call whose outputs come one per record: keeps this record's output name and
    // true once the last one is kept (then the names are in pass_.OutputNames).
    bool CollectOutput(int32_t output, int32_t outputs);
    // "Call  " and the bold name over the inputs, separator and outputs.
    TBoxList CallWithOutputs(const TFormatBox& name, std::vector<TBoxList> inputs, int32_t outputs,
                             const std::string& separator, std::vector<TBoxList> shownOutputs = {});
    bool ModuleCall();
    // The last link of a MODULE's instance: the whole CALL from the links' arguments.
    TBoxList ModuleInstanceCall();
    bool ExternalFunction();
    bool ExternalProcedure();
    // Whether the text argument of the external procedure call named name is the
    // blank the compiler put in because the CALL wrote none.
    bool SuppliedText(const std::string& name) const;
    // A routine's text argument as written: a quoted text or a string variable.
    TBoxList TextArgument(TEntry& t) const;
    void Tokens(std::size_t end);
    bool Integral();
    bool SumProduct(bool product);
    bool Condition();
    // The label an IF jumps to when its condition holds; 0 when it runs a statement.
    int32_t ConditionJump() const;
    // An IF or UNTIL of a block keeps the opposite of the condition written (it jumps
    // past the block); a one-line IF keeps the condition as written.
    bool ConditionReversed() const { return ConditionJump() > LastLabelNumber; }
    bool PlainCall(const std::string& name, int32_t arguments);
    bool IfCall();
    bool PlainCall(const TFormatBox& name, int32_t arguments);
    // Lookup, LookupCol, LookupRow and the interpolations over a lookup file or a table
    // window, their tables and columns by name.
    bool TableFunction(int32_t code);
    // The table argument: empty for a table window (not shown); false with message 66
    // for a lookup file that is not loaded.
    bool TableArgument(const TEntry& table, TBoxList& shown);
    // A column argument: a column given by name (the compiler's "#n") shown by the
    // table's title of that column, quoted, its brackets a subscript.
    TBoxList ColumnArgument(TEntry& column, const TEntry& table, bool quoted = true);
    std::string SubstanceName(const TEntry& top);

    TLayoutState& s_;
    TFormatPassState& pass_;
    const TEquationRecord& e_;
    int32_t routine_;
    const TModuleRecord* module_;
    std::vector<TEntry> stack_;  // grows with the code: an expanded array range pushes one entry per element
    std::size_t p_ = 0;
    std::size_t constant_ = 0;
    std::size_t string_ = 0;
    std::size_t pi_ = 0;  // the operands of pi's value met so far
    const TFluidObject* property_ = nullptr;
    const TExpansionRecord* expansion_ = nullptr;
    const TCallRecord* list_ = e_.ListRecords;  // the next list call's record
    bool done_ = false;
};

std::string Walk::PiSpelling(std::size_t n) const {
    const std::vector<std::string> spellings = PiSpellings(e_.Text);
    if (n < spellings.size()) return spellings[n];
    // Not in the text (a value the compiler put in): pi unless a number was typed.
    for (const std::string& typed : spellings)
        if (!typed.empty()) return typed;
    return {};
}

bool Walk::WrittenAsChain(const std::string& name) const {
    // Each "/" of the text followed by the operand (a name, or a number when name is
    // empty) is looked at: the chain a/b/c has a plain operand before that "/", the
    // quotient (a/b)/c a closing parenthesis. Not found in the text: a chain.
    const std::string& text = e_.Text;
    const std::string upper = UpperText(name);
    const auto isNamePart = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '[' || c == ']';
    };
    bool found = false;
    for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
        const std::size_t from = at + 1;
        bool match;
        if (upper.empty()) {
            match = from < text.size() && (std::isdigit(static_cast<unsigned char>(text[from])) || text[from] == '.');
        } else {
            match = UpperText(text.substr(from, upper.size())) == upper &&
                    (from + upper.size() >= text.size() || !isNamePart(text[from + upper.size()]));
        }
        if (!match || at == 0) continue;
        found = true;
        if (text[at - 1] != ')') return true;
    }
    return !found;
}

std::string Walk::VariableName(int32_t index) const {
    const TModuleRecord* m = module_ ? module_ : CurrentModule;
    if (m && index >= 1 && static_cast<std::size_t>(index) < m->Variables.size() && m->Variables[index])
        return m->Variables[index]->Name;
    return "?";
}

std::string Walk::LocalName(int32_t index) const {
    const TRoutineRecord* r = routine_ >= 1 && routine_ <= RoutineCount ? RoutineTable[routine_] : nullptr;
    if (index >= 0) {
        if (r && static_cast<std::size_t>(index) < r->Locals.size() && r->Locals[index]) return r->Locals[index]->Name;
        if (r && index == 0) return r->Name;
        return "?";
    }
    if (MainModule && static_cast<std::size_t>(-index) < MainModule->Variables.size() && MainModule->Variables[-index])
        return MainModule->Variables[-index]->Name;
    return "?";
}

void Walk::PushName(const std::string& name, int32_t variable) {
    TEntry t;
    t.Boxes = {MakeNameBox(s_, name)};
    t.Variable = variable;
    stack_.push_back(std::move(t));
}

void Walk::PushConstant() {
    const Extended value = constant_ < e_.Constants.size() ? e_.Constants[constant_] : 0;
    ++constant_;
    TEntry t;
    t.IsNumber = true;
    t.Value = value;
    const std::string typed = IsPiValue(value) ? PiSpelling(pi_++) : std::string();
    if (IsPiValue(value) && typed.empty()) {
        t.Boxes = {MakePiBox(s_)};
    } else {
        TFormatBox box = MakeTextBox(s_, typed.empty() ? FormatNumberText(value) : typed, s_.BaseFontSize, 0);
        if (box.Text.find('E') != std::string::npos) MakePowerOfTen(s_, box);
        t.Boxes = {box};
    }
    stack_.push_back(std::move(t));
}

bool Walk::Operator(int32_t code) {
    if (code == tkNegate) {
        TEntry a;
        if (!Pop(a)) return false;
        Push(LayoutNegate(s_, std::move(a.Boxes)));
        return true;
    }
    if (stack_.size() < 2) return Fail(ErrSyntax);
    if (code == tkEquals && e_.IfTargets) return Condition();
    if (code == tkDivide) {
        // a/b/c is drawn as a over b·c.
        while (p_ < e_.Tokens.size()) {
            std::size_t q = p_;
            const int32_t t = e_.Tokens[q];
            const bool variable = t == (routine_ > 0 ? tkLocalVariable : tkVariable);
            if (!variable && t != tkConstant) break;
            q += variable ? 2 : 1;
            if (q >= e_.Tokens.size() || e_.Tokens[q] != tkDivide) break;
            // (a/b)/c compiles as a/b/c does; the text tells which the user wrote.
            if (variable && !WrittenAsChain(routine_ > 0 ? LocalName(e_.Tokens[p_ + 1])
                                                         : VariableName(e_.Tokens[p_ + 1])))
                break;
            if (!variable && !WrittenAsChain(std::string())) break;
            ++p_;
            if (variable) {
                const int32_t index = ReadWord();
                PushName(routine_ > 0 ? LocalName(index) : VariableName(index), index);
            } else {
                PushConstant();
            }
            TEntry c, b;
            Pop(c);
            Pop(b);
            Push(LayoutBinaryOp(s_, std::move(b.Boxes), std::move(c.Boxes), bgTimes));
            p_ = q + 1;
        }
    }
    TEntry r, l;
    Pop(r);
    Pop(l);
    switch (code) {
        case tkPlus: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgPlus)); break;
        case tkMinus:
            Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgMinus));
            // The compiler writes a negative table number as "0-n": still a number.
            if (l.IsNumber && r.IsNumber) {
                stack_.back().IsNumber = true;
                stack_.back().Value = l.Value - r.Value;
            }
            break;
        case tkEquals: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgEquals)); break;
        case tkTimes: Push(LayoutBinaryOp(s_, std::move(l.Boxes), std::move(r.Boxes), bgTimes)); break;
        case tkDivide: Push(LayoutFraction(s_, std::move(l.Boxes), std::move(r.Boxes))); break;
        case tkPower: Push(LayoutPower(s_, std::move(l.Boxes), std::move(r.Boxes))); break;
        default: break;
    }
    return true;
}

int32_t Walk::ConditionJump() const {
    const TEquationRecord* jump = e_.IfTargets ? e_.IfTargets->WhenTrue : nullptr;
    return jump && jump->Tokens.size() >= 2 && jump->Tokens[0] == tkLabel ? jump->Tokens[1] : 0;
}

bool Walk::Condition() {
    TEntry zero, condition;
    Pop(zero);
    Pop(condition);
    TBoxList boxes = ConditionReversed() && condition.Opposite ? std::move(*condition.Opposite)
                                                                 : std::move(condition.Boxes);
    const int32_t jump = ConditionJump();
    const bool until = jump >= RepeatLabel;
    // A one-line IF opens no block: its statement stands beside it.
    const bool block = jump > LastLabelNumber && !until;
    TBoxList head = SingleBox(s_, until ? "Until " : "If  ", s_.BaseFontSize, 0);
    ShiftH(boxes, ExtentOf(head).Right - ExtentOf(boxes).Left);
    AlignAxis(boxes, head, s_);
    AppendBoxes(head, boxes);
    if (until) {
        if (pass_.BlockDepth > 0) --pass_.BlockDepth;
    } else {
        if (block) ++pass_.BlockDepth;
        TBoxList then = SingleBox(s_, "  Then", s_.BaseFontSize, 0);
        ShiftH(then, ExtentOf(head).Right - ExtentOf(then).Left);
        AlignAxis(head, then, s_);
        AppendBoxes(head, then);
    }
    WrapGroup(head);
    head.front().IsBlockLine = block ? 1 : 0;
    Push(std::move(head));
    return true;
}

bool Walk::PlainCall(const std::string& name, int32_t arguments) {
    return PlainCall(MakeTextBox(s_, name, s_.BaseFontSize, platform::tsBold), arguments);
}

bool Walk::PlainCall(const TFormatBox& name, int32_t arguments) {
    if (static_cast<int32_t>(stack_.size()) < arguments) return Fail(ErrSyntax);
    std::vector<TBoxList> args(static_cast<std::size_t>(arguments));
    for (int32_t i = arguments - 1; i >= 0; --i) {
        TEntry t;
        Pop(t);
        args[static_cast<std::size_t>(i)] = std::move(t.Boxes);
    }
    if (arguments == 1) {
        Push(LayoutNamedArguments(s_, name, std::move(args[0]), 2 * s_.UnitX, true));
        return true;
    }
    Push(LayoutNamedArguments(s_, name, JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false));
    return true;
}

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

bool Walk::NamedFunction(const char* const* names, int32_t count, int32_t selector, const TBoxList& argument) {
    if (selector < 1 || selector > count) return Fail(ErrMissingOperator);
    Push(LayoutFunctionCall(s_, names[selector - 1], argument));
    return true;
}

std::vector<TBoxList> Walk::JoinRanges(std::vector<TEntry> args, const TCallRecord* list) {
    // The compiler's record of the call keeps one item per element: an argument's
    // first element, then -1 for each further element of a range written there.
    const bool known = list && list->Items.size() == args.size();
    std::vector<TBoxList> shown;
    for (std::size_t i = 0; i < args.size();) {
        std::size_t j = i + 1;
        if (known)
            while (j < args.size() && list->Items[j] == -1) ++j;
        if (j - i >= 2) {
            TBoxList run = std::move(args[i].Boxes);
            JoinWithBox(s_, run, "..", 0, bgNone, std::move(args[j - 1].Boxes));
            WrapGroup(run);
            shown.push_back(std::move(run));
        } else {
            shown.push_back(std::move(args[i].Boxes));
        }
        i = j;
    }
    return shown;
}

bool Walk::ListFunction() {
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    const int32_t count = NumberOf(countEntry);
    if (count < 0 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    // The list calls' records stand in the order the code evaluates the calls.
    const TCallRecord* list = list_;
    if (list_) list_ = list_->Next;
    std::vector<TBoxList> args = JoinRanges(PopEntries(count), list);
    int32_t selector = 0;
    PopSelector(selector);
    static const char* const names[] = {"Min", "Max", "Average", "Sum"};
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    Push(LayoutNamedArguments(s_, names[selector - 1], JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false));
    return true;
}

bool Walk::ArrayElement() {
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    // The count takes the name and the indices.
    const int32_t count = NumberOf(countEntry);
    if (count < 2 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    std::vector<TBoxList> indices = PopLists(count - 1);
    TEntry name;
    int32_t selector = 0;
    if (!Pop(name) || !PopSelector(selector)) return false;
    Push(LayoutArrayElement(s_, std::move(name.Boxes), std::move(indices)));
    return true;
}

std::string Walk::SubstanceName(const TEntry& top) {
    if (top.PoolString >= 0) return GetPooledString(top.PoolString);
    if (top.IsNumber && top.Value == 0 && property_ && property_->FluidIndex >= 0 &&
        static_cast<std::size_t>(property_->FluidIndex) < Substances.size())
        return Substances[static_cast<std::size_t>(property_->FluidIndex)].Name;
    std::string text;
    for (const TFormatBox& b : top.Boxes) text += b.Text;
    return text;
}

bool Walk::PropertyFunction(int32_t, const std::string& name) {
    TEntry substance;
    if (!Pop(substance)) return false;
    const TFluidObject* object = property_;
    const int32_t inputs = object ? object->NumInputs : 0;
    if (static_cast<int32_t>(stack_.size()) < inputs) return Fail(ErrSyntax);
    std::vector<TBoxList> args(static_cast<std::size_t>(inputs) + 1);
    for (int32_t i = inputs; i >= 1; --i) {
        TEntry t;
        Pop(t);
        static const char letters[] = "TPhusvxCVKBDwR";
        const int32_t kind = object ? static_cast<int32_t>(object->InputKinds[static_cast<std::size_t>(i - 1)]) : 0;
        const std::string letter = kind >= 1 && kind <= 14 ? std::string(1, letters[kind - 1]) : "?";
        TBoxList named = SingleBox(s_, letter + "=", s_.BaseFontSize, 0);
        ShiftH(t.Boxes, ExtentOf(named).Right - ExtentOf(t.Boxes).Left);
        AlignAxis(t.Boxes, named, s_);
        AppendBoxes(named, t.Boxes);
        WrapGroup(named);
        args[static_cast<std::size_t>(i)] = std::move(named);
    }
    const std::string substanceName = SubstanceName(substance);
    args[0] = SingleBox(s_, substanceName, s_.BaseFontSize, 0);
    const bool greek = name == "r" || name == "w" || name == "b";
    Push(LayoutNamedArguments(s_, name, JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false,
                              greek ? platform::tsSymbol : 1));
    if (property_) property_ = property_->Next;
    return true;
}

bool Walk::RoutineCall() {
    TEntry routineEntry;
    if (!Pop(routineEntry)) return false;
    const int32_t number = routineEntry.IsNumber ? static_cast<int32_t>(routineEntry.Value) : 0;
    const TRoutineRecord* r = number >= 1 && number <= RoutineCount ? RoutineTable[number] : nullptr;
    if (!r) return Fail(ErrMissingOperator);
    if (r->NumOutputs <= 0) return PlainCall(MakeNameBox(s_, r->Name, platform::tsBold), r->NumInputs);
    // A PROCEDURE call: one record per output; the last one draws the whole call.
    TEntry outputEntry;
    if (!Pop(outputEntry)) return false;
    const int32_t output = outputEntry.IsNumber ? static_cast<int32_t>(outputEntry.Value) : 0;
    if (static_cast<int32_t>(stack_.size()) < r->NumInputs) return Fail(ErrSyntax);
    std::vector<TBoxList> inputs = PopLists(r->NumInputs);
    if (output < 1) return Fail(ErrMissingOperator);
    if (!CollectOutput(output, r->NumOutputs)) return true;
    Push(CallWithOutputs(MakeNameBox(s_, r->Name, platform::tsBold), std::move(inputs), r->NumOutputs, " : "));
    return true;
}

bool Walk::CollectOutput(int32_t output, int32_t outputs) {
    std::string outputName = e_.Text.substr(0, e_.Text.find('='));
    outputName.erase(0, outputName.find_first_not_of('~'));
    while (!outputName.empty() && (outputName.back() == ':' || outputName.back() == ' ')) outputName.pop_back();
    if (pass_.OutputNames.size() < static_cast<std::size_t>(output)) pass_.OutputNames.resize(output);
    pass_.OutputNames[static_cast<std::size_t>(output) - 1] = outputName;
    stack_.clear();
    done_ = true;
    return output >= outputs;
}

TBoxList Walk::CallWithOutputs(const TFormatBox& name, std::vector<TBoxList> inputs, int32_t outputs,
                               const std::string& separator, std::vector<TBoxList> shownOutputs) {
    if (shownOutputs.empty()) {
        for (int32_t i = 0; i < outputs; ++i)
            shownOutputs.push_back({MakeNameBox(s_, static_cast<std::size_t>(i) < pass_.OutputNames.size()
                                                        ? pass_.OutputNames[static_cast<std::size_t>(i)]
                                                        : std::string("..."))});
        pass_.OutputNames.clear();
    }
    TBoxList in = JoinArguments(s_, std::move(inputs));
    TBoxList out = JoinArguments(s_, std::move(shownOutputs));
    TBoxList colon = SingleBox(s_, separator, s_.BaseFontSize, 0);
    ShiftH(colon, ExtentOf(in).Right - ExtentOf(colon).Left);
    ShiftH(out, ExtentOf(colon).Right - ExtentOf(out).Left);
    AlignAxis(in, colon, s_);
    AlignAxis(in, out, s_);
    AppendBoxes(in, colon);
    AppendBoxes(in, out);
    WrapGroup(in);
    TBoxList call = LayoutNamedArguments(s_, name, std::move(in), 3, false);
    TBoxList head = SingleBox(s_, "Call  ", s_.BaseFontSize, 0);
    ShiftH(call, ExtentOf(head).Right - ExtentOf(call).Left);
    AlignAxis(call, head, s_);
    AppendBoxes(head, call);
    WrapGroup(head);
    return head;
}

namespace {

const TModuleRecord* CalledModuleOf(const TEquationRecord& e) {
    const std::size_t index = static_cast<std::size_t>(std::abs(e.ModuleCall));
    return index >= 1 && index < ModuleList.size() && ModuleList[index] != MainModule ? ModuleList[index] : nullptr;
}

// The separator before a MODULE's outputs: " : " when its header has the colon.
std::string ModuleOutputSeparator(const TModuleRecord& m, const std::string& listSeparator) {
    return m.HeaderHasColon ? std::string(" : ") : listSeparator + " ";
}

}  // namespace

bool Walk::ModuleCall() {
    // The inputs, the output's number: one record per output, as a PROCEDURE's.
    const TModuleRecord* m = CalledModuleOf(e_);
    if (!m) return Fail(ErrMissingOperator);
    TEntry outputEntry;
    if (!Pop(outputEntry)) return false;
    const int32_t output = NumberOf(outputEntry);
    if (output < 1 || static_cast<int32_t>(stack_.size()) < m->NumInputs) return Fail(ErrSyntax);
    std::vector<TBoxList> inputs = PopLists(m->NumInputs);
    if (!CollectOutput(output, m->NumOutputs)) return true;
    Push(CallWithOutputs(MakeTextBox(s_, m->Name, s_.BaseFontSize, platform::tsBold), std::move(inputs),
                         m->NumOutputs, ModuleOutputSeparator(*m, s_.ListSeparator)));
    return true;
}

TBoxList Walk::ModuleInstanceCall() {
    // The links "instance parameter = argument", inputs first, end with this record;
    // the others are not shown.
    const TModuleRecord* m = CalledModuleOf(e_);
    const TModuleRecord* owner = module_ ? module_ : MainModule;
    if (!m || !owner) return {};
    const std::size_t count = static_cast<std::size_t>(m->NumInputs + m->NumOutputs);
    std::vector<const TEquationRecord*> links;
    for (const TEquationRecord* e = owner->FirstEquation; e; e = e->Next) {
        links.push_back(e);
        if (links.size() > count) links.erase(links.begin());
        if (e == &e_) break;
    }
    if (links.size() != count || links.back() != &e_) return {};
    std::vector<TBoxList> arguments;
    for (const TEquationRecord* link : links) {
        // The argument's code stands between the parameter and the equals sign.
        if (link->Tokens.size() < 3 || link->Tokens[0] != tkVariable || link->Tokens.back() != tkEquals) return {};
        Walk argument(s_, pass_, *link, routine_, module_);
        argument.p_ = 2;
        argument.property_ = link->PropertyObjects;
        argument.Tokens(link->Tokens.size() - 1);
        if (ErrorCode != 0 || argument.stack_.size() != 1) {
            if (ErrorCode == 0) SetError(ErrMissingOperator);
            return {};
        }
        arguments.push_back(std::move(argument.stack_.back().Boxes));
    }
    std::vector<TBoxList> outputs(std::make_move_iterator(arguments.begin() + m->NumInputs),
                                  std::make_move_iterator(arguments.end()));
    arguments.resize(static_cast<std::size_t>(m->NumInputs));
    return CallWithOutputs(MakeTextBox(s_, m->Name, s_.BaseFontSize, platform::tsBold), std::move(arguments),
                           m->NumOutputs, ModuleOutputSeparator(*m, s_.ListSeparator), std::move(outputs));
}

TBoxList Walk::TextArgument(TEntry& t) const {
    if (t.IsNumber) return SingleBox(s_, QuotedText(GetPooledString(static_cast<int32_t>(t.Value))), s_.BaseFontSize, 0);
    return std::move(t.Boxes);
}

bool Walk::ExternalFunction() {
    // The routine's number, its text, the inputs and their count (the text counted).
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    const int32_t count = NumberOf(countEntry);
    if (count < 1 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    std::vector<TEntry> args = PopEntries(count);
    TEntry numberEntry;
    Pop(numberEntry);
    const TExternalFunction* f = FindExternalFunctionNumber(NumberOf(numberEntry));
    std::vector<TBoxList> shown;
    // The number 0 stands for a call without a text.
    if (!(args[0].IsNumber && args[0].Value <= 0)) shown.push_back(TextArgument(args[0]));
    for (std::size_t i = 1; i < args.size(); ++i) shown.push_back(std::move(args[i].Boxes));
    Push(LayoutNamedArguments(s_, f ? f->UpperName : std::string("????"), JoinArguments(s_, std::move(shown)), 2,
                              false));
    return true;
}

bool Walk::SuppliedText(const std::string& name) const {
    for (const TCallRecord* r = e_.CallRecords; r; r = r->Next)
        if (r->Kind == -1 && r->Name == name.substr(0, 30)) return !r->Items.empty() && r->Items.front() == -2;
    return false;
}

bool Walk::ExternalProcedure() {
    // The text, the inputs, their count (the text counted), the count of outputs, the
    // routine's number and this record's output.
    if (stack_.size() < 5) return Fail(ErrSyntax);
    TEntry outputEntry, numberEntry, outputsEntry, countEntry;
    Pop(outputEntry);
    Pop(numberEntry);
    Pop(outputsEntry);
    Pop(countEntry);
    const int32_t output = NumberOf(outputEntry);
    const int32_t outputs = NumberOf(outputsEntry);
    const int32_t count = NumberOf(countEntry);
    if (output < 1 || outputs < output || count < 1 || static_cast<std::size_t>(count) > stack_.size())
        return Fail(ErrSyntax);
    std::vector<TEntry> args = PopEntries(count);
    const TExternalProcedure* p = FindExternalProcedureNumber(NumberOf(numberEntry));
    if (!CollectOutput(output, outputs)) return true;
    std::vector<TBoxList> inputs;
    // The blank text the compiler supplies when the CALL names none is not the user's:
    // the call's record marks it with -2.
    if (!SuppliedText(p ? p->UpperName : std::string())) inputs.push_back(TextArgument(args[0]));
    for (std::size_t i = 1; i < args.size(); ++i) inputs.push_back(std::move(args[i].Boxes));
    Push(CallWithOutputs(MakeTextBox(s_, p ? p->UpperName : std::string("????"), s_.BaseFontSize, platform::tsBold),
                         std::move(inputs), outputs, " : "));
    return true;
}

bool Walk::Integral() {
    // Entries from the top: step, upper limit, lower limit, the reference's code,
    // the integration variable's index, the integrand, the form's marker.
    if (stack_.size() < 7) return Fail(ErrSyntax);
    TEntry step, upper, lower, id, variable, integrand;
    Pop(step);
    Pop(upper);
    Pop(lower);
    Pop(id);
    if (!id.IsNumber || id.Value < FirstIntegralCallId || id.Value > FirstIntegralCallId + 8) {
        stack_.clear();
        return Fail(ErrIntegralsImproperlyNested);
    }
    Pop(variable);
    Pop(integrand);
    std::string name = variable.IsNumber ? VariableName(static_cast<int32_t>(variable.Value)) : "?";
    bool greek = false;
    MakeGreekDisplayName(name, 30, greek);
    // The compiler's marker of the reference's form stands below the integrand.
    if (stack_.empty() || !stack_.back().IsNumber) return Fail(ErrSyntax);
    stack_.pop_back();
    Push(LayoutIntegral(s_, std::move(integrand.Boxes), name, greek, &lower.Boxes, &upper.Boxes));
    return true;
}

bool Walk::SumProduct(bool product) {
    const TExpansionRecord* x = expansion_ ? expansion_ : e_.Expansions;
    expansion_ = x ? x->Next : nullptr;
    // Skip the expanded code up to the two end markers, counting the constants passed.
    int32_t ends = 0;
    while (p_ < e_.Tokens.size() && ends < 2) {
        const int32_t t = e_.Tokens[p_++];
        if (t == tkExpansionEnd) {
            ++ends;
            continue;
        }
        ends = 0;
        // The expanded list calls have records of their own, skipped with them.
        if (t == OpcodeList && list_) list_ = list_->Next;
        if (t == tkConstant) ++constant_;
        if (t == tkStringConstant) ++string_;
        if (OperandHasWord(t)) ++p_;
    }
    if (!x) return Fail(ErrMissingOperator);
    // The summand from its text, in pieces; a piece after "^" is raised.
    TBoxList summand;
    int32_t x0 = 0;
    std::string piece;
    bool raiseNext = false;
    const auto flush = [&](bool raised) {
        if (piece.empty()) return;
        std::string text = piece;
        piece.clear();
        TFormatBox b;
        if (raised) {
            b = MakeTextBox(s_, text, s_.BaseFontSize - 3, 0);
            b.Rect.Top -= s_.LineHeight / 4;
            b.Rect.Bottom -= s_.LineHeight / 4;
            b.Group = bgRaisedStart;
        } else {
            b = MakeNameBox(s_, text);
        }
        b.Rect.Left += x0;
        b.Rect.Right += x0;
        x0 = b.Rect.Right + s_.UnitX;
        summand.push_back(b);
        if (raised) {
            TFormatBox end = MakeGroupBox(b.Rect);
            end.Size = 0;
            end.Group = bgRaisedEnd;
            summand.push_back(end);
        }
    };
    for (char c : x->Expression) {
        if (c == ' ') continue;
        if (c == '^') {
            flush(false);
            raiseNext = true;
            continue;
        }
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == '(' || c == ')') {
            flush(raiseNext);
            raiseNext = false;
            piece = c == '*' ? std::string(1, MiddleDot) : c == '-' ? std::string(1, EnDash) : std::string(1, c);
            TFormatBox b = MakeTextBox(s_, piece, s_.BaseFontSize, 0);
            piece.clear();
            b.Rect.Left += x0;
            b.Rect.Right += x0;
            x0 = b.Rect.Right + s_.UnitX;
            summand.push_back(b);
            continue;
        }
        piece += c == '[' ? '_' : c == ']' ? SubscriptEnd : c;
    }
    flush(raiseNext);
    if (summand.empty()) summand = SingleBox(s_, "?", s_.BaseFontSize, 0);
    WrapGroup(summand);
    Push(LayoutSumProduct(s_, product, x->IndexName + "=" + x->LowerText, x->UpperText, std::move(summand)));
    return true;
}

bool Walk::SelectorFunction(int32_t code) {
    static const char* const bessel[] = {"I_0", "I_1", "J_0", "J_1", "K_0", "K_1", "Y_0", "Y_1"};
    static const char* const complexNames[] = {"real",  "imag",     "magnitude", "angle",
                                               "angleDeg", "angleRad", "conj",      "cis"};
    static const char* const oneArgument[] = {"Round", "Trunc", "arccosh", "arcsinh", "arctanh", "StringVal", "String$",
                                              "Erf",   "Erfc",  "Step",    "lowercase$", "UPPERCASE$",
                                              // Drawn by name although the table of names has none for it.
                                              "NTableRows"};
    TEntry a;
    int32_t selector = 0;
    if (!Pop(a) || !PopSelector(selector)) return false;
    if (code == OpcodeBessel) return NamedFunction(bessel, 8, selector, a.Boxes);
    if (code == OpcodeComplexPart) return NamedFunction(complexNames, 8, selector, a.Boxes);
    return NamedFunction(oneArgument, 13, selector, a.Boxes);
}

TBoxList Walk::ComparisonBoxes(TBoxList a, int32_t selector, bool opposite, TBoxList b) {
    // By the compiler's comparison codes 1 to 10 (9 and 10 compare strings), as
    // written and reversed.
    static const char* const comparisons[] = {" < ",  " > ",  " <= ",  " >= ", " = ",
                                              " <> ", " and ", " or ", " = ",  " <> "};
    static const char* const reversed[] = {" >= ", " <= ", " > ",   " < ", " <> ",
                                           " = ",  " or ", " and ", " <> ", " = "};
    TBoxList op = SingleBox(s_, (opposite ? reversed : comparisons)[selector - 1], s_.BaseFontSize, 0);
    ShiftH(op, ExtentOf(a).Right - ExtentOf(op).Left);
    AlignAxis(a, op, s_);
    ShiftH(b, ExtentOf(op).Right - ExtentOf(b).Left);
    AlignAxis(a, b, s_);
    AppendBoxes(a, op);
    AppendBoxes(a, b);
    WrapGroup(a);
    Parenthesize(s_, a);
    return a;
}

bool Walk::Comparison() {
    if (stack_.size() < 3) return Fail(ErrBooleanOperator);
    TEntry a, b;
    int32_t selector = 0;
    Pop(b);
    Pop(a);
    PopSelector(selector);
    if (selector < 1 || selector > 10) return Fail(ErrBooleanOperator);
    std::optional<std::pair<TBoxList, TBoxList>> operands;
    if (selector == cmpSameText) operands.emplace(a.Boxes, b.Boxes);
    // The opposite, built as the compiler negates: AND and OR swap and take their
    // operands' opposites, a relation takes the opposite code alone, and AND(x, 1) = 0
    // stands for the bare operand x.
    TBoxList opposite;
    if (selector == cmpAnd || selector == cmpOr)
        opposite = ComparisonBoxes(a.Opposite ? *a.Opposite : a.Boxes, selector, true,
                                   b.Opposite ? *b.Opposite : b.Boxes);
    else if (selector == cmpEqual && a.TruthOf && b.IsNumber && b.Value == 0)
        opposite = *a.TruthOf;
    else
        opposite = ComparisonBoxes(a.Boxes, selector, true, b.Boxes);
    std::optional<TBoxList> truthOf;
    if (selector == cmpAnd && b.IsNumber && b.Value == 1) truthOf = a.Boxes;
    Push(ComparisonBoxes(std::move(a.Boxes), selector, false, std::move(b.Boxes)));
    stack_.back().SameTextOperands = std::move(operands);
    stack_.back().Opposite = std::move(opposite);
    stack_.back().TruthOf = std::move(truthOf);
    return true;
}

bool Walk::IfCall() {
    if (stack_.size() < 5) return Fail(ErrSyntax);
    // IF of two strings is compiled as IF(A = B as texts, 1, X, Y, Z): drawn as typed.
    TEntry& a = stack_[stack_.size() - 5];
    if (a.SameTextOperands) {
        stack_[stack_.size() - 4].Boxes = std::move(a.SameTextOperands->second);
        a.Boxes = std::move(a.SameTextOperands->first);
        a.SameTextOperands.reset();
    }
    return PlainCall("If", 5);
}

bool Walk::ErrorCall() {
    TEntry message;
    if (!Pop(message)) return false;
    std::string text = message.PoolString >= 0 ? GetPooledString(message.PoolString) : std::string();
    if (text.size() > 30) text = text.substr(0, 26) + "..";
    Push(LayoutFunctionCall(s_, "ERROR", SingleBox(s_, QuotedText(text), s_.BaseFontSize, 0)));
    return true;
}

bool Walk::Convert() {
    if (stack_.size() < 3) return Fail(ErrSyntax);
    TEntry a, b, c;
    Pop(b);
    Pop(a);
    Pop(c);  // the factor the compiler worked out
    const bool fixedA = a.IsNumber && a.Value >= FixedTextOffset;
    const bool fixedB = b.IsNumber && b.Value >= FixedTextOffset;
    const auto unitText = [](const TEntry& t) {
        return GetPooledString(static_cast<int32_t>(t.Value) - FixedTextOffset);
    };
    if (fixedA && fixedB) {
        TBoxList f = LayoutFraction(s_, SingleBox(s_, RaisedUnits(unitText(a)), s_.BaseFontSize, 2),
                                    SingleBox(s_, RaisedUnits(unitText(b)), s_.BaseFontSize, 2));
        Parenthesize(s_, f);
        Push(std::move(f));
        return true;
    }
    if (fixedA) a.Boxes = SingleBox(s_, QuotedText(unitText(a)), s_.BaseFontSize, 0);
    if (fixedB) b.Boxes = SingleBox(s_, QuotedText(unitText(b)), s_.BaseFontSize, 0);
    Push(LayoutCall2(s_, "Convert", std::move(a.Boxes), std::move(b.Boxes), true));
    return true;
}

bool Walk::TransportOrConstant(int32_t code) {
    static const char* const transport[] = {"Cp", "Visc", "k", "Pr", "Cp/Cv", "SurfaceTension", "b"};
    static const char* const constants[] = {"MolarMass", "T_Crit", "P_Crit", "v_Crit"};
    // The selector stands below the inputs (or the substance).
    const int32_t inputs = code == OpcodeTransport && property_ ? property_->NumInputs : 0;
    const std::size_t at = stack_.size() >= static_cast<std::size_t>(inputs) + 2
                               ? stack_.size() - static_cast<std::size_t>(inputs) - 2
                               : 0;
    if (stack_.size() < static_cast<std::size_t>(inputs) + 2) return Fail(ErrSyntax);
    const int32_t selector = stack_[at].IsNumber ? static_cast<int32_t>(stack_[at].Value) : -1;
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(at));
    if (code == OpcodeTransport) {
        if (selector < 1 || selector > 7) return Fail(ErrMissingOperator);
        return PropertyFunction(code, transport[selector - 1]);
    }
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    TEntry a;
    Pop(a);
    Push(LayoutNamedArguments(s_, constants[selector - 1], SingleBox(s_, SubstanceName(a), s_.BaseFontSize, 0),
                              2 * s_.UnitX, true));
    if (property_) property_ = property_->Next;
    return true;
}

bool Walk::UnitSystem() {
    static const char* const unitKeywords[] = {"SI", "EN", "MA", "MO", "DE", "RA", "KP",
                                               "BA", "PS", "AT", "C",  "K",  "F",  "R"};
    int32_t selector = 0;
    if (!PopSelector(selector)) return false;
    if (selector < 1 || selector > 14) return Fail(ErrMissingOperator);
    Push(SingleBox(s_, std::string("UnitSystem('") + unitKeywords[selector - 1] + "')", s_.BaseFontSize, 1));
    return true;
}

bool Walk::TwoArgumentFunction() {
    static const char* const twoArguments[] = {"CONCAT$", "STRINGPOS", "INTEGRALVALUE", "Random"};
    TEntry a, b;
    int32_t selector = 0;
    if (!Pop(b) || !Pop(a) || !PopSelector(selector)) return false;
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    if (selector == SubIntegralValue && a.IsNumber) a.Boxes = {MakeNameBox(s_, VariableName(static_cast<int32_t>(a.Value)))};
    Push(LayoutCall2(s_, twoArguments[selector - 1], std::move(a.Boxes), std::move(b.Boxes), true));
    return true;
}

bool Walk::ThreeArgumentFunction() {
    TEntry a, b, d;
    int32_t selector = 0;
    if (!Pop(d) || !Pop(b) || !Pop(a) || !PopSelector(selector)) return false;
    if (selector < 1 || selector > 2) return Fail(ErrMissingOperator);
    if (selector == SubConvertTemp) {
        for (TEntry* t : {&a, &b})
            if (t->IsNumber) {
                int32_t n = static_cast<int32_t>(t->Value);
                if (n > FixedTextOffset) n -= FixedTextOffset;
                t->Boxes = SingleBox(s_, UpperText(GetPooledString(n)), s_.BaseFontSize, 0);
            }
    }
    Push(LayoutCall3(s_, selector == SubCopy ? "COPY$" : "ConvertTemp", std::move(a.Boxes), std::move(b.Boxes),
                     std::move(d.Boxes)));
    return true;
}

bool Walk::FunctionOfRange(int32_t code) {
    static const char* const elementary[] = {"exp", "log", "ln", "sin", "cos", "tan"};
    static const char* const inverse[] = {"arcsin", "arccos", "arctan", "sinh", "cosh", "tanh"};
    static const char* const propertyLetters[] = {"T", "P", "h", "u", "s", "v", "x"};
    static const char* const psychro[] = {"WB", "DP", "w", "RH", "r"};
    if (code >= OpcodeTemperature && code <= OpcodeQuality)
        return PropertyFunction(code, propertyLetters[code - OpcodeTemperature]);
    if (code >= OpcodeWetBulb && code <= OpcodeDensity) return PropertyFunction(code, psychro[code - OpcodeWetBulb]);
    TEntry a;
    if (code >= OpcodeExp && code <= OpcodeTan) {
        if (!Pop(a)) return false;
        Push(LayoutFunctionCall(s_, elementary[code - OpcodeExp], std::move(a.Boxes)));
        return true;
    }
    if (code >= OpcodeArcSin && code <= OpcodeTanh) {
        if (!Pop(a)) return false;
        Push(LayoutFunctionCall(s_, inverse[code - OpcodeArcSin], std::move(a.Boxes)));
        return true;
    }
    if (code == OpcodeLookup || code == OpcodeLookupCol || code == OpcodeLookupRow || code == OpcodeInterpolate)
        return TableFunction(code);
    return true;  // codes the view does not show
}

bool Walk::Function(int32_t code) {
    TEntry a, b;
    switch (code) {
        case tkSumBegin: return SumProduct(false);
        case tkProductBegin: return SumProduct(true);
        case OpcodeBessel:
        case OpcodeComplexPart:
        case OpcodeOneArgument: return SelectorFunction(code);
        case OpcodeComparison: return Comparison();
        case OpcodeError: return ErrorCall();
        case OpcodeConvert: return Convert();
        case OpcodePolarToRect:
            if (!Pop(b) || !Pop(a)) return false;
            Push(LayoutPolarToRect(s_, std::move(a.Boxes), std::move(b.Boxes)));
            return true;
        case OpcodeIf: return IfCall();
        case tkUserFunction: return RoutineCall();
        case OpcodeTransport:
        case OpcodeSubstanceOnly: return TransportOrConstant(code);
        case OpcodeSqrt:
            if (!Pop(a)) return false;
            Push(LayoutSqrt(s_, std::move(a.Boxes)));
            return true;
        case OpcodeAbs:
            if (!Pop(a)) return false;
            Push(LayoutAbs(s_, std::move(a.Boxes)));
            return true;
        case OpcodeList: return ListFunction();
        case OpcodeArrayElement: return ArrayElement();
        case OpcodeUnitSystem: return UnitSystem();
        case OpcodeTwoArguments: return TwoArgumentFunction();
        case OpcodeThreeArguments: return ThreeArgumentFunction();
        case OpcodeIntegral: return Integral();
        case tkModuleCall: return ModuleCall();
        case tkExternalProcedureOutput: return ExternalProcedure();
        case tkExternalFunction: return ExternalFunction();
        case OpcodeTableValue:
            if (!Pop(b) || !Pop(a)) return false;
            Push(LayoutCall2(s_, "TableValue", std::move(a.Boxes), std::move(b.Boxes), true));
            return true;
        default: return FunctionOfRange(code);
    }
}

void Walk::Tokens(std::size_t end) {
    while (p_ < end && ErrorCode == 0 && !done_) {
        const int32_t t = e_.Tokens[p_++];
        switch (t) {
            case tkConstant: PushConstant(); break;
            case tkVariable: {
                const int32_t index = ReadWord();
                PushName(VariableName(index), index);
                break;
            }
            case tkLocalVariable: {
                const int32_t index = ReadWord();
                PushName(LocalName(index), index);
                break;
            }
            case tkImaginaryPart: ReadWord(); break;
            case tkStringConstant: {
                const int32_t pool = string_ < e_.StringConstants.size() ? e_.StringConstants[string_] : -1;
                ++string_;
                TEntry entry;
                entry.PoolString = pool;
                entry.Boxes = SingleBox(s_, QuotedText(pool >= 0 ? GetPooledString(pool) : ""), s_.BaseFontSize, 0);
                stack_.push_back(std::move(entry));
                break;
            }
            case tkTableRun: Push(SingleBox(s_, "TableRun#", s_.BaseFontSize, 0)); break;
            case tkImaginaryUnit: Push(SingleBox(s_, "i", s_.BaseFontSize, 0)); break;
            case tkNamedConstant: {
                const int32_t index = ReadWord();
                if (index < 0 || static_cast<std::size_t>(index) >= NamedConstants.size()) {
                    Fail(ErrMissingOperator);
                    break;
                }
                const TNamedConstant& nc = NamedConstants[static_cast<std::size_t>(index)];
                const int32_t system = IsEnglishUnits() ? 1 : 0;
                Push(LayoutCall2(s_, "", SingleBox(s_, nc.ValueText[system], s_.BaseFontSize, 0),
                                 SingleBox(s_, RaisedUnits(nc.Units[system]), s_.BaseFontSize, platform::tsItalic),
                                 false));
                break;
            }
            case tkDegrees:
            case tkRadians:
                if (!stack_.empty() && !stack_.back().Boxes.empty()) {
                    TFormatBox& box = stack_.back().Boxes.back();
                    const std::string extra = t == tkDegrees ? std::string(1, static_cast<char>(176)) : "rad";
                    box.Text += extra;
                    SelectBoxFont(s_, box.Size, box.Style);
                    box.Width += s_.Surface->TextWidth(extra);
                    box.Rect.Right += s_.Surface->TextWidth(extra);
                }
                break;
            case tkLabel: {
                const int32_t number = ReadWord();
                if (number > LastLabelNumber) {
                    if (number <= RepeatLabel) pass_.PendingElse = number;
                    stack_.clear();
                    return;
                }
                TBoxList go = SingleBox(s_, "GoTo", s_.BaseFontSize, 0);
                TBoxList n = SingleBox(s_, std::to_string(number), s_.BaseFontSize, platform::tsUnderline);
                ShiftH(n, ExtentOf(go).Right + 6 * s_.UnitX);
                AppendBoxes(go, n);
                WrapGroup(go);
                Push(std::move(go));
                break;
            }
            case tkCallOutputs:
            case tkCallOutputsEnd:
            case tkArgSeparator: break;
            default:
                if (t >= tkPlus && t <= tkPower && t != tkArgSeparator) {
                    Operator(t);
                } else if (t > tkColon) {
                    Function(t);
                }
                break;
        }
    }
}

TBoxList Walk::Run() {
    const int32_t label = e_.Label;
    if (label == HiddenStatement) return {};
    if (label > 0) {
        if (label >= RepeatLabel) {
            TBoxList box = SingleBox(s_, "Repeat", s_.BaseFontSize, 0);
            box[0].Indent = pass_.BlockDepth * s_.IndentStep;
            box[0].IsBlockLine = 1;
            ++pass_.BlockDepth;
            return box;
        }
        if (label > LastLabelNumber) {
            const bool closesPending = label == pass_.PendingElse;
            if (closesPending) pass_.PendingElse = 0;
            if ((label % 2 == 0 || closesPending) && pass_.BlockDepth > 0) {
                --pass_.BlockDepth;
                TBoxList box = SingleBox(s_, "EndIf", s_.BaseFontSize, 0);
                box[0].Indent = pass_.BlockDepth * s_.IndentStep;
                box[0].IsBlockLine = 1;
                return box;
            }
            if (pass_.PendingElse > 0) {
                TBoxList box = SingleBox(s_, "Else", s_.BaseFontSize, 0);
                box[0].Indent = std::max(pass_.BlockDepth * s_.IndentStep - s_.IndentStep / 2, 0);
                box[0].IsBlockLine = 1;
                return box;
            }
            if (pass_.BlockDepth > 0) --pass_.BlockDepth;
        } else {
            Push(SingleBox(s_, std::to_string(label) + ":", s_.BaseFontSize, platform::tsUnderline));
        }
    }
    s_.InRoutine = routine_ > 0;
    property_ = e_.PropertyObjects;
    if (!e_.Tokens.empty() && e_.Tokens[0] == tkCallOutputs) ++p_;
    if (e_.ModuleCall < 0) {
        // The CALL of a MODULE from the main program: its last link shows it.
        TBoxList call = ModuleInstanceCall();
        if (ErrorCode != 0 || call.empty()) return {};
        Push(std::move(call));
    } else {
        Tokens(e_.Tokens.size());
    }
    if (ErrorCode != 0) return {};
    if (stack_.empty()) return {};
    if (stack_.size() == 2 && label > 0 && label <= LastLabelNumber) {
        // A labelled statement: the label stands in front of the statement.
        TBoxList head = std::move(stack_[0].Boxes);
        TBoxList rest = std::move(stack_[1].Boxes);
        ShiftH(rest, ExtentOf(head).Right + 6 * s_.UnitX - ExtentOf(rest).Left);
        AlignAxis(rest, head, s_);
        AppendBoxes(head, rest);
        WrapGroup(head);
        stack_.clear();
        Push(std::move(head));
    }
    if (stack_.size() > 1) {
        stack_.clear();
        SetError(ErrMissingOperator);
        return {};
    }
    TBoxList result = std::move(stack_.back().Boxes);
    if (routine_ > 0 && !result.empty()) {
        const bool blockLine = std::any_of(result.begin(), result.end(),
                                           [](const TFormatBox& b) { return b.IsBlockLine != 0; });
        result.front().Indent = std::max(blockLine ? pass_.BlockDepth - 1 : pass_.BlockDepth, 0) * s_.IndentStep;
    }
    return result;
}

}  // namespace

TFormatBox MakeNameBox(TLayoutState& s, const std::string& source, int32_t latinStyle) {
    std::string name = source;
    if (s.ShowSubscripts && !name.empty() && name.back() == ']') {
        const std::size_t open = name.find('[');
        if (open != std::string::npos) {
            name[open] = '_';
            name.pop_back();
        }
    }
    bool greek = false, subGreek = false;
    const std::size_t bar = name.find('_');
    std::string display = name;
    MakeGreekDisplayName(display, 30, greek);
    if (bar != std::string::npos && display.find("_@") == std::string::npos) {
        std::string sub = name.substr(bar + 1);
        const std::size_t second = sub.find('_');
        std::string subHead = sub.substr(0, second);
        std::string subTail = second == std::string::npos ? std::string() : sub.substr(second);
        MakeGreekDisplayName(subHead, 30, subGreek);
        if (subGreek) {
            const std::size_t at = display.find('_');
            if (at != std::string::npos) display = display.substr(0, at + 1) + subHead + subTail;
        }
    }
    TFormatBox box = MakeTextBox(s, display, s.BaseFontSize, greek ? platform::tsSymbol : latinStyle);
    box.SubGreek = subGreek ? 1 : 0;
    return box;
}

std::string FormatNumberText(Extended value) {
    std::string text;
    if (std::fabs(value) > 1000000) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.5LE", value);
        text = buffer;
        std::size_t at;
        while ((at = text.find("0E")) != std::string::npos) text.erase(at, 1);
    } else {
        TNumberFormat format;
        format.Kind = FormatAutomatic;
        bool found = false;
        for (int32_t digits = 2; digits <= 9 && !found; ++digits) {
            FormatDigits = digits;
            format.Digits = static_cast<int16_t>(digits);
            text = FormatNumber(value, format);
            bool ok = false;
            found = ParseValueText(text, ok) == value && ok;
        }
        if (!found) {
            FormatDigits = 4;
            format.Digits = 4;
            text = FormatNumber(value, format);
        }
        FormatDigits = 4;
    }
    std::size_t at;
    while ((at = text.find("E-0")) != std::string::npos) text.erase(at + 2, 1);
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "E+0") == 0) text.erase(text.size() - 3);
    while ((at = text.find("E+0")) != std::string::npos) text.erase(at + 2, 1);
    while ((at = text.find(".E")) != std::string::npos) text.erase(at, 1);
    while ((at = text.find("E+")) != std::string::npos) text.erase(at + 1, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "E0") == 0) text.erase(text.size() - 2);
    return text;
}

TBoxList FormatEquation(TLayoutState& s, TFormatPassState& pass, const TEquationRecord& equation, int32_t routine,
                        const TModuleRecord* module) {
    Walk walk(s, pass, equation, routine, module);
    return walk.Run();
}

}  // namespace qel
