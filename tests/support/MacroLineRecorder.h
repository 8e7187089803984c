// Macro recording on from Start (after the fixture's reset of the global state) while
// it lives, as with the Macro window open: the lines that commands and dialogs record
// are kept here.
#pragma once
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "shell/macros/MacroRun.h"

namespace qel::test {

class MacroLineRecorder {
public:
    MacroLineRecorder() = default;
    void Start() {
        MacroRecording = 1;
        MacroLineSink = [this](const std::string& line) { lines.push_back(line); };
    }
    ~MacroLineRecorder() {
        MacroRecording = 0;
        MacroLineSink.Reset();
    }
    MacroLineRecorder(const MacroLineRecorder&) = delete;
    MacroLineRecorder& operator=(const MacroLineRecorder&) = delete;

    std::vector<std::string> lines;

    // Runs the recorded lines as the Macro window runs them (recording paused), on
    // the given Equations text, with the log at logPath.
    TMacroOutcome Replay(EquationWindowServices& editor, const std::string& logPath) {
        const uint8_t recording = MacroRecording;
        MacroRecording = 0;
        MacroHost host(editor);
        TMacroRequest request;
        request.name = MacroWindowName;
        request.windowLines = lines;
        request.logPath = logPath;
        const TMacroOutcome outcome = RunMacro(host, request);
        MacroRecording = recording;
        return outcome;
    }
};

}  // namespace qel::test
