// Fuzz target: any bytes as a lookup file, read in the form the first byte picks
// (binary .LKT, comma-separated .CSV, text), as the Lookup table and as the lookup
// functions take it, must end in a table or a message, never in a crash, a hang, an
// overrun or a leak. A file that reads becomes a Lookup table, which is written in
// all three forms; the binary form must read again. The second byte's low bit picks
// the decimal comma. Built with -DQEL_FUZZ=ON and clang; run e.g.
//   build-fuzz/bin/lookup_fuzzer -max_total_time=600 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "core/base/LocaleSettings.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "tables/LookupTableFiles.h"
#include "tables/TableForm.h"
#include "FuzzSession.h"

QEL_FUZZ_SESSION("lookup_fuzzer")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qel;
    if (size < 2) return 0;
    const uint8_t form = data[0] % 3;
    const bool comma = (data[1] & 1) != 0;
    data += 2;
    size -= 2;
    DecimalSeparator = comma ? ',' : '.';
    ListSeparator = comma ? ';' : ',';
    BuildCharacterSets(DecimalSeparator);

    const std::vector<uint8_t> bytes(data, data + size);
    const std::string text(bytes.begin(), bytes.end());
    TTableSection section;
    bool read = false;
    switch (form) {
    case 0: read = ParseLookupBinary(bytes, "fuzz.lkt", section); break;
    case 1: read = ParseLookupCsv(text, "fuzz.csv", section); break;
    default: read = ParseLookupText(text, "fuzz.txt", section); break;
    }
    if (read) {
        // The lookup functions' record of the same file.
        TLookupFile record;
        TTableSection copy = section;
        TakeLookupColumns(copy, record);
        FreeLookupColumns(&record);
        // The Lookup table window's, written back in every form.
        if (std::unique_ptr<TTableForm> table = TTableForm::CreateFromSection(section)) {
            (void)LookupTableText(*table);
            (void)LookupTableCsv(*table);
            TTableSection again;
            if (!ParseLookupBinary(LookupTableBinary(*table), "again.lkt", again)) std::abort();
        }
    }
    ClearErrorState();
    ResetModel();
    ClearStringPool();
    return 0;
}
