// The numbered message table (ids 1 to 1048, and from 1101 the program's own), sorted by id.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qel {

struct MessageEntry {
    int32_t id;
    const char* text;
};

extern const MessageEntry kMessageTable[];
extern const std::size_t kMessageTableSize;

// The text of message id, or nullptr when the table has none.
const char* FindMessage(int32_t id);

}  // namespace qel
