// A number as a model's text gives it: 15 significant digits, the most a double keeps
// through a text and back.
#pragma once
#include <cstdio>
#include <string>

namespace qel::test {

inline std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace qel::test
