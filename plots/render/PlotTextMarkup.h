// Rules of the markup of plot texts that the writer and the size estimate of a text
// (plots/model/LabelLayout) share.
#pragma once

namespace qel::plots {

// What ends a subscript opened by "_": a blank, "=", ")" or an operator. In a fitted
// equation a name is followed by one of these (exp(b*T_1), T_1*x, T_1 + 2), the
// middle dot and the en dash standing for * and -.
constexpr bool EndsUnderscoreRun(char c) {
    return c == ' ' || c == '=' || c == ')' || c == '*' || c == '/' || c == '+' || c == '-' || c == '\xB7' ||
           c == '\x96';
}

}  // namespace qel::plots
