// The stand-in for the outside reference-fluid library that the refrigerant library's
// adapter loads: it exports REFP32, records every request (Text, Code, NIn, In) and
// answers from a table the tests fill per request kind (the Code when negative, else
// In 1), with the request's own inputs echoed into the state blocks so that a state
// reads back the inputs it was asked for. A kind can be made to fail with a Code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct TRecord {
    std::string Text;
    int32_t Code;
    int32_t NIn;
    double In[100];
};

std::vector<TRecord> records;
std::map<int32_t, std::vector<double>> answers;
std::map<int32_t, int32_t> failures;
std::string componentName = "R22         CHLORODIFLUOROMETHANE";
int32_t components = 1;
double dewVolumeConstant = 0;  // when set, the vapour of a saturation at T has V = it / T

// Writes the echoed inputs into the state block at offset.
void Echo(int32_t kind, const double* in, double* block) {
    switch (kind) {
        case 1:
        case 25:
            block[0] = in[1], block[1] = in[2];
            break;
        case 2:
            block[0] = in[1], block[3] = 1 / in[2];
            break;
        case 3:
            block[1] = in[1], block[5] = in[2];
            break;
        case 4:
            block[1] = in[1], block[6] = in[2];
            break;
        case 6:
            block[0] = in[1];
            break;
        case 7:
            block[1] = in[1];
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void RefStandInReset() {
    records.clear();
    answers.clear();
    failures.clear();
    components = 1;
    dewVolumeConstant = 0;
}

// From now on the saturated vapour at T has the molar volume a / T (L/mol).
__attribute__((visibility("default"))) void RefStandInDewVolume(double a) { dewVolumeConstant = a; }

__attribute__((visibility("default"))) int32_t RefStandInCount() { return static_cast<int32_t>(records.size()); }

// Request i: its text (up to 255 characters and a 0), Code, NIn and the 100 inputs.
__attribute__((visibility("default"))) void RefStandInRecord(int32_t i, char* text, int32_t* code, int32_t* nIn,
                                                             double* in) {
    const TRecord& r = records.at(static_cast<std::size_t>(i));
    std::strncpy(text, r.Text.c_str(), 256);
    *code = r.Code;
    *nIn = r.NIn;
    std::copy_n(r.In, 100, in);
}

__attribute__((visibility("default"))) void RefStandInAnswer(int32_t kind, const double* out, int32_t count) {
    answers[kind].assign(out, out + count);
}

__attribute__((visibility("default"))) void RefStandInFail(int32_t kind, int32_t code) { failures[kind] = code; }

__attribute__((visibility("default"))) void REFP32(char* Text, int32_t* Code, int32_t* NIn, double* In, int32_t*,
                                                   double* Out) {
    TRecord record{std::string(Text, strnlen(Text, 256)), *Code, *NIn, {}};
    std::copy_n(In, 100, record.In);
    records.push_back(record);
    const int32_t kind = *Code < 0 ? *Code : static_cast<int32_t>(In[0]);
    if (kind == -1) components = static_cast<int32_t>(In[0]);
    std::fill(Out, Out + 100, 0.0);
    if (kind == 20) {
        // The composition as given and a molar mass of 100.
        std::copy_n(In + 1, components, Out);
        Out[components] = 100;
    }
    if (kind == 8) Out[0] = 370, Out[1] = 4000, Out[2] = 4;
    if (kind == 23) Out[0] = 150, Out[1] = 500, Out[3] = 20000;
    if (auto a = answers.find(kind); a != answers.end()) std::copy(a->second.begin(), a->second.end(), Out);
    if (kind == 21) {
        std::memset(Text, ' ', 80);
        std::memcpy(Text, componentName.data(), componentName.size());
        Text[80] = '\0';
    }
    const int32_t n = components;
    Echo(kind, In, Out);
    if (kind == 6 || kind == 7) {
        Echo(kind, In, Out + n + 15);
        Echo(kind, In, Out + 2 * n + 30);
        if (kind == 6 && dewVolumeConstant > 0) Out[2 * n + 30 + 3] = dewVolumeConstant / In[1];
    }
    auto failure = failures.find(kind);
    *Code = failure == failures.end() ? 0 : failure->second;
}

}  // extern "C"
