// Writes the JANAF data file from a table of NASA 7-coefficient polynomials:
//   janafwrite OUTPUT TABLE [LEADING]
// LEADING, when given, is a file copied in front of the data (the routine library
// that carries the data); the records follow it and the file ends with their offset.
#include <cstdio>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "solver/external/JanafCoefficientTable.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: janafwrite OUTPUT TABLE [LEADING]\n");
        return 2;
    }
    std::vector<uint8_t> table, leading;
    if (!qel::ReadWholeFile(argv[2], table)) {
        std::fprintf(stderr, "janafwrite: cannot read %s\n", argv[2]);
        return 1;
    }
    if (argc == 4 && !qel::ReadWholeFile(argv[3], leading)) {
        std::fprintf(stderr, "janafwrite: cannot read %s\n", argv[3]);
        return 1;
    }
    std::vector<qel::TJanafRecord> records;
    const std::string error = qel::ReadJanafCoefficientTable(std::string(table.begin(), table.end()), records);
    if (!error.empty()) {
        std::fprintf(stderr, "janafwrite: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (const int code = qel::WriteJanafFile(argv[1], leading, records); code != 0) {
        std::fprintf(stderr, "janafwrite: cannot write %s (I/O error %d)\n", argv[1], code);
        return 1;
    }
    return 0;
}
