// A short account of what start-up loaded, for the command line.
#pragma once
#include <string>

namespace qel {

std::string DescribeLoadedData();

}  // namespace qel
