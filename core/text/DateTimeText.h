// A moment as the program shows it in logs, on printed pages and in questions.
#pragma once
#include <ctime>
#include <string>

namespace qel {

// The moment in the locale's short date and long time ("%x %X"), local time.
std::string LocalDateTimeText(std::time_t moment);

}  // namespace qel
