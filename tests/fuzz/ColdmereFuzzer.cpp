// Calls the refrigerant library's exports as a careless host might: any routine,
// any name (catalogue names in any case, with blanks, or bytes; every blend among
// them), help or calculation, any High, input and output lists of any length (none, null) with
// any values, the host's blank and infinite markers among them. Nothing may crash,
// read or write outside the nodes and the text, or throw out of the library.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include "coldmere/ExportCalls.h"

namespace {

using coldmere::TExternalArgNode;

struct TBytes {
    const uint8_t* data;
    std::size_t size;
    uint8_t Next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

// A name is picked by a byte that is not a multiple of 4: the entries at multiples
// of 4 are reached only through raw bytes, so every blend stands elsewhere.
const char* const Names[] = {"R12",   "r22",   "R134a", "R134a ", "R406A", "R508A", "R123",  "R14",
                             "R744",  "R729",  "R999",  "",       "RC318", "R1270", "R50",   "r600A",
                             "R407C", "R407C", "R410A", "R409A",  "R410A", "r408a", "R407B", "R407A",
                             "R404A", "R404A", "R402B", "R402A",  "R409A", "R401C", "R401B", "R401A"};

long double Value(TBytes& bytes) {
    switch (bytes.Next() % 8) {
        case 0: return 9.99E3998L;  // the host's blank marker
        case 1: return std::numeric_limits<long double>::infinity();
        case 2: return std::numeric_limits<long double>::quiet_NaN();
        case 3: return -static_cast<long double>(bytes.Next());
        default: {
            // A temperature, pressure or volume scale times a fraction.
            static const long double scales[] = {1e-3L, 1, 300, 1e5, 1e7, 1e300L};
            const long double scale = scales[bytes.Next() % 6];
            return scale * (bytes.Next() + 1) / 128.0L;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TBytes bytes{data, size};
    int functionCount = 0, procedureCount = 0;
    const coldmere::TFunctionSpec* functions = coldmere::FunctionSpecs(functionCount);
    const coldmere::TProcedureSpec* procedures = coldmere::ProcedureSpecs(procedureCount);
    while (bytes.size > 0) {
        const int routine = bytes.Next() % (functionCount + procedureCount);
        // The text: a catalogue name or raw bytes, in a 256-byte buffer.
        unsigned char text[256] = {};
        const uint8_t how = bytes.Next();
        if (how % 4 != 0) {
            const char* name = Names[how % 32];
            text[0] = static_cast<unsigned char>(std::strlen(name));
            std::memcpy(text + 1, name, text[0]);
        } else {
            text[0] = bytes.Next();
            for (int i = 1; i <= text[0]; ++i) text[i] = bytes.Next();
        }
        unsigned char* s = how == 7 ? nullptr : text;
        const int32_t high = static_cast<int32_t>(bytes.Next() % 4 == 0 ? -1 : bytes.Next());
        const int32_t mode = bytes.Next() % 8 == 0 ? -1 : 1;
        std::vector<TExternalArgNode> inputs(bytes.Next() % 9), outputs(bytes.Next() % 7);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            inputs[i].Value = Value(bytes);
            inputs[i].Next = i + 1 < inputs.size() ? &inputs[i + 1] : nullptr;
        }
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            outputs[i].Value = -999;
            outputs[i].Next = i + 1 < outputs.size() ? &outputs[i + 1] : nullptr;
        }
        TExternalArgNode* in = inputs.empty() ? nullptr : inputs.data();
        TExternalArgNode* out = outputs.empty() ? nullptr : outputs.data();
        if (routine < functionCount)
            coldmere::RunFunction(functions[routine], s, high, mode, in);
        else
            coldmere::RunProcedure(procedures[routine - functionCount], s, high, mode, in, out);
    }
    return 0;
}
