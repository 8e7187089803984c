// Property functions written in equations, compiled and solved as the Solve command
// does: the values a user reads in the Solution window and the messages he is shown.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include "core/errors/ErrorState.h"
#include "support/SolvedTextTest.h"

namespace qel::test {

class PropertyTextTest : public SolvedTextTest {
protected:
    // Solves the lines; the error code they leave (0 when solved, negative for a warning).
    int32_t ErrorOf(std::initializer_list<std::string> lines) {
        Solve(Text(lines));
        return ErrorCode;
    }
    double Value(const std::string& name) { return static_cast<double>(ValueOf(name)); }
    // The text of the message the last solve left, its placeholders filled.
    static std::string MessageShown() { return ErrorCode < 0 ? MessageText : LoadMessageText(ErrorCode); }
    // A number as equation text, to 12 significant digits.
    static std::string Num(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.12g", value);
        return text;
    }
};

}  // namespace qel::test
