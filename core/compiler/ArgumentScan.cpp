/*
 * Walks the text of one call from its opening parenthesis to the matching one, counting arguments
 * and noting where the last separator and the close stand. In extract mode a quoted literal is cut
 * out and pooled first, so the count and positions describe the shortened text. An argument that
 * is an array range counts once per element, and a call record, when given, gets an item for each.
 * Errors go through SetError, and the result returned then has Close 0.
 */
#include "core/compiler/ArgumentScan.h"

#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/text/StringPool.h"

namespace qel {

namespace {

// Takes the first quoted literal that forms a whole argument of the call out of the
// text, with the separator that belongs to it; returns its pool index or 0.
int32_t ExtractLiteral(std::string& text, int32_t open) {
    // The 1-based open, used as a 0-based index, is the character after the parenthesis, so text[i
    // - 1] below stays inside the text.
    int32_t depth = 1;
    for (std::size_t i = static_cast<std::size_t>(open); i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return 0;
        if (c != '\'') continue;
        const std::size_t close = text.find('\'', i + 1);
        if (close == std::string::npos) return 0;
        const char before = text[i - 1];
        const char after = close + 1 < text.size() ? text[close + 1] : '\0';
        const bool wholeArgument =
            depth == 1 && (before == '(' || before == ListSeparator) && (after == ')' || after == ListSeparator);
        if (!wholeArgument) {
            // Jumping to the closing quote keeps parentheses and separators inside the literal
            // from being counted.
            i = close;
            continue;
        }
        const int32_t index = PoolString(text.substr(i + 1, close - i - 1));
        // One neighbouring separator goes too, so no empty argument is left: F('a',x) and F(x,'a')
        // both become F(x), while F('a') becomes F().
        if (after == ListSeparator) {
            text.erase(i, close - i + 2);
        } else if (before == ListSeparator) {
            text.erase(i - 1, close - i + 2);
        } else {
            text.erase(i, close - i + 1);
        }
        return index;
    }
    return 0;
}

}  // namespace

TArgumentScan ScanArguments(std::string& text, int32_t open, bool extractLiteral, TCallRecord* record) {
    TArgumentScan scan;
    if (open < 1 || static_cast<std::size_t>(open) > text.size() || text[CharIndex(open)] != '(') {
        SetError(ErrUnmatchedParentheses);
        return scan;
    }
    bool extracted = false;
    if (extractLiteral) {
        scan.LiteralIndex = ExtractLiteral(text, open);
        extracted = scan.LiteralIndex > 0;
    }
    int32_t depth = 1;
    int32_t brackets = 0;
    int32_t argument = 0;
    std::size_t argumentStart = static_cast<std::size_t>(open);
    bool holdsRange = false;
    bool holdsMore = false;

    // Books the argument that ends just before end; false once an error is set. F(X[1..3],y) books
    // 3 items, then 1, so Count is 4.
    auto endArgument = [&](std::size_t end) -> bool {
        int64_t items = 1;
        if (holdsRange) {
            // A range stands for its elements only as a whole argument; inside an
            // expression its elements would become operands of the wrong operator.
            if (holdsMore) {
                SetError(ErrSyntax);
                return false;
            }
            int32_t error = 0;
            items = static_cast<int64_t>(ListRangeElements(text.substr(argumentStart, end - argumentStart), error).size());
            if (error) {
                SetError(error);
                return false;
            }
        }
        // The length test keeps an empty argument from being judged by the character before it.
        const bool stringVariable = end > argumentStart && text[end - 1] == '$';
        if (argument == 0 && stringVariable && !extracted) scan.LiteralIndex = -1;
        if (record) {
            // In extract mode the first argument's item carries LiteralIndex instead of 0.
            const int32_t first = extractLiteral && argument == 0 ? scan.LiteralIndex : 0;
            for (int64_t k = 0; k < items; ++k) AppendCallItem(record, k == 0 ? first : -1);
        }
        scan.Count += static_cast<int32_t>(items);
        ++argument;
        holdsRange = false;
        holdsMore = false;
        return true;
    };

    std::size_t i = static_cast<std::size_t>(open);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                SetError(ErrMissingQuoteMark);
                return scan;
            }
            if (depth == 1 && brackets == 0) holdsMore = true;
            i = close;
            continue;
        }
        if (c == '(') {
            if (depth == 1 && brackets == 0) holdsMore = true;
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                // An empty list has no argument.
                if (!(argument == 0 && i == argumentStart) && !endArgument(i)) return scan;
                scan.Close = static_cast<int32_t>(i) + 1;
                break;
            }
        } else if (c == '[') {
            // Only an outermost bracket looks ahead for a range; nested ones lie in the stretch it
            // has already searched.
            if (depth == 1 && brackets == 0) {
                int32_t nested = 0;
                std::size_t k = i;
                for (; k < text.size(); ++k) {
                    if (text[k] == '[') ++nested;
                    if (text[k] == ']' && --nested == 0) break;
                }
                if (text.substr(i, k - i).find("..") != std::string::npos) holdsRange = true;
            }
            // Until the bracket closes, separators belong to the subscripts and do not end the
            // argument.
            ++brackets;
        } else if (c == ']') {
            if (brackets > 0) --brackets;
        } else if (c == ListSeparator && depth == 1 && brackets == 0) {
            if (!endArgument(i)) return scan;
            scan.LastSeparator = static_cast<int32_t>(i) + 1;
            argumentStart = i + 1;
        } else if (depth == 1 && brackets == 0 && IsDelimiter(c)) {
            // A delimiter beside a range makes the range only part of the argument, which
            // endArgument refuses.
            holdsMore = true;
        }
    }
    // Reached with Close still 0 only when the text ran out before the matching parenthesis.
    if (scan.Close == 0) SetError(ErrUnmatchedParentheses);
    return scan;
}

}  // namespace qel
