// Starts another program from its words (the program, then its arguments) without a
// shell, so that nothing in them is interpreted, and tells whether it still runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel::platform {

struct StartedProgram {
    int64_t Id = -1;      // the process; -1 when it did not start
    int32_t Error = 0;    // the system's error number when it did not start
    bool Missing = false; // the program file was not found
};

StartedProgram StartProgram(const std::vector<std::string>& words);
// False once the program has ended (its end is collected).
bool ProgramRunning(int64_t id);
// No longer waited for: its end is collected whenever it comes.
void ReleaseProgram(int64_t id);

}  // namespace qel::platform
