// Builds a distributable program: a copy of the running program with the unit list,
// the models, the defaults block, the header and the marker appended. The file is
// written under a temporary name beside the target and renamed to it only when
// every byte is written; any failure removes it and is reported.
#pragma once
#include <cstdint>
#include <string>
#include "shell/distributable/DistributableDialogModel.h"

namespace qel {

struct TBuildResult {
    bool Built = false;
    int32_t Models = 0;  // the models the built program holds
    // What stopped the build: a message id with its %%1, or an I/O code with the file.
    int32_t Message = 0;
    std::string Param;
    int32_t IoCode = 0;
    std::string IoPath;
};

// Builds setup's program at target from programFile. Nothing is shown.
TBuildResult BuildDistributableProgram(const DistributableDialogModel& setup, const std::string& programFile,
                                       const std::string& target);
// What the user is told of a program built at target: its name and its models.
std::string BuiltProgramText(const TBuildResult& result, const std::string& target);
// Shows the message of a failed build.
void ReportBuildFailure(const TBuildResult& result);

}  // namespace qel
