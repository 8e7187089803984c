// The walk that turns one compiled equation into its box list (FormatEquation):
// the stack of operands and the code it reads. Each construct the walk lays out has
// a file of its own beside this one (WalkOperators.cpp, WalkTableCalls.cpp, ...).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelRecords.h"
#include "windows/formatted/BoxLayout.h"
#include "windows/formatted/EquationFormatter.h"

namespace qel::formatwalk {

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

inline std::string UpperText(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

inline std::string QuotedText(const std::string& text) { return "'" + text + "'"; }

// The compiler keeps both the name pi and a typed 3.14159265359 as the same number;
// the text tells them apart. For each operand of that value in the text, in order:
// empty for the name pi, else the number as typed.
std::vector<std::string> PiSpellings(const std::string& text);

// The units of a named constant or a CONVERT: italic with raised "^" exponents.
std::string RaisedUnits(const std::string& units);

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
    // Whether the tokens at q are the imaginary twin of the variable index: in complex
    // mode a name written without a part stands for both, its real part (name_r)
    // followed by its imaginary part (name_i). A part written (z_r) is its statement's
    // target, alone, or else compiled as real(z).
    bool TwinAt(std::size_t q, int32_t index) const;
    // The tokens a variable operand at q takes: its token, its index and its twin.
    std::size_t OperandLength(std::size_t q) const;
    // A variable named as written: without the part the compiler added when a twin
    // follows it.
    std::string ShownName(int32_t index, bool twin) const;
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

}  // namespace qel::formatwalk
