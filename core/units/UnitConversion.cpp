/*
 * Reads unit texts into a factor to base units and a vector of dimension exponents, and divides
 * two such factors to convert between units. GetConversionFactor prepares both texts and compares
 * their dimensions; ParseUnitString splits a text at its parentheses, ParseUnitTerm reads each
 * piece and FindUnit looks up the names in the unit list. Factors are multiplied together while
 * exponents add up in one shared vector. Failures travel through the global ErrorCode, so a
 * returned factor counts only while that is 0. UnitSearchBackwards, also global, decides which of
 * several units with the same name is found.
 */
#include "core/units/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/base/NumericHelpers.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"

namespace qel {

uint8_t UnitSearchBackwards = 0;

namespace {

// The compiler's unary minus (Windows-1252 "À") and the middle dot also separate units.
constexpr unsigned char MiddleDot = 183;
constexpr unsigned char CompilerUnaryMinus = 192;

bool IsUnitSeparator(char c) {
    // Where char is signed, the codes 183 and 192 would be negative and never match without this
    // cast.
    auto u = static_cast<unsigned char>(c);
    return c == '-' || c == '*' || u == MiddleDot || u == CompilerUnaryMinus;
}

// 0 is no power, so a power is a single digit from 1 to 9.
bool IsPowerDigit(char c) { return c >= '1' && c <= '9'; }

std::string Trimmed(std::string text) {
    TrimText(text, static_cast<int32_t>(ShortStringMax));
    return text;
}

void AddScaled(TDimensionVector& into, const TDimensionVector& v, int32_t scale) {
    for (int i = 0; i < UnitDimensionCount; ++i) into[i] += v[i] * scale;
}

// One term without parentheses, such as ft3/lbm or m-s-2. Multiplies or divides the
// looked-up factors into its result and adds their exponents into the running vector.
Extended ParseUnitTerm(std::string term, TDimensionVector& exponents) {
    bool numerator = true;
    bool powerDivides = false;
    if (!term.empty() && term[0] == '/') {
        numerator = false;
        term.erase(0, 1);
    }
    if (term.empty()) return 1;
    // Each "/" switches sides, so a second one would bring K in kJ/kg/K back above the line. A
    // leading "/" is already removed and not counted: /kJ/kg is accepted and puts kJ below and kg
    // above.
    if (std::count(term.begin(), term.end(), '/') > 1) {
        ErrorCode = ErrTwoDivisions;
        return 1;
    }
    // The loop eats up term from the front, so the message needs this copy.
    const std::string asGiven = term;
    // The added separator closes the last name, so the loop applies it like the others, and it
    // gives a final digit the follower that marks it as a power.
    term += '-';
    Extended factor = 1;

    auto applyUnit = [&](const std::string& name, int32_t power, bool multiply) {
        TDimensionVector v{};
        // An unknown name gives 1 and leaves v at zero, so it changes neither result and the loop
        // goes on to the names after it.
        Extended f = FindUnit(name, v);
        f = PowerInt(power, f);
        if (multiply) {
            factor *= f;
            AddScaled(exponents, v, power);
        } else {
            factor /= f;
            AddScaled(exponents, v, -power);
        }
    };

    std::size_t pos = 0;
    while (pos < term.size()) {
        const char c = term[pos];
        if (IsUnitSeparator(c)) {
            // Without this reset the sign of one power would carry over to the next: in s-2-m3 the
            // s2 divides, but m3 must multiply.
            powerDivides = false;
            // s-2 is s to the power -2: the separator goes and the digit divides.
            if (pos + 1 < term.size() && IsPowerDigit(term[pos + 1])) {
                term.erase(pos, 1);
                powerDivides = true;
                continue;
            }
            std::string name = CutCopy(UpperCaseText(term.substr(0, pos)), UnitNameMax);
            // The name is empty when a power has just been applied: ft3- leaves only the "-"
            // behind.
            if (!name.empty()) applyUnit(name, 1, numerator);
            term.erase(0, pos + 1);
            pos = 0;
        } else if (c == '/') {
            powerDivides = false;
            std::string name = Trimmed(UpperCaseText(term.substr(0, pos)));
            if (!name.empty()) applyUnit(name, 1, numerator);
            term.erase(0, pos + 1);
            pos = 0;
            // A separator does not switch sides, only "/" does, so in kJ/kg-K both kg and K
            // divide.
            numerator = !numerator;
        } else if (c == '^') {
            // ft^3 reads as ft3.
            powerDivides = false;
            // The position stays, so the character after "^" is looked at next. In s^-2 this
            // leaves s-2, which the separator branch then reads as a negative power.
            term.erase(pos, 1);
        } else if (IsPowerDigit(c)) {
            const char next = pos + 1 < term.size() ? term[pos + 1] : '\0';
            // A digit followed by anything else belongs to the name (H2O, ft10).
            if (next != '-' && next != '/' && next != ' ') {
                ++pos;
                continue;
            }
            std::string name = CutCopy(UpperCaseText(term.substr(0, pos)), UnitNameMax);
            if (name.empty()) {
                // A digit with no name before it is accepted only as this 1; 2/s ends in
                // ErrBadUnitTerm.
                if (c == '1') {
                    // 1/s reads as /s.
                    term.erase(pos, 1);
                    continue;
                }
                ErrorCode = ErrBadUnitTerm;
                SetMessageParam(1, asGiven);
                break;
            }
            applyUnit(name, c - '0', numerator && !powerDivides);
            term.erase(0, pos + 1);
            pos = 0;
        } else {
            ++pos;
        }
    }
    return factor;
}

}  // namespace

void StripQuotes(std::string& text) {
    const auto quotes = std::count(text.begin(), text.end(), '\'');
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    if (quotes != 0 && quotes != 2) {
        ErrorCode = ErrUnmatchedQuotes;
        MessageParams[1].clear();
    }
}

void ReplaceUnitStars(std::string& text) {
    if (text.size() < 3) return;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // ParseUnitTerm takes a digit as a power only before "-", "/" or a blank. In ft2*lbm the
        // name looked up would be FT2; as ft2-lbm it is ft to the power 2.
        if (text[i] == '*' && !(text[i - 1] == ')' && text[i + 1] == '(')) text[i] = '-';
    }
}

Extended FindUnit(const std::string& nameIn, TDimensionVector& exponents) {
    const std::string name = Trimmed(nameIn);
    // The first match in the chosen direction wins, so the direction matters only for a name that
    // is listed more than once.
    if (UnitSearchBackwards == 1) {
        for (const TUnitRecord* r = UnitListTail; r; r = r->Prev) {
            if (r->UpperName == name) {
                exponents = r->Exponents;
                return r->Factor;
            }
        }
    } else {
        for (const TUnitRecord* r = UnitList; r; r = r->Next) {
            if (r->UpperName == name) {
                exponents = r->Exponents;
                return r->Factor;
            }
        }
    }
    SetMessageParam(1, name);
    ErrorCode = name.find('*') != std::string::npos ? ErrUnknownUnitWithStar : ErrUnknownUnit;
    return 1;
}

Extended ParseUnitString(const std::string& input, TDimensionVector& exponents) {
    exponents.fill(0);
    std::string text = CutCopy(input);
    Extended total = 1;
    int32_t depth = 0;
    // "/" when the last text before a parenthesis began with "/": the groups after it
    // that have no text of their own stay in the denominator.
    std::string prefix;
    std::size_t pos = 0;
    // The loop needs ErrorCode at 0 or below on entry; with a positive code it would not look at
    // any parenthesis.
    while (pos < text.size() && ErrorCode <= 0) {
        const char c = text[pos];
        if (c == '(') {
            if (pos > 0) {
                const std::string lead = Trimmed(text.substr(0, pos));
                prefix = (!lead.empty() && lead[0] == '/') ? "/" : "";
                std::string term = lead;
                if (!term.empty() && (term[0] == '-' || term[0] == '*')) term.erase(0, 1);
                total *= ParseUnitTerm(term, exponents);
                text.erase(0, pos);
                // kg/(m-s): everything inside goes below the line.
                if (!lead.empty() && lead.back() == '/') text.insert(1, "/");
                pos = 0;
            }
            ++depth;
            ++pos;
        } else if (c == ')') {
            if (depth == 1) {
                // The text before a group has been cut off by now, so "(" stands at position 0 and
                // the group's content starts at 1.
                std::string inner = prefix + text.substr(1, pos - 1);
                // In (ft/s)/(ft3/lbm) the second group gets one "/" from the prefix and one
                // inserted after its "(". One must go, leaving /ft3/lbm: ft3 divides and lbm
                // multiplies.
                if (inner.compare(0, 2, "//") == 0) inner.erase(0, 1);
                total *= ParseUnitTerm(Trimmed(inner), exponents);
                text.erase(0, pos + 1);
                depth = 0;
                pos = 0;
            } else if (depth >= 2) {
                ErrorCode = ErrNestedParentheses;
                return 1;
            } else {
                ErrorCode = ErrBadParentheses;
                return 1;
            }
        } else {
            ++pos;
        }
    }
    // A text without parentheses, such as kJ/kg-K, arrives here whole; otherwise this is what
    // follows the last group.
    if (!text.empty()) total *= ParseUnitTerm(text, exponents);
    return total;
}

bool SameDimensions(const TDimensionVector& a, const TDimensionVector& b) { return a == b; }

namespace {

// Sets ErrInconsistentUnits when the vectors differ; true when they agree.
bool CompareDimensions(const std::string& fromText, const TDimensionVector& vFrom, const std::string& toText,
                       const TDimensionVector& vTo) {
    if (SameDimensions(vFrom, vTo)) return true;
    ErrorCode = ErrInconsistentUnits;
    SetMessageParam(1, fromText);
    SetMessageParam(2, DimensionText(vFrom));
    SetMessageParam(3, toText);
    SetMessageParam(4, DimensionText(vTo));
    return false;
}

// The backward search serves one conversion only; later parses search forwards.
struct ForwardSearchAfterwards {
    // As a destructor this runs on every return path of GetConversionFactor, the early ones
    // included.
    ~ForwardSearchAfterwards() { UnitSearchBackwards = 0; }
};

}  // namespace

Extended GetConversionFactor(const std::string& fromText, const std::string& toText, std::string& resultText) {
    if (ErrorCode != 0) return 1;
    ForwardSearchAfterwards restoreSearch;
    UnitSearchBackwards = 0;

    std::string from = CutCopy(fromText);
    StripQuotes(from);
    if (ErrorCode != 0) return 1;
    ReplaceUnitStars(from);
    TDimensionVector vFrom{};
    Extended f = ParseUnitString(from, vFrom);
    if (ErrorCode != 0) return 1;

    std::string to = CutCopy(toText);
    StripQuotes(to);
    if (ErrorCode != 0) return 1;
    ReplaceUnitStars(to);
    TDimensionVector vTo{};
    Extended t = ParseUnitString(to, vTo);
    if (ErrorCode != 0) return 1;

    if (!CompareDimensions(from, vFrom, to, vTo)) {
        // A name defined in two groups (lb as mass and as force): try the last
        // definition of the names, first in the from text, then in the to text.
        UnitSearchBackwards = 1;
        // The mismatch just reported must be cleared, or ParseUnitString would skip its
        // parentheses and the test below would fail at once.
        ErrorCode = 0;
        f = ParseUnitString(from, vFrom);
        // The new reading of from is first compared with the old reading of to, and only if that
        // fails is to read backwards as well. The pairs tried are thus first with first, last with
        // first, and last with last.
        if (ErrorCode == 0 && !CompareDimensions(from, vFrom, to, vTo)) {
            ErrorCode = 0;
            t = ParseUnitString(to, vTo);
            if (ErrorCode == 0) CompareDimensions(from, vFrom, to, vTo);
        }
    }
    if (ErrorCode != 0) {
        resultText = "1";
        return 1;
    }
    // Both factors lead to base units, so their quotient leads from one to the other: with 1 for m
    // and 0.3048 for ft, m to ft gives 1 / 0.3048 = 3.28084.
    const Extended value = f / t;
    FactorText(resultText, value);
    return value;
}

void DimensionText(const TDimensionVector& exponents, std::string& text) {
    auto writePart = [&](int64_t magnitude, int i) {
        text += DimensionLetters[i];
        if (magnitude > 1) text += "^" + std::to_string(magnitude);
        text += "-";
    };
    text.clear();
    bool anyNegative = false;
    for (int i = 0; i < UnitDimensionCount; ++i) {
        if (exponents[i] > 0) writePart(exponents[i], i);
        if (exponents[i] < 0) anyNegative = true;
    }
    if (anyNegative) {
        // Each part ends in "-", and the last one must go before "/" follows: L-M- becomes L-M/,
        // then L-M/T^2-, whose end is trimmed below.
        if (!text.empty() && text.back() == '-') text.pop_back();
        text += "/";
        for (int i = 0; i < UnitDimensionCount; ++i) {
            // Widened before the sign changes, since the lowest int32 has no positive counterpart.
            if (exponents[i] < 0) writePart(-static_cast<int64_t>(exponents[i]), i);
        }
    }
    if (!text.empty() && text.back() == '-') text.pop_back();
    text = "(" + text + ")";
}

std::string DimensionText(const TDimensionVector& exponents) {
    std::string text;
    DimensionText(exponents, text);
    return text;
}

void FactorText(std::string& text, Extended value) {
    const TNumberFormat exponential{FormatExponential, 6};
    if (!std::isfinite(value)) {
        FormatNumberStrict(text, value, exponential);
        return;
    }
    const Extended magnitude = std::fabs(value);
    int32_t decimals = 6;
    if (magnitude > 0) {
        // The divisor is 2.3025, not ln 10, as in the automatic number format: a factor
        // shows as many decimals as the same value does everywhere else.
        const Extended whole = std::trunc(6 - std::log(magnitude) / 2.3025L);
        // For 1000, 6 - 6.90776 / 2.3025 is just under 3 and gives 2 decimals. Results outside 0
        // to 6 fall back to 6, as for 0.001, which gives 9.
        decimals = (whole < 0 || whole > 6) ? 6 : static_cast<int32_t>(whole);
    }
    // With one decimal so small a value does not read back as itself, and the last test picks the
    // exponential form; 0 does and stays "0".
    if (magnitude <= 0.0001L) decimals = 1;

    FormatNumberStrict(text, value, TNumberFormat{FormatFixed, static_cast<int16_t>(decimals)});
    // Zeros are trimmed only behind a decimal point; otherwise 100 would shrink to 1.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    bool ok = false;
    const Extended readBack = ParseValueText(text, ok);
    // The comparison is exact: 1 / 0.3048 gives 3.28084 with 5 decimals, which is not the full
    // value, so it shows as 3.280840E+00. Above 1000000 even an exact whole number is shown this
    // way.
    if (!ok || readBack != value || magnitude > 1000000) FormatNumberStrict(text, value, exponential);
}

std::string FactorText(Extended value) {
    std::string text;
    FactorText(text, value);
    return text;
}

}  // namespace qel
