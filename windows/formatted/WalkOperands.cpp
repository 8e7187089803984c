// The operands of the walk: variables and routine locals by the names the user wrote,
// numbers as typed (pi by its name or its digits).
#include "windows/formatted/EquationWalk.h"

#include <cmath>
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"

namespace qel::formatwalk {

namespace {

// Finds the text under which each operand is shown and pushes it on stack_ as boxes. Names are
// looked up by index in the module, or in the routine's locals, with "?" where the lookup fails.
// Constants are taken in order through the cursor constant_, and those equal to pi also move pi_,
// which pairs them with their spellings in the equation's text. The tolerance accepts both full pi
// and 3.14159265359, which differ by about 2e-13, but not 3.1415926536.
bool IsPiValue(Extended value) { return std::fabs(value - 3.14159265359L) < 1e-12L; }

}  // namespace

// The compiler keeps both the name pi and a typed 3.14159265359 as the same number;
// the text tells them apart. For each operand of that value in the text, in order:
// empty for the name pi, else the number as typed.
std::vector<std::string> PiSpellings(const std::string& text) {
    std::vector<std::string> out;
    const auto namePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Quoted text is skipped whole, so a PI or a number inside it is not counted; a quote left
        // open ends the scan.
        if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < text.size() && namePart(text[end])) ++end;
            // The whole name is compared, so PI2 or X_PI does not count, and PI followed by "[" is
            // an array element.
            if (UpperText(text.substr(i, end - i)) == "PI" && (end >= text.size() || text[end] != '[')) {
                out.emplace_back();
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            const char* from = text.c_str() + i;
            char* end = nullptr;
            const long double value = std::strtold(from, &end);
            // A lone "." gives strtold nothing to read; without this step the loop would never
            // move on.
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

std::string Walk::PiSpelling(std::size_t n) const {
    const std::vector<std::string> spellings = PiSpellings(e_.Text);
    if (n < spellings.size()) return spellings[n];
    // Not in the text (a value the compiler put in): pi unless a number was typed.
    for (const std::string& typed : spellings)
        if (!typed.empty()) return typed;
    return {};
}

// Indices start at 1, so 0 yields "?" as an index past the end does.
std::string Walk::VariableName(int32_t index) const {
    const TModuleRecord* m = module_ ? module_ : CurrentModule;
    if (m && index >= 1 && static_cast<std::size_t>(index) < m->Variables.size() && m->Variables[index])
        return m->Variables[index]->Name;
    return "?";
}

// Tests whether the tokens at q add the imaginary half of the variable index: Z_R followed by Z_I
// matches, in any case of letters. Requiring more than two characters leaves a name once the
// suffix is cut.
bool Walk::TwinAt(std::size_t q, int32_t index) const {
    if (q + 1 >= e_.Tokens.size() || e_.Tokens[q] != tkImaginaryPart) return false;
    const std::string real = UpperText(VariableName(index));
    const std::string imaginary = UpperText(VariableName(e_.Tokens[q + 1]));
    return real.size() > 2 && real.compare(real.size() - 2, 2, "_R") == 0 &&
           imaginary == real.substr(0, real.size() - 1) + "I";
}

// A plain variable takes 2 tokens, its code and index; a complex pair takes 4, so both halves are
// passed over as one operand.
std::size_t Walk::OperandLength(std::size_t q) const {
    if (q + 1 >= e_.Tokens.size()) return 1;
    return TwinAt(q + 2, e_.Tokens[q + 1]) ? 4 : 2;
}

// Pass twin only when TwinAt held for this index: the cut of two characters, Z_R to Z, relies on
// its length check.
std::string Walk::ShownName(int32_t index, bool twin) const {
    std::string name = VariableName(index);
    if (twin) name.resize(name.size() - 2);
    return name;
}

// The sign selects the table: 0 and up are the routine's locals, with 0 falling back to the
// routine's own name, and -7 is variable 7 of the main module.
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

// Call it exactly once per constant token, in token order, or later numbers shift. A missing
// constant is shown as 0.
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

}  // namespace qel::formatwalk
