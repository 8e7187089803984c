/*
 * Breaks the moment down into local time; a result over 63 characters comes back empty.
 */
#include "core/text/DateTimeText.h"

namespace qel {

std::string LocalDateTimeText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return std::string(buffer, n);
}

}  // namespace qel
