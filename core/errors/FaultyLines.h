// Faulty lines of a data file read at start-up (UNITS.TXT, Constants.txt), reported
// together in one box that says where they stand.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"

namespace qel {

struct TFaultyLine {
    int32_t LineNumber = 0;              // counted from 1
    int32_t MessageId = 0;               // from the message table
    std::array<std::string, 4> Params;   // %%1 to %%4 of the message
    std::string Note;                    // said after the message, may be empty
};

// One box for the whole file: the file and line of the first fault, its message (left
// in MessageText and MessageParams) and note, and the numbers of the other faulty
// lines. closing, when not empty, ends the box. Does not set ErrorCode.
void ReportFaultyLines(const std::string& path, const std::vector<TFaultyLine>& faults, TMessageKind kind,
                       const std::string& closing = "");

}  // namespace qel
