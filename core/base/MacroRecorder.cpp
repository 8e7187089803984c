#include "core/base/MacroRecorder.h"

#include "core/base/RunState.h"

namespace qel {

THook<void(const std::string&)> MacroLineSink{"MacroLineSink"};

void RecordMacroLine(const std::string& line) {
    // A macro that plays clears MacroRecording while it runs: its own commands are
    // not written twice.
    if (MacroRecording == 0 || !MacroLineSink) return;
    MacroLineSink(line);
}

}  // namespace qel
