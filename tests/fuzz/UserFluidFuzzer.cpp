// Fuzz target: any bytes as a user property file, a Martin-Hou fluid (.MHE) when the
// first byte is even, an ideal gas (.IDG) when it is odd, must end in a record or in
// the number of the line that failed, never in a crash, a hang, an overrun or a
// leak. Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/userfluid_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "properties/basic/gases/UserIdealGas.h"
#include "properties/fluids/martinhou/MartinHouUserFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    if (size < 1) return 0;
    const bool idealGas = (data[0] & 1) != 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (idealGas) {
        TIdealGasRecord record;
        (void)ParseIdealGasText(std::string(bytes.begin(), bytes.end()), record);
    } else {
        martinhou::TMartinHouCoefficients record{};
        std::string firstLine;
        (void)ParseMartinHouFile(bytes, record, firstLine);
    }
    return 0;
}
