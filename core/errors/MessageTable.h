// The numbered message table (ids 1 to 1048, and from 1101 the program's own), sorted by id.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qel {

struct MessageEntry {
    int32_t id;
    const char* text;
};

extern const MessageEntry kMessageTable[];
extern const std::size_t kMessageTableSize;

// The text of message id, or nullptr when the table has none.
const char* FindMessage(int32_t id);

// Message id with %%1..%%4 filled in from params (index 1..4), left to right, cut to
// 255 characters: what LoadMessageText does with MessageParams.
std::string LoadMessageText(int32_t id, const std::array<std::string, 5>& params);
std::string FillMessagePlaceholders(const std::string& source, const std::array<std::string, 5>& params);

}  // namespace qel
