// Where an array element stands in an equation's text: written plainly (T[4]) or
// through index expressions that the compile reduced to its subscripts (T[3+1],
// T[N+1] with N = 3, A[k*2, 1]). The expressions take integers, names of the
// module's variables (their values, rounded to whole numbers) and + - * /, as
// subscripts do.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// The value of a name written in a subscript; nullopt when the name means nothing.
using TSubscriptName = std::function<std::optional<Extended>(const std::string& upperName)>;

struct TTextSpan {
    std::size_t Start = 0;
    std::size_t Length = 0;
    bool operator==(const TTextSpan&) const = default;
};

// Every whole-word reference in text to the element named elementName ("T[4]",
// "A[2,3]"; case ignored); isDelimiter tells which characters end a name. Control
// characters in the text (marks) count as blanks inside subscripts.
std::vector<TTextSpan> FindElementReferences(const std::string& text, const std::string& elementName,
                                             const TSubscriptName& valueOf, const std::function<bool(char)>& isDelimiter);

// The value of one subscript expression; nullopt when it does not read.
std::optional<long long> SubscriptExpressionValue(const std::string& expression, const TSubscriptName& valueOf);

}  // namespace qel
