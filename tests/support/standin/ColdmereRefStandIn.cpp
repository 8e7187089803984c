// The stand-in for the outside reference-fluid library that the refrigerant library's
// adapter loads: it exports REFP32, records every request (Text, Code, NIn, In) and
// answers from a table the tests fill per request kind (the Code when negative, else
// In 1), with the request's own inputs echoed into the state blocks so that a state
// reads back the inputs it was asked for. A kind can be made to fail with a Code.
//
// Switched to its model, it answers the flash, saturation, dew-slope and quality
// requests from a small fluid of its own instead, so that the adapter's iterations
// have a state that moves with their inputs: a gas of constant second virial
// coefficient, PV = RT + BP, with cp = 4R, and a vapour-pressure curve
// ln(P/Pc) = K (1 - Tc/T) whose latent heat R K Tc leaves a liquid of fixed volume.
// A flash state on the liquid side of that curve below Tc has the quality 0.
#include <algorithm>
#include <cmath>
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
bool model = false;

// The model fluid, molar units of the library (K, kPa, L/mol, J/mol).
namespace fluid {
constexpr double R = 8.314462618, B = -0.05, cp = 4 * R, Tc = 370, Pc = 4000, K = 6, T0 = 300, P0 = 100;
constexpr double LiquidVolume = 0.08, Superheated = 998;
double SaturationPressure(double T) { return Pc * std::exp(K * (1 - Tc / T)); }
double SaturationTemperature(double P) { return Tc / (1 - std::log(P / Pc) / K); }
double Enthalpy(double T, double P) { return cp * T + B * P; }
double Entropy(double T, double P) { return cp * std::log(T / T0) - R * std::log(P / P0); }

// A state block from T and P.
void Fill(double T, double P, double q, double* block) {
    block[0] = T, block[1] = P, block[3] = R * T / P + B, block[5] = Enthalpy(T, P), block[6] = Entropy(T, P);
    block[7] = cp - R, block[8] = cp, block[9] = std::sqrt(cp / (cp - R) * R * T / 0.1), block[10] = q;
}

double FlashQuality(double T, double P) {
    return T < Tc && P > SaturationPressure(T) * (1 + 1e-9) ? 0 : Superheated;
}

// Answers a flash or saturation request of the model; true when it was one.
bool Answer(int32_t kind, const double* in, int32_t n, double* out) {
    double T = 0, P = 0;
    switch (kind) {
        case 1:
        case 25: T = in[1], P = in[2]; break;
        case 2: T = in[1], P = R * T / (1 / in[2] - B); break;
        case 3: P = in[1], T = (in[2] - B * P) / cp; break;
        case 4: P = in[1], T = T0 * std::exp((in[2] + R * std::log(P / P0)) / cp); break;
        case 6:
        case 7: {
            T = kind == 6 ? in[1] : SaturationTemperature(in[1]);
            P = kind == 6 ? SaturationPressure(T) : in[1];
            const double latent = R * K * Tc;
            double* liquid = out + n + 15;
            double* vapour = out + 2 * n + 30;
            Fill(T, P, 1, vapour);
            Fill(T, P, 0, liquid);
            liquid[3] = LiquidVolume, liquid[5] = vapour[5] - latent, liquid[6] = vapour[6] - latent / T;
            return true;
        }
        case 33: out[0] = SaturationPressure(in[1]) * K * Tc / (in[1] * in[1]); return true;
        case 29: out[0] = in[1]; return true;
        default: return false;
    }
    Fill(T, P, FlashQuality(T, P), out);
    return true;
}
}  // namespace fluid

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
    model = false;
}

// From now on the flash, saturation, dew-slope and quality requests are answered by the
// model fluid.
__attribute__((visibility("default"))) void RefStandInModel() { model = true; }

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
    const int32_t n = components;
    if (model && fluid::Answer(kind, In, n, Out)) {
        auto failure = failures.find(kind);
        *Code = failure == failures.end() ? 0 : failure->second;
        return;
    }
    if (kind == 21) {
        std::memset(Text, ' ', 80);
        std::memcpy(Text, componentName.data(), componentName.size());
        Text[80] = '\0';
    }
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
