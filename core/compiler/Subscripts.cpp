/*
 * Turns array subscripts and the integer limits of expanding calls into plain integers while a
 * statement is compiled. CheckSubscript walks from "[" to "]", passes each term to
 * EvaluateSubscript and writes the result over the term; ListRangeElements evaluates both ends of
 * a ".." the same way and builds one name per element. Limits take a second path through
 * BoundReader, which works in whole numbers and accepts parentheses. Both paths read shared
 * compile state (CurrentCompile, CurrentRoutine, CurrentModule) and record the module variables
 * whose values they use. ErrSubscriptNotSet differs from the other codes: the value exists only at
 * run time.
 */
#include "core/compiler/Subscripts.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include "core/base/NumericHelpers.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/StringVariables.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

// What a subscript that only run time can evaluate stands for meanwhile.
constexpr int32_t kRuntimeValue = 9999;
// A subscript or bound must be an int32; anything larger is no integer of the program.
constexpr Extended kLargestInteger = 2147483647.0L;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Both the ordinary minus and the character that normalisation writes for a unary one count as a
// sign.
bool IsSign(char c) { return c == '-' || c == UnaryMinusChar; }
bool IsArithmetic(char c) { return c == '+' || c == '*' || c == '/' || IsSign(c); }
// Where a name stands in the Equations window, for writing it back in its case;
// the window search starts a little before it, so an estimate serves.
int32_t WindowPosition(int32_t start) {
    // With start 5 and TextPosShift 1 the offset is 2; with start 2 and shift 3 it would be -3, so
    // it is held at 0, the start of the equation.
    const int32_t offset = start - 2 - CurrentCompile().TextPosShift;
    return CurrentCompile().EquationTextStart + (offset > 0 ? offset : 0);
}

// True when the routine being compiled has a parameter or local of that name (its
// own name included). The lookup of a name without subscript sets no error; the
// error state is kept as it was in any case.
bool IsRoutineName(const std::string& name, Extended& value) {
    // The code lands in a local and is dropped, since the caller only needs to know whether the
    // name belongs to the routine.
    int32_t raised = 0;
    if (FindRoutineParameterQuietly(name, value, raised) > 0) return true;
    const TRoutineRecord* r =
        CurrentRoutine >= 1 && CurrentRoutine <= RoutineTableSize ? RoutineTable[CurrentRoutine] : nullptr;
    return r && r->Params && r->Params->UpperName == NameToUpper(name);
}

// The value of a name in a subscript.
Extended SubscriptNameValue(const std::string& name, int32_t textPos, int32_t& error) {
    // back() needs a name of at least one character; EvaluateSubscript ensures it by starting a
    // name only on a character that is not an operator.
    if (name.back() == '$') {
        error = ErrStringOperation;
        return 0;
    }
    // Inside a routine the module's variables are not consulted: a name is either the routine's
    // own, left for run time, or undefined. The 0 returned is only a filler beside the error.
    if (CurrentRoutine > 0) {
        Extended value = 0;
        // A parameter or local: its value is known only when the routine runs.
        error = IsRoutineName(name, value) ? ErrSubscriptNotSet : ErrNotDefined;
        if (error == ErrNotDefined) SetMessageParam(1, name);
        return 0;
    }
    const int32_t index = FindVariable(name);
    TVariableRecord* v = VariableAt(CurrentModule, index);
    if (!v) {
        SetMessageParam(1, name);
        error = ErrNotDefined;
        return 0;
    }
    // A variable with a solve position has no fixed value while compiling, so it cannot choose an
    // array element.
    if (v->SolvePos >= 0) {
        error = ErrBadSubscript;
        return 0;
    }
    AdjustNameCase(name, v->Name, textPos, NameKindVariable);
    // The value is about to become digits in the text, so the dependence on this variable has to
    // be recorded here or it would leave no trace.
    CurrentCompile().ValuesReadWhileReading.emplace(CurrentModule, index);
    return RoundToWhole(v->Value);
}

// The elements of the range whose ".." is at dots (0-based) appended to out.
void ExpandRange(const std::string& name, std::size_t dots, std::vector<std::string>& out, int32_t& error) {
    // For X[2,1..3] with "," as separator, dots is 5; start walks back to 4, just after the comma,
    // and stop forward to 8, the "]". Only this one subscript is expanded here.
    std::size_t start = dots;
    while (start > 0 && name[start - 1] != '[' && name[start - 1] != ListSeparator) --start;
    std::size_t stop = dots + 2;
    while (stop < name.size() && name[stop] != ']' && name[stop] != ListSeparator) ++stop;
    if (start == 0 || stop >= name.size()) {
        error = ErrBadSubscript;
        return;
    }
    // An empty end, as in X[..3], makes first greater than last, which EvaluateSubscript refuses.
    // A routine's parameter as an end also stops the expansion, through ErrSubscriptNotSet.
    const int32_t low = EvaluateSubscript(name, static_cast<int32_t>(start) + 1, static_cast<int32_t>(dots), error);
    if (error) return;
    const int32_t high =
        EvaluateSubscript(name, static_cast<int32_t>(dots) + 3, static_cast<int32_t>(stop), error);
    if (error || high < low) return;
    // No module holds more variables than this, nor can a list hold more elements;
    // the test comes first so a huge range is refused before anything is built.
    const int64_t limit = MaxVariablesPerModule;
    // Counted in 64 bits, because high - low can exceed an int32. Elements already produced by
    // earlier outer values count towards the same limit.
    if (static_cast<int64_t>(high) - low + 1 + static_cast<int64_t>(out.size()) > limit) {
        SetMessageParam(1, std::to_string(limit));
        error = ErrTooManyVariables;
        return;
    }
    // A 64-bit counter lets the loop end even when high is the largest int32.
    for (int64_t k = low; k <= high; ++k) {
        std::string element = name.substr(0, start) + std::to_string(k) + name.substr(stop);
        // Text up to start is already settled, so the search for a further range begins there.
        // Each recursion removes one ".." and runs through all its values before the outer k moves
        // on, which gives the order of the elements.
        const std::size_t next = element.find("..", start);
        if (next == std::string::npos) {
            out.push_back(std::move(element));
        } else {
            ExpandRange(element, next, out, error);
            if (error) return;
        }
    }
}

// A recursive-descent reader of bound texts: + and - below * and /, each level
// applied from the left, as arithmetic does.
class BoundReader {
public:
    // Only a reference is kept, so the text must outlive the reader. Position and error are not
    // reset, so one reader serves one Read.
    explicit BoundReader(const std::string& text) : text_(text) {}

    // The cast to int32 loses nothing, because the levels below keep their results within plus or
    // minus 2147483647.
    int32_t Read(int32_t& error) {
        const int64_t value = Sum();
        if (error_ == 0 && pos_ != text_.size()) error_ = ErrBadLimit;
        error = error_;
        return error_ == 0 || error_ == ErrSubscriptNotSet ? static_cast<int32_t>(value) : 0;
    }

private:
    // ErrSubscriptNotSet does not count as a failure: reading goes on, so that a real mistake
    // later in the text is still found.
    bool Failed() const { return error_ != 0 && error_ != ErrSubscriptNotSet; }

    // Operands stay within the int32 range, so their product fits in 64 bits before this test. The
    // limits are symmetrical, which lets Factor negate any accepted value without overflow.
    int64_t Checked(int64_t value) {
        if (value > static_cast<int64_t>(kLargestInteger) || value < -static_cast<int64_t>(kLargestInteger)) {
            if (!Failed()) error_ = ErrBadLimit;
            return 0;
        }
        return value;
    }

    // Folding into value after each operand gives the order from the left: 10-2-3 goes 10, 8, 5.
    int64_t Sum() {
        int64_t value = Product();
        while (!Failed() && pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            const char op = text_[pos_++];
            const int64_t right = Product();
            value = Checked(op == '+' ? value + right : value - right);
        }
        return value;
    }

    int64_t Product() {
        int64_t value = Factor();
        while (!Failed() && pos_ < text_.size() && (text_[pos_] == '*' || text_[pos_] == '/')) {
            const char op = text_[pos_++];
            const int64_t right = Factor();
            // A failed Factor returns 0; without this test the division branch would replace its
            // error with ErrDivisionByZero.
            if (Failed()) return 0;
            if (op == '*') {
                value = Checked(value * right);
            } else if (right == 0) {
                error_ = ErrDivisionByZero;
                return 0;
            } else {
                // Rounds toward zero at once, so 7/2*2 is 3*2 = 6. No range check is needed, as a
                // whole divisor other than 0 cannot enlarge the value.
                value /= right;  // the integer quotient
            }
        }
        return value;
    }

    // A sign applies to the one factor after it and may be repeated, since the branch calls
    // itself: -2*3 is (-2)*3, and --3 is 3.
    int64_t Factor() {
        if (pos_ >= text_.size()) {
            error_ = ErrBadLimit;
            return 0;
        }
        const char c = text_[pos_];
        if (IsSign(c)) {
            ++pos_;
            return -Factor();
        }
        if (c == '(') {
            ++pos_;
            const int64_t value = Sum();
            if (Failed()) return 0;
            if (pos_ >= text_.size() || text_[pos_] != ')') {
                error_ = ErrBadLimit;
                return 0;
            }
            ++pos_;
            return value;
        }
        if (IsDigit(c) || c == DecimalSeparator) return Number();
        return Name();
    }

    int64_t Number() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == DecimalSeparator)) ++pos_;
        bool ok = false;
        const Extended value = ParseValueText(text_.substr(start, pos_ - start), ok);
        // Written as a negated <= so that a value that is not a number is refused too. The range
        // test must come before the cast to an integer.
        if (!ok || value != std::trunc(value) || !(std::fabs(value) <= kLargestInteger)) {
            error_ = ErrBadLimit;
            return 0;
        }
        return static_cast<int64_t>(value);
    }

    // Operators inside square brackets belong to the name, so X[N+1]*2 yields the name X[N+1] and
    // stops at "*". An empty name means that an operator or ")" stood where an operand was due.
    int64_t Name() {
        const std::size_t start = pos_;
        int32_t brackets = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (brackets <= 0 && (IsArithmetic(c) || c == '(' || c == ')')) break;
            ++pos_;
        }
        const std::string name = text_.substr(start, pos_ - start);
        if (name.empty()) {
            error_ = ErrBadLimit;
            return 0;
        }
        if (name.back() == '$') {
            error_ = ErrStringOperation;
            return 0;
        }
        Extended value = 0;
        if (CurrentRoutine > 0) {
            int32_t raised = 0;
            const int32_t number = FindRoutineParameterQuietly(name, value, raised);
            // An array element of the routine not set at compile time.
            if (raised == ErrSubscriptNotSet && error_ == 0) error_ = ErrSubscriptNotSet;
            if (number < 1) {
                error_ = ErrBadLimit;
                return 0;
            }
        } else {
            const int32_t index = FindVariable(name);
            const TVariableRecord* v = VariableAt(CurrentModule, index);
            if (!v || v->SolvePos >= 0) {
                error_ = ErrBadLimit;
                return 0;
            }
            CurrentCompile().ValuesReadWhileReading.emplace(CurrentModule, index);
            value = v->Value;
        }
        // A variable's value is rounded, whereas Number refuses a written constant with a
        // fraction.
        const Extended rounded = RoundToWhole(value);
        if (!(std::fabs(rounded) <= kLargestInteger)) {
            error_ = ErrBadLimit;
            return 0;
        }
        return static_cast<int64_t>(rounded);
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int32_t error_ = 0;
};

}  // namespace

int32_t EvaluateSubscript(const std::string& text, int32_t first, int32_t last, int32_t& error) {
    error = 0;
    // Past this test the first character exists, so text[i] below can be read. Empty terms are
    // refused here as well.
    if (first < 1 || first > last || static_cast<std::size_t>(last) > text.size()) {
        error = ErrBadSubscript;
        return 0;
    }
    const std::size_t end = static_cast<std::size_t>(last);
    std::size_t i = static_cast<std::size_t>(first) - 1;
    // Products are formed at once; sums and differences from the left, as in
    // arithmetic (10-2-3 is 5).
    Extended total = 0;
    // term holds the product being formed and total the finished ones, with addOp still to be
    // applied to term. In 10-2*3+1, total becomes 10 at "-", term grows to 6, total falls to 4 at
    // "+", and the end gives 5.
    Extended term = 0;
    char addOp = '+';
    char mulOp = 0;
    bool negative = false;
    // Only the first operand may carry a sign; one after an operator, as in 2*-3, ends in
    // ErrBadSubscript.
    if (IsSign(text[i])) {
        negative = true;
        ++i;
    }
    while (error == 0) {
        if (i >= end) {
            error = ErrBadSubscript;  // an operator without its operand
            break;
        }
        Extended operand = 0;
        if (IsDigit(text[i])) {
            while (i < end && IsDigit(text[i])) operand = operand * 10 + (text[i++] - '0');
        } else if (IsArithmetic(text[i])) {
            error = ErrBadSubscript;
            break;
        } else {
            const std::size_t start = i;
            while (i < end && !IsArithmetic(text[i])) ++i;
            const std::string name = text.substr(start, i - start);
            if (name.find_first_of("()") != std::string::npos) {
                error = ErrBadSubscript;
                break;
            }
            operand = SubscriptNameValue(name, WindowPosition(static_cast<int32_t>(start) + 1), error);
            if (error) break;
        }
        if (negative) {
            operand = -operand;
            negative = false;
        }
        if (mulOp == '*') {
            term *= operand;
        } else if (mulOp == '/') {
            if (operand == 0) {
                error = ErrDivisionByZero;
                break;
            }
            // The quotient keeps its fraction and only the total is rounded, so 7/2*2 is 7 here,
            // while BoundReader gives 6.
            term /= operand;
        } else {
            term = operand;
        }
        if (i >= end) {
            total = addOp == '+' ? total + term : total - term;
            break;
        }
        const char c = text[i++];
        if (c == '*' || c == '/') {
            mulOp = c;
        } else if (c == '+' || c == '-') {
            total = addOp == '+' ? total + term : total - term;
            addOp = c;
            mulOp = 0;
        } else {
            error = ErrBadSubscript;  // a name or number directly after another
        }
    }
    // The error stays set beside the filler value, so callers must test error before using the
    // result.
    if (error == ErrSubscriptNotSet) return kRuntimeValue;
    if (error == ErrStringOperation || error == ErrNotDefined) return 0;
    // A division by zero loses its own code here and is reported as a bad subscript.
    if (error != 0) {
        error = ErrBadSubscript;
        return 0;
    }
    const Extended rounded = RoundToWhole(total);
    if (!(std::fabs(rounded) <= kLargestInteger)) {
        error = ErrBadSubscript;
        return 0;
    }
    return static_cast<int32_t>(rounded);
}

// Works through the text term by term, a term ending at a list separator, a ".." or the "]".
// Reduced terms change the length of text, so offsets a caller took behind the "[" are stale
// afterwards.
int32_t CheckSubscript(std::string& text, int32_t& position, uint8_t& nameSeen) {
    TCompileContext& compile = CurrentCompile();
    nameSeen = 0;
    const std::size_t open = static_cast<std::size_t>(std::max(position, 1)) - 1;
    if (compile.CompileWithoutReuse) {
        // A text compiled again only for its code: the subscripts were checked the
        // first time.
        const std::size_t close = text.find(']', open);
        position = close == std::string::npos ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(close) + 1;
        return ErrorCode > 0 ? ErrorCode : 0;
    }
    // A subscript of a few digits alone, the usual one, stands as it should: a
    // whole number well within range, nothing to write in its place.
    std::size_t digitsEnd = open + 1;
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
    // Nine digits give at most 999999999, below the int32 limit, so no evaluation is needed. For
    // X[3] with position 2, digitsEnd is 3 and position becomes 4, the "]".
    if (digitsEnd > open + 1 && digitsEnd - open - 1 <= 9 && digitsEnd < text.size() && text[digitsEnd] == ']') {
        position = static_cast<int32_t>(digitsEnd) + 1;
        return 0;
    }
    const bool rangesAllowed = compile.RangeStatement || compile.RangeArguments;
    std::size_t i = open + 1;
    std::size_t termStart = i;
    bool holdsName = false;
    bool holdsOperator = false;

    // Evaluates the term that ends before i and writes its value in its place when
    // it was not a plain number.
    auto finishTerm = [&]() -> int32_t {
        int32_t error = 0;
        const int32_t value = EvaluateSubscript(text, static_cast<int32_t>(termStart) + 1, static_cast<int32_t>(i), error);
        if (error) return error;
        // A plain number is evaluated only to check its range and keeps its written form.
        if (holdsName || holdsOperator) {
            const std::string digits = std::to_string(value);
            text.replace(termStart, i - termStart, digits);
            // The scan must resume right behind the new digits. In X[N+1] with N = 2, i goes from
            // 5 back to 3, which is again the "]".
            i = termStart + digits.size();
        }
        return 0;
    };
    // A subscript left for run time is kept whole: the name ends on its "]".
    auto stopAt = [&](int32_t error) -> int32_t {
        // Terms before this one may already have been reduced; this one and those after it keep
        // their text.
        if (error == ErrSubscriptNotSet) {
            const std::size_t close = text.find(']', i);
            position = close == std::string::npos ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(close) + 1;
        } else {
            position = static_cast<int32_t>(i) + 1;
        }
        return error;
    };
    auto startTerm = [&](std::size_t at) {
        i = at;
        termStart = at;
        holdsName = false;
        holdsOperator = false;
    };

    while (i < text.size()) {
        const char c = text[i];
        // Digits, the most usual characters of a subscript, are looked at first.
        if (IsDigit(c)) {
            ++i;
        } else if (std::string_view("!$%&\\_`~").find(c) != std::string_view::npos) {
            if (i == termStart) break;  // ErrBadSubscript
            nameSeen = 1;
            holdsName = true;
            ++i;
        } else if (IsLetter(c)) {
            nameSeen = 1;
            holdsName = true;
            ++i;
        } else if (IsArithmetic(c)) {
            // A leading sign counts as an operator too, so a negative subscript is rewritten by
            // finishTerm with an ordinary minus.
            holdsOperator = true;
            ++i;
        } else if (c == ListSeparator) {
            // An operator right before a separator lacks its operand. An empty term passes this
            // test but is refused by EvaluateSubscript.
            if (i > termStart && IsArithmetic(text[i - 1])) break;
            if (const int32_t error = finishTerm()) return stopAt(error);
            startTerm(i + 1);
        } else if (c == ',' || c == ';') {
            ++i;  // not the list separator: left to the evaluation
        } else if (c == '.') {
            // A single dot ends the scan, so a subscript with a decimal point such as 1.5 is
            // refused.
            if (!rangesAllowed || i + 1 >= text.size() || text[i + 1] != '.') break;
            if (const int32_t error = finishTerm()) return stopAt(error);
            startTerm(i + 2);
        } else if (c == ']') {
            if (i > termStart && IsArithmetic(text[i - 1])) {
                position = static_cast<int32_t>(i) + 1;
                return ErrSyntax;
            }
            // stopAt is not needed here: i already stands on the "]", also when the term was left
            // for run time.
            const int32_t error = finishTerm();
            position = static_cast<int32_t>(i) + 1;
            return error;
        } else {
            break;  // parentheses and any other character
        }
    }
    position = static_cast<int32_t>(std::min(i, text.size()));
    // Text that runs out before a "]" ends here as well.
    return ErrBadSubscript;
}

int32_t EvaluateIntegerText(const std::string& text, int32_t& error) {
    BoundReader reader(text);
    return reader.Read(error);
}

// -1 can also be a genuine bound, so the caller has to test ErrorCode rather than the result.
int32_t EvaluateBound(const std::string& text, const std::string& name) {
    int32_t error = 0;
    const int32_t value = EvaluateIntegerText(text, error);
    if (error == 0 || error == ErrSubscriptNotSet) return value;
    if (error == ErrBadLimit) SetMessageParam(1, CutCopy(NameToUpper(name), MaxNameLength));
    SetError(error);
    return -1;
}

void WriteBoundValue(const std::string& boundText, int32_t value) {
    TEquationRecord* eq = CurrentCompile().CurrentEquation;
    if (!eq) return;
    std::string bound = boundText;
    // One character replaces one character, so bound.size() still measures the stretch to be
    // replaced in the equation.
    std::replace(bound.begin(), bound.end(), UnaryMinusChar, '-');
    if (bound.empty() || (bound.size() == 1 && IsDigit(bound[0]))) return;
    const std::string valueText = std::to_string(value);
    if (valueText == bound) return;
    const std::string upperBound = NameToUpper(bound);
    std::size_t from = 0;
    for (;;) {
        // Taken afresh on each pass because the replacement shifts the text. Offsets found in the
        // upper-case copy are used on eq->Text, which relies on both having the same length.
        const std::string upperText = NameToUpper(eq->Text);
        const std::size_t at = upperText.find(upperBound, from);
        if (at == std::string::npos) break;
        if (IsWholeWordAt(upperBound, upperText, static_cast<int32_t>(at) + 1, CharacterSets().Delimiters)) {
            eq->Text.replace(at, bound.size(), valueText);
            // Continuing behind the written value keeps its digits from being searched again, so
            // the loop ends.
            from = at + valueText.size();
        } else {
            from = at + 1;
        }
    }
    PrefixEquationTilde(eq);
}

std::vector<std::string> ListRangeElements(const std::string& name, int32_t& error) {
    error = 0;
    std::vector<std::string> elements;
    const std::size_t dots = name.find("..");
    if (dots == std::string::npos) {
        elements.push_back(name);
        return elements;
    }
    ExpandRange(name, dots, elements, error);
    // A failure midway leaves the elements built so far; they are dropped so that no partial range
    // is used.
    if (error) elements.clear();
    return elements;
}

int32_t FindArgumentEnd(const std::string& text, int32_t& position, bool& found) {
    found = false;
    int32_t depth = 0;
    int32_t brackets = 0;
    std::size_t i = static_cast<std::size_t>(std::max(position, 1)) - 1;
    while (i < text.size()) {
        const char c = text[i];
        // Quoted text is skipped whole, so separators and parentheses in it do not count. An
        // unclosed quote ends the search as the end of the text does.
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) break;
            i = close + 1;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                position = static_cast<int32_t>(i) + 1;
                return -1;
            }
            --depth;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            // A stray "]" is ignored; a negative count would hide every later separator.
            if (brackets > 0) --brackets;
        } else if (c == ListSeparator && depth == 0 && brackets == 0) {
            position = static_cast<int32_t>(i) + 1;
            found = true;
            return 0;
        }
        ++i;
    }
    // The depth can be 0 here too, so only found tells a separator from the end of the text.
    position = static_cast<int32_t>(text.size()) + 1;
    return depth;
}

// The character at position itself is not looked at, and a position beyond the text is brought
// back to its end. The name starts one past the result, which also holds for 0.
int32_t FindNameStartBack(const std::string& text, int32_t position) {
    for (int32_t k = std::min(position, static_cast<int32_t>(text.size()) + 1) - 1; k >= 1; --k) {
        if (IsDelimiter(text[static_cast<std::size_t>(k) - 1])) return k;
    }
    return 0;
}

}  // namespace qel
