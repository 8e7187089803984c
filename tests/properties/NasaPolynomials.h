// The NASA polynomial file (McBride, Gordon and Reno, NASA TM-4513, 1993) kept with
// the test data: the reference the ideal-gas models are compared with.
#pragma once
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "support/QelTest.h"

namespace qel::test {

// One gas: Cp, H and S at 1 bar in kJ/kmol(-K), T in K.
struct Nasa7 {
    Extended Tmid = 1000;
    std::array<Extended, 7> Low{}, High{};
    const std::array<Extended, 7>& At(Extended t) const { return t <= Tmid ? Low : High; }
    Extended Cp(Extended t) const {
        const auto& a = At(t);
        return R * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
    }
    Extended H(Extended t) const {
        const auto& a = At(t);
        return R * t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5))) + a[5] / t);
    }
    Extended S(Extended t) const {
        const auto& a = At(t);
        return R * (a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4))) + a[6]);
    }
    static constexpr Extended R = 8.314462618L;  // kJ/kmol-K
};

inline std::map<std::string, Nasa7> ReadNasaFile() {
    std::ifstream in(TestDataFolder() + "/gases/nasa7-polynomials.csv");
    std::map<std::string, Nasa7> gases;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::stringstream fields(line);
        std::string name, cell;
        std::getline(fields, name, ',');
        std::vector<Extended> numbers;
        for (int k = 0; k < 17 && std::getline(fields, cell, ','); ++k) numbers.push_back(std::stold(cell));
        Nasa7 gas;
        gas.Tmid = numbers[1];
        for (int k = 0; k < 7; ++k) {
            gas.Low[k] = numbers[3 + k];
            gas.High[k] = numbers[10 + k];
        }
        gases[name] = gas;
    }
    return gases;
}

}  // namespace qel::test
