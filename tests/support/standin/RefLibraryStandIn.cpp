/*
 * Plays the library's part for the tests: each REFP32 call is logged first, then answered in
 * layers, where a later write replaces an earlier one: the ramp, the fixed outputs, the molar mass
 * and last a scripted failure. The log, scripts and component count are globals that outlive a
 * single test, so StandInReset comes first and the scripts are set before the call they concern.
 */
#include "RefLibraryStandIn.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Failure {
    int32_t code;
    bool hasText;
    std::string text;
};

std::vector<StandInRequest> requests;
// Keyed by call number, which is the size of the log before the call, so a reset starts again at
// 0.
std::map<int32_t, Failure> failures;
std::map<int32_t, double> fixedOutputs;
int32_t components = 0;

}  // namespace

extern "C" {

void StandInReset() {
    requests.clear();
    failures.clear();
    fixedOutputs.clear();
    components = 0;
}

int32_t StandInRequestCount() { return static_cast<int32_t>(requests.size()); }

// The pointer can go stale at the next REFP32 call, whose push_back may move the log.
const StandInRequest* StandInRequestAt(int32_t index) {
    return index >= 0 && index < StandInRequestCount() ? &requests[index] : nullptr;
}

void StandInFailCall(int32_t call, int32_t errorCode, const char* text) {
    failures[call] = {errorCode, text != nullptr, text != nullptr ? text : ""};
}

void StandInSetOutput(int32_t index, double value) { fixedOutputs[index] = value; }

void REFP32(char* text, int32_t length, int32_t* errorCode, int32_t* nInputs, double* inputs, int32_t* nOutputs,
            double* outputs) {
    StandInRequest request{};
    std::strncpy(request.Text, text, 255);
    request.Length = length;
    request.ErrorCode = *errorCode;
    request.InputCount = *nInputs;
    std::copy_n(inputs, std::clamp(*nInputs, 0, 20), request.Inputs);
    request.OutputCount = *nOutputs;
    const int32_t call = StandInRequestCount();
    requests.push_back(request);
    if (*errorCode == -1) components = static_cast<int32_t>(inputs[0]);
    for (int i = 0; i < 100; ++i) outputs[i] = i + 0.5;
    for (const auto& [index, value] : fixedOutputs) outputs[index] = value;
    // With two components and x1 = 0.3, L[2] becomes 37.
    if (inputs[0] == 19.01) outputs[components] = 7 + 100 * inputs[1];
    *errorCode = 0;
    if (const auto it = failures.find(call); it != failures.end()) {
        *errorCode = it->second.code;
        if (it->second.hasText) std::strncpy(text, it->second.text.c_str(), 256);
    }
}
}
