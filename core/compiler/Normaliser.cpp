#include "core/compiler/Normaliser.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

bool BeginsWithIgnoringCase(const std::string& text, std::string_view word) {
    if (text.size() < word.size()) return false;
    return NameToUpper(text.substr(0, word.size())) == word;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The characters one of which may not end an equation, and the pairs that never
// stand in a correct one.
constexpr std::string_view kBadLastChars = "=+-(^*/";
constexpr std::string_view kBadPairs[] = {"=*", "=/", "()", ",)", "^)", ",,", ",:",
                                          "*)", "/)", "+)", "-)", ")("};
// The doubled operators that are simplified; without one the text stays as it is.
constexpr std::string_view kDoubledOperators[] = {"**", "--", "+-", "-+", "++", "=-", "(-"};

// The pairs above by the classes of their two characters: a character of no pair
// has class 0, so most of a statement (names and numbers) is passed over at a look.
class TPairTable {
public:
    static constexpr uint8_t Bad = 1;
    static constexpr uint8_t Doubled = 2;
    constexpr TPairTable() {
        for (std::string_view pair : kBadPairs) Enter(pair, Bad);
        for (std::string_view pair : kDoubledOperators) Enter(pair, Doubled);
    }
    constexpr uint8_t ClassOf(char c) const { return classes_[static_cast<unsigned char>(c)]; }
    constexpr uint8_t KindOf(uint8_t first, uint8_t second) const { return kinds_[first * kClasses + second]; }

private:
    static constexpr std::size_t kClasses = 16;
    constexpr uint8_t Class(char c) {
        uint8_t& k = classes_[static_cast<unsigned char>(c)];
        if (k == 0) k = ++used_;
        return k;
    }
    constexpr void Enter(std::string_view pair, uint8_t kind) {
        const uint8_t first = Class(pair[0]);
        const uint8_t second = Class(pair[1]);
        kinds_[first * kClasses + second] |= kind;
    }
    std::array<uint8_t, 256> classes_{};
    std::array<uint8_t, kClasses * kClasses> kinds_{};
    uint8_t used_ = 0;
};
constexpr TPairTable kPairTable;

// One pass over the text for both lists: whether a bad pair stands in it, and
// whether a doubled operator does.
void FindPairs(const std::string& text, bool& bad, bool& doubled) {
    bad = false;
    doubled = false;
    uint8_t previous = text.empty() ? 0 : kPairTable.ClassOf(text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const uint8_t current = kPairTable.ClassOf(text[i]);
        if (current != 0 && previous != 0) {
            const uint8_t kind = kPairTable.KindOf(previous, current);
            if (kind & TPairTable::Bad) {
                bad = true;
                return;
            }
            doubled = doubled || (kind & TPairTable::Doubled) != 0;
        }
        previous = current;
    }
}

// A leading sign, trailing blanks, the endings and pairs that are never correct,
// and the simplification of doubled operators; the text is still "left = right".
void CheckAndSimplify(std::string& text) {
    if (!text.empty() && text[0] == '-') text[0] = UnaryMinusChar;
    while (!text.empty() && text.back() == ' ') text.pop_back();

    if (!text.empty() && IsOneOf(text.back(), kBadLastChars)) {
        SetError(ErrSyntax);
        return;
    }
    bool bad = false;
    bool doubled = false;
    FindPairs(text, bad, doubled);
    if (bad) {
        SetError(ErrSyntax);
        return;
    }
    if (!doubled) return;
    ReplaceAll(text, "**", "^");
    ReplaceAll(text, "--", "+");
    ReplaceAll(text, "+-", "-");
    ReplaceAll(text, "-+", "-");
    ReplaceAll(text, "++", "+");
    ReplaceAll(text, "=-", std::string("=") + UnaryMinusChar);
    ReplaceAll(text, "(-", std::string("(") + UnaryMinusChar);
}

// The characters CheckStructure looks at; most of a statement is none of them.
constexpr std::array<bool, 256> kStructureChars = [] {
    std::array<bool, 256> chars{};
    for (char c : std::string_view("()[]=")) chars[static_cast<unsigned char>(c)] = true;
    return chars;
}();

// One pass over the text: the position of the "=" outside parentheses, and whether
// parentheses and brackets pair up. A closing one before its opening one does not
// pair up either.
void CheckStructure(const std::string& text, std::size_t& equalsAt) {
    equalsAt = std::string::npos;
    int32_t parens = 0;
    int32_t brackets = 0;
    bool parensCrossed = false;
    bool bracketsCrossed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!kStructureChars[static_cast<unsigned char>(c)]) continue;
        if (c == '(') {
            ++parens;
        } else if (c == ')') {
            if (--parens < 0) parensCrossed = true;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (--brackets < 0) bracketsCrossed = true;
        } else if (c == '=' && parens <= 0) {
            if (equalsAt != std::string::npos) {
                SetError(ErrMoreThanOneEqualSign);
                return;
            }
            equalsAt = i;
            if (i > 0 && IsOneOf(text[i - 1], "+-*/^")) {
                SetError(ErrSyntax);
                return;
            }
        }
    }
    if (parens != 0 || parensCrossed) {
        SetError(ErrUnmatchedParentheses);
    } else if (equalsAt == std::string::npos) {
        SetError(CurrentRoutine < 1 && BeginsWithIgnoringCase(text, "IF") ? ErrIfOutsideRoutine : ErrNoEqualSign);
    } else if (brackets != 0 || bracketsCrossed) {
        SetError(ErrUnmatchedBrackets);
    }
}

// A "+" or "-" after "(", a separator, an operator or ":" is a sign: "+" goes,
// "-" becomes the unary-minus character. The text is read from "from" to "to" (one
// past the last character read); returns where "to" stands once the signs that go
// are gone.
std::size_t MarkUnarySigns(std::string& text, std::size_t from, std::size_t to) {
    // The signs are few: the library search finds each, and each is judged by the
    // character before it as given ("+" before the first). A "-" already made the
    // unary minus judges the one after it as the "-" did (both are operators), so
    // the minus signs are marked in place; the "+" signs that go stay until all are
    // judged and are then taken out in one pass.
    const std::size_t size = text.size();
    const char* const chars = text.data();
    auto next = [&](char sign, std::size_t at) {
        const void* found = at < to ? std::memchr(chars + at, sign, to - at) : nullptr;
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - chars) : to;
    };
    std::vector<std::size_t> removed;
    std::size_t plus = next('+', from);
    std::size_t minus = next('-', from);
    while (plus < to || minus < to) {
        const std::size_t i = std::min(plus, minus);
        const bool sign = OperatorPosition(i == from ? '+' : chars[i - 1]) > 2;
        if (i == plus) {
            if (sign) removed.push_back(i);
            plus = next('+', i + 1);
        } else {
            if (sign) text[i] = UnaryMinusChar;
            minus = next('-', i + 1);
        }
    }
    if (removed.empty()) return to;
    std::size_t kept = removed[0];
    std::size_t r = 0;
    for (std::size_t i = removed[0]; i < size; ++i) {
        if (r < removed.size() && removed[r] == i) {
            ++r;
            continue;
        }
        text[kept++] = text[i];
    }
    text.resize(kept);
    CurrentCompile().TextPosShift -= static_cast<int32_t>(removed.size());
    return to - removed.size();
}

// Strings may only be assigned to string variables and take no arithmetic. The
// text is "(" left ")=(" right ")" with the literals as placeholders; leftLength is
// the length of the left side.
void CheckStrings(const std::string& text, std::size_t leftLength) {
    const bool stringTarget = leftLength > 0 && text[leftLength] == '$';
    const std::size_t rightStart = leftLength + 4;
    if (!stringTarget) {
        if (rightStart < text.size() && text[rightStart] == '\'' && !Contains(text, "$[") &&
            !Contains(NameToUpper(text), "LOOKUP(")) {
            SetError(ErrStringOperation);
            return;
        }
    } else if (!CurrentCompile().StringOutputAssignment) {
        bool accepted = false;
        for (std::size_t i = rightStart; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\'' || c == '$') {
                accepted = true;
                break;
            }
            if (IsDelimiter(c)) break;
        }
        if (!accepted) {
            SetError(ErrStringAssignment);
            return;
        }
    }
    if (leftLength > 0 && text[leftLength] == '\'' && !Contains(text, "$")) {
        SetError(ErrStringOperation);
        return;
    }
    if (text.find('$') == std::string::npos) return;
    for (std::string_view pair : {"$+", "$-", "$*", "$/", "$^"}) {
        if (Contains(text, pair)) {
            SetError(ErrStringOperation);
            return;
        }
    }
}

}  // namespace

void StripBlanks(std::string& text) {
    // Most statements hold neither character: they are taken over without a copy.
    std::string cleaned;
    if (text.find('\x01') == std::string::npos && text.find('\r') == std::string::npos) {
        cleaned.swap(text);
    } else {
        cleaned.reserve(text.size());
        for (char c : text) {
            if (c != '\x01' && c != '\r') cleaned += c;
        }
    }

    // One pass: the text kept so far grows at the front of the statement's own
    // buffer (each character read adds one at most, so it never overtakes the
    // reading), the quotes in it are counted (they are never removed), and a blank
    // kept inside a literal is remembered as such, so that a character 0xA0 typed by
    // the user stays what it is.
    // In complex mode a blank may also stand beside the angle sign of a polar constant.
    const bool polar = CurrentModule && CurrentModule->ComplexMode;
    auto isDelimiter = [polar](char c) { return IsDelimiter(c) || (polar && c == PolarAngleChar); };
    const std::size_t size = cleaned.size();
    char* const chars = cleaned.data();
    // The library search from the end, which the string's own reads byte by byte.
    const void* quoteFound = size == 0 ? nullptr : memrchr(chars, '\'', size);
    const std::size_t lastQuote =
        quoteFound ? static_cast<std::size_t>(static_cast<const char*>(quoteFound) - chars) : std::string::npos;
    std::size_t length = 0;
    std::size_t quotes = 0;
    bool lastKept = false;
    auto keepTheRest = [&](std::size_t from) {
        std::memmove(chars + length, chars + from, size - from);
        length += size - from;
    };
    for (std::size_t i = 0; i < size; ++i) {
        // The characters up to the next blank are kept as they stand, at once.
        const void* blank = std::memchr(chars + i, ' ', size - i);
        const std::size_t runEnd = blank ? static_cast<std::size_t>(static_cast<const char*>(blank) - chars) : size;
        if (runEnd > i) {
            // Only a statement with a quote has blanks inside a literal.
            if (lastQuote != std::string::npos) quotes += static_cast<std::size_t>(std::count(chars + i, chars + runEnd, '\''));
            if (length != i) std::memmove(chars + length, chars + i, runEnd - i);
            length += runEnd - i;
            lastKept = false;
            i = runEnd;
            if (i == size) break;
        }
        if (length == 0) {
            ++CurrentCompile().EquationTextStart;
            continue;
        }
        bool mayGo = isDelimiter(lastKept ? KeptBlankChar : chars[length - 1]);
        // A GOTO of a routine keeps the blanks of its label for the GOTO compiler.
        if (!mayGo && CurrentRoutine > 0) {
            std::string head(chars, std::min<std::size_t>(length, 5));
            if (head.size() < 5) head += cleaned.substr(i, 5 - head.size());
            if (BeginsWithIgnoringCase(head, "GOTO ")) {
                keepTheRest(i);
                break;
            }
        }
        if (!mayGo) mayGo = i + 1 == size || isDelimiter(chars[i + 1]);
        const bool inLiteral = quotes % 2 == 1 && lastQuote != std::string::npos && lastQuote > i;
        if (inLiteral) {
            chars[length++] = ' ';
            lastKept = true;
        } else if (!mayGo) {
            SetError(BeginsWithIgnoringCase(std::string(chars, length), "IF") ? ErrIfOutsideRoutine
                                                                               : ErrMissingOperator);
            keepTheRest(i);
            break;
        }
    }
    cleaned.resize(length);
    text.swap(cleaned);
}

void ProtectStringLiterals(std::string& text) {
    std::vector<std::string>& literals = CurrentCompile().SavedStringLiterals;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find('\'', from);
        if (open == std::string::npos) return;
        const std::size_t close = text.find('\'', open + 1);
        if (close == std::string::npos) {
            const std::string statement = literals.empty() ? std::string() : literals[0];
            SetMessageParam(1, "in " + statement);
            SetError(ErrUnmatchedQuotes);
            return;
        }
        const std::size_t length = close - open - 1;
        literals.push_back(text.substr(open + 1, length));
        text.replace(open, length + 2, LiteralMarkChar + std::string(length, '&') + LiteralMarkChar);
        from = close + 1;
    }
}

void RestoreStringLiterals(std::string& text) {
    std::vector<std::string>& literals = CurrentCompile().SavedStringLiterals;
    // Nothing was set aside: no placeholder to fill and nothing to drop.
    if (literals.size() <= 1) return;
    std::size_t item = 1;
    std::size_t i = 0;
    auto isQuote = [](char c) { return c == '\'' || c == LiteralMarkChar; };
    while (i < text.size()) {
        if (!isQuote(text[i])) {
            ++i;
            continue;
        }
        std::size_t close = i + 1;
        while (close < text.size() && !isQuote(text[close])) ++close;
        if (close >= text.size()) break;
        if (item < literals.size()) {
            const std::string& saved = literals[item++];
            text.replace(i, close - i + 1, "'" + saved + "'");
            i += saved.size() + 2;
        } else {
            i = close + 1;
        }
    }
    // Every item is used once; whatever is left over belongs to no placeholder.
    if (literals.size() > 1) literals.resize(1);
}

void NormaliseEquation(std::string& text) {
    ErrorCode = 0;
    TCompileContext& compile = CurrentCompile();
    compile.TextPosShift = 0;
    // The statement as written comes first; its string is reused from one statement
    // to the next.
    std::vector<std::string>& literals = compile.SavedStringLiterals;
    if (literals.empty()) literals.emplace_back();
    literals.resize(1);
    literals[0].assign(text);
    ProtectStringLiterals(text);
    if (text.find(LiteralMarkChar) != std::string::npos) {
        for (char& c : text) {
            if (c == LiteralMarkChar) c = '\'';
        }
    }

    if (ErrorCode == 0) CheckAndSimplify(text);
    std::size_t equalsAt = std::string::npos;
    if (ErrorCode == 0) CheckStructure(text, equalsAt);
    if (ErrorCode == 0) {
        // "(left)=(right)" and the end mark, each side marked on its own ("(" before
        // both), so the length of the left side is known after a unary "+" has gone.
        text.insert(text.begin(), '(');
        text.replace(equalsAt + 1, 1, ")=(");
        text += ')';
        text += EndMarkChar;
        const std::size_t leftLength = MarkUnarySigns(text, 0, equalsAt + 2);
        MarkUnarySigns(text, leftLength + 1, text.size());
        CheckStrings(text, leftLength - 2);
    }
    if (ErrorCode == 0 && CurrentModule && CurrentModule->ComplexMode) {
        ConvertPolarNotation(text);
        ConvertPartSuffixes(text, 'R');
        ConvertPartSuffixes(text, 'I');
    }
    // Also after an error, so the statement is reported with its own literals.
    RestoreStringLiterals(text);
}

void ConvertPolarNotation(std::string& text) {
    // Each rewrite removes one angle sign; a sign that the rewrite itself writes
    // would never run out.
    const std::string_view written = "PolarToRect()";
    if (PolarAngleChar == '\0' || PolarAngleChar == ListSeparator ||
        written.find(PolarAngleChar) != std::string_view::npos)
        return;
    std::size_t p;
    while ((p = text.find(PolarAngleChar)) != std::string::npos) {
        std::size_t magnitudeStart = 0;
        for (std::size_t k = p; k > 0; --k) {
            if (OperatorPosition(text[k - 1]) > 0) {
                magnitudeStart = k;
                break;
            }
        }
        // The angle ends at the first operator outside parentheses that open after it.
        std::size_t angleEnd = text.size();
        int32_t depth = 0;
        for (std::size_t k = p + 1; k < text.size(); ++k) {
            const char c = text[k];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    angleEnd = k;
                    break;
                }
                --depth;
            } else if (depth == 0 && OperatorPosition(c) > 0) {
                angleEnd = k;
                break;
            }
        }
        const std::string magnitude = text.substr(magnitudeStart, p - magnitudeStart);
        const std::string angle = text.substr(p + 1, angleEnd - p - 1);
        text.replace(magnitudeStart, angleEnd - magnitudeStart,
                     "PolarToRect(" + magnitude + ListSeparator + angle + ")");
    }
}

void ConvertPartSuffixes(std::string& text, char part) {
    const char letter = AsciiUpper(part);
    const std::string function = letter == 'R' ? "Real(" : "Imag(";
    std::size_t i = 1;
    while (i < text.size()) {
        const bool match = text[i] == '_' && i + 1 < text.size() &&
                           AsciiUpper(text[i + 1]) == letter &&
                           (i + 2 == text.size() || IsDelimiter(text[i + 2])) && !IsDelimiter(text[i - 1]);
        if (match) {
            // The nearest delimiter before the name, not the text's first character:
            // an explicit part as the very first operand keeps its name.
            std::size_t delimiter = 0;
            for (std::size_t k = i - 1; k >= 1; --k) {
                if (IsDelimiter(text[k])) {
                    delimiter = k;
                    break;
                }
            }
            if (delimiter > 0) {
                text.erase(i + 1, 1);
                text[i] = ')';
                text.insert(delimiter + 1, function);
                i = delimiter + 1 + function.size();
                continue;
            }
        }
        ++i;
    }
}

}  // namespace qel
