// A routine library for the tests, built as a shared object and loaded the way a
// user's library is. QEL_TEST_LISTS picks its name lists: 0 a sound library,
// 1 lists with faults (too long, bad names, missing exports), 2 no name lists.
#include <cmath>
#include <cstring>
#include <string>
#include "core/model/ExternalRoutineInterface.h"

using qel::TExternalArgNode;

namespace {

int callCount = 0;
char libraryFolder[4096] = {};

int Count(const TExternalArgNode* node) {
    int n = 0;
    for (; node; node = node->Next) ++n;
    return n;
}

void SetText(unsigned char* s, const char* text) {
    const std::size_t n = std::strlen(text);
    s[0] = static_cast<unsigned char>(n);
    std::memcpy(s + 1, text, n);
}

}  // namespace

extern "C" {

// For the tests: calls of CUBE, STATS and FSTATS so far, and the folder the program gave.
int QelTestCallCount() { return callCount; }
const char* QelTestFolder() { return libraryFolder; }
void QelSetLibraryFolder(const char* folder) { std::strncpy(libraryFolder, folder, sizeof libraryFolder - 1); }

// CUBE(x) = x^3.
long double CUBE(unsigned char* s, int32_t, int32_t, TExternalArgNode* in) {
    ++callCount;
    if (Count(in) != 1) {
        SetText(s, "CUBE takes one argument");
        return 0;
    }
    return in->Value * in->Value * in->Value;
}

// TEXTLEN('text', x) = the text's length + x; the text "fail" is refused.
long double TEXTLEN(unsigned char* s, int32_t, int32_t, TExternalArgNode* in) {
    if (Count(in) != 1) {
        SetText(s, "TEXTLEN takes a text and one number");
        return 0;
    }
    if (std::string(reinterpret_cast<char*>(s + 1), s[0]) == "fail") {
        SetText(s, "TEXTLEN refuses the text fail");
        return 0;
    }
    // A fault the routine raises and handles itself.
    volatile double zero = 0;
    volatile double ignored = 1 / zero;
    (void)ignored;
    return s[0] + in->Value;
}

// STATS('text', a, b, c : sum, product, mean); the text "neg" negates the outputs.
void STATS(unsigned char* s, int32_t, int32_t, TExternalArgNode* in, TExternalArgNode* out) {
    ++callCount;
    if (Count(in) != 3 || Count(out) != 3) {
        SetText(s, "STATS takes 3 inputs and gives 3 outputs");
        return;
    }
    const long double a = in->Value, b = in->Next->Value, c = in->Next->Next->Value;
    const long double sign = std::string(reinterpret_cast<char*>(s + 1), s[0]) == "neg" ? -1 : 1;
    out->Value = sign * (a + b + c);
    out->Next->Value = sign * a * b * c;
    out->Next->Next->Value = sign * (a + b + c) / 3;
}

// FSTATS: STATS in the FORTRAN form. A negative first input fails with code 7 and
// the text left as it was; wrong counts fail with code 2 and a message.
void FSTATS(char* text, int32_t, int32_t* errorCode, int32_t* numInputs, double* in, int32_t* numOutputs,
            double* out) {
    ++callCount;
    if (*numInputs != 3 || *numOutputs != 3) {
        std::strcpy(text, "FSTATS takes 3 inputs and gives 3 outputs");
        *errorCode = 2;
        return;
    }
    if (in[0] < 0) {
        *errorCode = 7;
        return;
    }
    const double sign = std::strcmp(text, "neg") == 0 ? -1 : 1;
    out[0] = sign * (in[0] + in[1] + in[2]);
    out[1] = sign * in[0] * in[1] * in[2];
    out[2] = sign * (in[0] + in[1] + in[2]) / 3;
}

#if QEL_TEST_LISTS == 0
void DLFNames(char* buffer) { std::strcpy(buffer, "CUBE,,TEXTLEN"); }
void DLPNames(char* buffer) { std::strcpy(buffer, "STATS"); }
void FDLNames(char* buffer) { std::strcpy(buffer, "FSTATS"); }
#elif QEL_TEST_LISTS == 1
// 5100 characters: more than the buffer holds.
void DLFNames(char* buffer) {
    std::string list;
    while (list.size() < 5100) list += "CUBE,";
    std::strcpy(buffer, list.substr(0, 5100).c_str());
}
void DLPNames(char* buffer) {
    std::strcpy(buffer, "STATS,2BAD,has blank,NOSUCHPROC,NAME_LONGER_THAN_THIRTY_CHARACTERS");
}
void FDLNames(char* buffer) { std::strcpy(buffer, "FSTATS,NOFORTRAN"); }
#endif

}  // extern "C"
