/*
 * Turns the text of a coefficient table into records, checking each data row before it is
 * appended. The first bad row ends the reading with a message, and rows accepted before it stay in
 * the caller's vector.
 */
#include "solver/external/JanafCoefficientTable.h"

#include <cstdlib>
#include <sstream>
#include "core/text/TextCase.h"

namespace qel {

namespace {

bool ParseNumber(const std::string& cell, Extended& value) {
    if (cell.empty()) return false;
    char* end = nullptr;
    value = std::strtold(cell.c_str(), &end);
    // The whole cell must be used up, so "12x" or a trailing blank is refused.
    return end == cell.c_str() + cell.size();
}

}  // namespace

std::string ReadJanafCoefficientTable(const std::string& text, std::vector<TJanafRecord>& records) {
    std::istringstream in(text);
    std::string line;
    bool header = true;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream fields(line);
        // Splitting stops after the name and 17 numbers, which leaves later columns unread
        // whatever they hold.
        for (std::string cell; cells.size() < 18 && std::getline(fields, cell, ',');) cells.push_back(cell);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (cells.size() < 18) return where + "a name, three temperatures and 14 coefficients are needed";
        TJanafRecord record;
        record.Name = UpperCaseAscii(cells[0]);
        if (record.Name.empty() || record.Name.size() > JanafNameChars) {
            return where + "the name must have 1 to " + std::to_string(JanafNameChars) + " characters";
        }
        Extended numbers[17];
        for (int k = 0; k < 17; ++k) {
            if (!ParseNumber(cells[1 + k], numbers[k])) return where + "\"" + cells[1 + k] + "\" is not a number";
        }
        if (numbers[1] != JanafSwitchTemperature) return where + "the coefficient sets must switch at 1000 K";
        // Written as a negated comparison so that a NaN, which strtold accepts as a number, is
        // refused too.
        if (!(numbers[0] < numbers[2])) return where + "the lowest temperature must lie below the highest";
        record.LowestT = numbers[0];
        record.HighestT = numbers[2];
        // Numbers 0 to 2 are the temperatures, 3 to 9 the lower set and 10 to 16 the upper one.
        for (int k = 0; k < 7; ++k) {
            record.Low[k] = numbers[3 + k];
            record.High[k] = numbers[10 + k];
        }
        records.push_back(record);
    }
    if (records.empty()) return "the table holds no substance";
    return {};
}

}  // namespace qel
