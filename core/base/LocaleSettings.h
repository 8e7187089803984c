// The decimal separator the program works with: the locale's, made "." or "," at
// start-up. Number reading and writing follows it.
#pragma once

namespace qel {

extern char DecimalSeparator;

}  // namespace qel
