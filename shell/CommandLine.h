// What the program reads from its command line at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// True when any argument holds "/MULT" (any case, anywhere in it): the program
// then starts without looking for a running copy.
bool HasMultipleCopiesSwitch(const std::vector<std::string>& args);

// The model number (1 to 5) a distributable program opens: the second character of
// the first argument that begins with "/" and whose second character is a digit 1
// to 5 ("/3x" gives 3, "/12" gives 1); 1 when there is none.
int32_t GetModelLevel(const std::vector<std::string>& args);

struct StartupArguments {
    std::string firstArgument;   // at most 255 characters; empty when none
    bool automationRun = false;  // the first argument names a macro file (.VUV)
    bool hiddenStart = false;    // the first argument is /HIDE
    // A document is to be opened at start (no macro run, no hidden start): the first
    // argument that is no switch, so "/MULT model.txt" opens model.txt.
    bool openDocument = false;
    std::string documentName;    // at most 255 characters
    // Arguments beginning with "/" that the program does not know; they are passed over.
    std::vector<std::string> unknownSwitches;
};

// Reads the arguments (without the program's name). In distributable mode only the
// model number is read, so nothing here applies.
StartupArguments ReadStartupArguments(const std::vector<std::string>& args, bool distributable);

}  // namespace qel
