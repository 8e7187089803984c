/*
 * Finds the places in a text that refer to one array element by evaluating their subscripts
 * instead of comparing spelling. FindElementReferences first turns the element's own subscripts
 * into whole numbers, then looks for the base name, splits what stands in the brackets and
 * compares value by value. SubscriptReader is the recursive-descent evaluator behind both steps;
 * an empty optional passes up through it as the sign of failure.
 */
#include "windows/ElementReferences.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include "core/text/TextCase.h"
#include "core/base/NumericHelpers.h"

namespace qel {

namespace {

// A small reader of subscript expressions: sums of products of signed operands, an
// operand a whole number, a name or an expression in parentheses.
class SubscriptReader {
public:
    // Both arguments are held by reference and must outlive the reader.
    SubscriptReader(const std::string& text, const TSubscriptName& valueOf) : text_(text), valueOf_(valueOf) {}

    // The whole text must be used up: "3+1)" or "1.5" leaves characters over and gives no value.
    std::optional<Extended> Read() {
        std::optional<Extended> v = Sum();
        Skip();
        if (!v || at_ != text_.size()) return std::nullopt;
        return v;
    }

private:
    // Blanks and control characters (marks put into a shown text) stand between tokens.
    static bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
    void Skip() {
        while (at_ < text_.size() && Blank(text_[at_])) ++at_;
    }
    // Blanks before the character are consumed even when it does not match.
    bool Take(char c) {
        Skip();
        if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
        return false;
    }
    // Sum builds on Product and Product on Operand, which gives * and / their precedence over +
    // and -.
    std::optional<Extended> Sum() { return Chain(&SubscriptReader::Product, '+', '-'); }
    std::optional<Extended> Product() { return Chain(&SubscriptReader::Operand, '*', '/'); }
    // Operands read by next joined by either operator, applied from the left.
    std::optional<Extended> Chain(std::optional<Extended> (SubscriptReader::*next)(), char one, char other) {
        // Works from the left, so 7-2-1 is (7-2)-1 = 4. Quotients are not rounded on the way:
        // 3/2*2 gives 3.
        std::optional<Extended> total = (this->*next)();
        while (total) {
            const char op = Take(one) ? one : Take(other) ? other : 0;
            if (!op) break;
            const std::optional<Extended> v = (this->*next)();
            if (!v || (op == '/' && *v == 0)) return std::nullopt;
            total = op == '+' ? *total + *v : op == '-' ? *total - *v : op == '*' ? *total * *v : *total / *v;
        }
        return total;
    }
    std::optional<Extended> Operand() {
        // A sign applies to the operand right after it and may repeat, so --2 is 2.
        if (Take('-')) {
            const std::optional<Extended> v = Operand();
            return v ? std::optional<Extended>(-*v) : std::nullopt;
        }
        if (Take('+')) return Operand();
        if (Take('(')) {
            const std::optional<Extended> v = Sum();
            return v && Take(')') ? v : std::nullopt;
        }
        Skip();
        const std::size_t start = at_;
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            Extended v = 0;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) v = v * 10 + (text_[at_++] - '0');
            return v;
        }
        // A name runs up to the next blank, operator or parenthesis, so other characters belong to
        // it.
        while (at_ < text_.size() && !Blank(text_[at_]) && std::string_view("+-*/()").find(text_[at_]) == std::string_view::npos)
            ++at_;
        // No character was read, as after the plus in "3+": the expression is incomplete.
        if (at_ == start) return std::nullopt;
        const std::optional<Extended> v = valueOf_(UpperCaseAscii(text_.substr(start, at_ - start)));
        // The name's value is rounded before it enters the arithmetic: with N = 2.6, N*2 is 6 and
        // not 5.
        return v ? std::optional<Extended>(RoundToWhole(*v)) : std::nullopt;
    }

    const std::string& text_;
    const TSubscriptName& valueOf_;
    std::size_t at_ = 0;
};

// The subscripts between "[" and "]", split at the list separators outside parentheses.
std::vector<std::string> SplitSubscripts(const std::string& inside) {
    // Starts with one part, so empty brackets yield a single empty subscript, which then does not
    // read.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : inside) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth == 0 && (c == ',' || c == ';')) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

std::optional<long long> SubscriptExpressionValue(const std::string& expression, const TSubscriptName& valueOf) {
    const std::optional<Extended> v = SubscriptReader(expression, valueOf).Read();
    // Infinities, NaN and magnitudes above 2147483647 are refused before the conversion to an
    // integer.
    if (!v || !std::isfinite(static_cast<double>(*v)) || std::fabs(*v) > 2147483647.0L) return std::nullopt;
    return static_cast<long long>(RoundToWhole(*v));
}

std::vector<TTextSpan> FindElementReferences(const std::string& text, const std::string& elementName,
                                             const TSubscriptName& valueOf, const std::function<bool(char)>& isDelimiter) {
    std::vector<TTextSpan> found;
    const std::size_t open = elementName.find('[');
    // The order of the tests matters: back() is reached only once a "[" was found, so the name is
    // not empty.
    if (open == 0 || open == std::string::npos || elementName.back() != ']') return found;
    const std::string base = UpperCaseAscii(elementName.substr(0, open));
    std::vector<long long> wanted;
    for (const std::string& s : SplitSubscripts(elementName.substr(open + 1, elementName.size() - open - 2))) {
        // No name has a value here, so the element name must have numeric subscripts; T[N] finds
        // nothing.
        const std::optional<long long> v = SubscriptExpressionValue(s, [](const std::string&) { return std::nullopt; });
        if (!v) return found;
        wanted.push_back(*v);
    }
    // The search runs on the upper-case copy but its offsets are used on text, so both must have
    // the same length.
    const std::string upper = UpperCaseAscii(text);
    for (std::size_t at = upper.find(base); at != std::string::npos; at = upper.find(base, at + 1)) {
        // Skips the T inside HT[4]; a longer name such as TX[4] drops out below because no "["
        // follows the base.
        if (at > 0 && !isDelimiter(text[at - 1])) continue;
        std::size_t bracket = at + base.size();
        while (bracket < text.size() && text[bracket] == ' ') ++bracket;
        if (bracket >= text.size() || text[bracket] != '[') continue;
        const std::size_t close = text.find(']', bracket);
        if (close == std::string::npos) continue;
        const std::string inside = text.substr(bracket + 1, close - bracket - 1);
        // With T[A[1]] the first "]" closes the inner bracket, so the outer reference is passed
        // over.
        if (inside.find('[') != std::string::npos) continue;
        const std::vector<std::string> parts = SplitSubscripts(inside);
        if (parts.size() != wanted.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < parts.size() && same; ++k) {
            const std::optional<long long> v = SubscriptExpressionValue(parts[k], valueOf);
            same = v && *v == wanted[k];
        }
        // The span covers name and brackets: in "x=T[3+1]" it starts at 2 and is 7 + 1 - 2 = 6
        // long.
        if (same) found.push_back({at, close + 1 - at});
    }
    return found;
}

}  // namespace qel
