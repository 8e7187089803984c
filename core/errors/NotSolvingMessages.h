// The messages with which a model does not solve (or is not solved to its
// tolerance): each has its row, with its cause and what to try, in the help's page on
// a model that does not solve, and F1 in its box opens that row.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "core/errors/ErrorState.h"

namespace qel {

// Message table ids, in the order of the page's rows.
std::span<const int32_t> NotSolvingMessages();
bool IsNotSolvingMessage(int32_t id);

// ShowMessageDialog for a box that shows message messageId: F1 in it finds the help
// of that message, and a model that does not solve gets a line that says so.
int32_t ShowMessageDialogFor(int32_t messageId, const std::string& text, TMessageKind kind, bool beep,
                             const std::string& helpTopic = {});

}  // namespace qel
