// Fuzz target: any bytes as a document (.QEL) or library (.LIB) file are read and
// must end in a model or a message, never in a crash, a hang, an overrun or a leak.
// A document that reads is opened into the model, saved again, and the saved form
// must read once more. Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/document_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "shell/DocumentFile.h"
#include "shell/DocumentImage.h"
#include "shell/LibraryFile.h"
#include "FuzzSession.h"

QEL_FUZZ_SESSION("document_fuzzer")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    const std::vector<uint8_t> bytes(data, data + size);
    const double program = VersionTextNumber(VersionString);
    TDocumentImage image;
    const TDocumentReadResult result = DecodeDocument(bytes, image, program);
    if (result.Message == 0) {
        ApplyDocument(image, result.Version);
        TDocumentImage again;
        if (DecodeDocument(EncodeDocument(CaptureDocument(false)), again, program).Message != 0) std::abort();
    }
    TLibraryImage library;
    DecodeLibraryFile(bytes, library);
    ClearErrorState();
    ResetModel();
    return 0;
}
