// Reads a NIST statistical reference data set (tests/data/strd): its observations,
// its certified estimates with their standard deviations, R-squared for the linear
// sets, the residual standard deviation and the two start points of the nonlinear
// ones.
#pragma once
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "support/QelTest.h"

namespace qel::test {

// Turns the text of a data file into numbers that a test can compare with its own results.
// ReadStrd finds in the header which lines hold the observations and which the certified values,
// splits those lines with StrdNumbers and files the numbers by the shape of the line. StrdDigits
// then rates a computed value against a certified one.
struct TStrdSet {
    std::vector<std::vector<Extended>> Rows;   // y, x1, x2 ...
    std::vector<Extended> Certified;
    std::vector<Extended> CertifiedSd;
    // One pair per coefficient, in the order of Certified; stays empty for a linear set.
    std::vector<std::array<Extended, 2>> Starts;
    Extended RSquared = 0;
    Extended ResidualSd = 0;

    // Every row must hold more than c numbers, since the index is not checked.
    std::vector<Extended> Column(std::size_t c) const {
        std::vector<Extended> v;
        for (const auto& row : Rows) v.push_back(row[c]);
        return v;
    }
};

inline std::vector<Extended> StrdNumbers(const std::string& line) {
    std::vector<Extended> numbers;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const long double v = std::strtold(word.c_str(), &end);
        // Only a word that is a number to its last character counts, so "b1 = 500 250 238.9 2.7"
        // gives four numbers: the name and the sign drop out.
        if (end && *end == '\0') numbers.push_back(v);
    }
    return numbers;
}

// A file that cannot be opened gives no lines and so an empty set, which callers can tell by its
// empty Rows.
inline TStrdSet ReadStrd(const std::string& name) {
    std::ifstream in(TestDataFolder() + "/strd/" + name + ".dat");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    TStrdSet set;
    std::string header;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 12); ++i) header += lines[i] + "\n";
    std::smatch m;
    const auto range = [&](const char* what, int& a, int& b) {
        const std::regex re(std::string(what) + R"(\s*\(lines\s+(\d+)\s+to\s+(\d+)\))");
        if (!std::regex_search(header, m, re)) return false;
        a = std::stoi(m[1]);
        b = std::stoi(m[2]);
        return true;
    };
    int a = 0, b = 0;
    if (range("Data", a, b)) {
        // The header counts lines from 1 and includes the last one.
        for (int i = a; i <= b; ++i) set.Rows.push_back(StrdNumbers(lines[static_cast<std::size_t>(i - 1)]));
    }
    const bool nonlinear = header.find("Starting Values") != std::string::npos ||
                           header.find("Nonlinear") != std::string::npos;
    if (range("Certified Values", a, b)) {
        for (int i = a; i <= b; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i - 1)];
            const std::vector<Extended> n = StrdNumbers(line);
            if (nonlinear && line.find('=') != std::string::npos && n.size() == 4) {
                set.Starts.push_back({n[0], n[1]});
                set.Certified.push_back(n[2]);
                set.CertifiedSd.push_back(n[3]);
            } else if (!nonlinear && std::regex_search(line, std::regex(R"(^\s*B\d+\s)")) && n.size() == 2) {
                set.Certified.push_back(n[0]);
                set.CertifiedSd.push_back(n[1]);
            } else if (line.find("R-Squared") != std::string::npos && !n.empty()) {
                set.RSquared = n[0];
            } else if (line.find("Standard Deviation") != std::string::npos && n.size() == 1) {
                // A heading with these words but no number is passed over by the size test.
                set.ResidualSd = n[0];
            }
        }
    }
    return set;
}

// Correct digits of a value: -log10 of the relative error (of the absolute error
// where the certified value is 0), at most 15.
inline double StrdDigits(Extended computed, Extended certified) {
    const Extended error = certified == 0 ? std::fabs(computed) : std::fabs((computed - certified) / certified);
    if (error == 0) return 15;
    // 99.9 against 100 is an error of 0.001, so 3 digits; an error above 1 gives a negative
    // result.
    return std::min(15.0, static_cast<double>(-std::log10(error)));
}

}  // namespace qel::test
