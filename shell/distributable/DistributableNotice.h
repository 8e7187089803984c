// The notice shown before a distributable program is built: which files outside the
// models the program used, since they must be shipped with it.
#pragma once
#include <string>
#include <vector>

namespace qel {

extern const char* const DistributableNoticeText;

// The library file of each routine loaded from a library, the file of each external
// function and procedure, each lookup file held in memory and the file of each user
// substance, in that order; each file once.
std::vector<std::string> DistributableNoticeFiles();

}  // namespace qel
