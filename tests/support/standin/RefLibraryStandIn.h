// A stand-in for the outside reference-fluid library REFP32: a shared library of
// the tests' own that records every request it receives and answers it, so that
// the procedure's file lists, codes, inputs and output positions can be checked.
#pragma once
#include <cstdint>

struct StandInRequest {
    char Text[256];
    int32_t Length;
    int32_t ErrorCode;  // on entry
    int32_t InputCount;
    double Inputs[20];
    int32_t OutputCount;  // the library output count handed in
};

// Answers: by default every call succeeds and fills L[i] = i + 0.5; a call with the
// entry code 19.01 (a molar mass) puts 7 + 100 x1 into L[n], n the component count
// of the setup call. A failure can be scripted for one call.
extern "C" {
void StandInReset();
int32_t StandInRequestCount();
const StandInRequest* StandInRequestAt(int32_t index);
// Call number `call` (from 0) returns the error code and, unless text is null, the text.
void StandInFailCall(int32_t call, int32_t errorCode, const char* text);
// Every later answer puts value into L[index].
void StandInSetOutput(int32_t index, double value);
}
