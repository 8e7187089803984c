// Reads generated lookup files of growing size (comma-separated numbers; the same
// with a first column of all different texts, "csv$"; and the text form with header
// lines) and prints
// the time per megabyte of each: reading must take time in proportion to the file's
// size, so the figure stays flat from the smallest file to the largest (60 MB, under
// the 64 MB read limit). Argument: the largest size in MB (default 60).
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/BenchTimer.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/TableSection.h"
#include "core/text/StringPool.h"

namespace {

// texts: a first column of different texts, else numbers alone.
std::string CsvFile(std::size_t bytes, bool texts) {
    std::string text;
    text.reserve(bytes + 64);
    for (long row = 1; text.size() < bytes; ++row)
        text += (texts ? "'pipe " + std::to_string(row) + "'," : std::to_string(row * 7) + ",") + std::to_string(row) + ".25,\r\n";
    return text;
}

std::string TextFile(std::size_t bytes) {
    std::string text = "-1 -3\r\nF2 Temperature [C]\r\nE3 Pressure [kPa]\r\nA3 Flow\r\n";
    text.reserve(bytes + 64);
    for (long row = 1; text.size() < bytes; ++row)
        text += std::to_string(row) + "\t" + std::to_string(row * 3) + ".5\t1.25E-3\t\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qel;
    const int largest = argc > 1 ? std::atoi(argv[1]) : 60;
    if (largest < 1 || largest > 63) {
        std::fprintf(stderr, "usage: lookup_read_bench [LARGEST_MB (1..63)]\n");
        return 2;
    }
    std::printf("%-6s %8s %10s %12s\n", "form", "MB", "rows", "cpu s/MB");
    for (const char* form : {"csv", "csv$", "text"}) {
        const bool csv = form[0] == 'c';
        for (int mb = 1; mb <= largest; mb = mb < largest && mb * 4 > largest ? largest : mb * 4) {
            const std::size_t bytes = std::size_t(mb) << 20;
            const std::string text = csv ? CsvFile(bytes, form[3] == '$') : TextFile(bytes);
            ClearStringPool();
            ClearErrorState();
            TTableSection section;
            bool read = false;
            const TBenchTimes t = TimeBenchStep([&] {
                read = csv ? ParseLookupCsv(text, "BENCH.CSV", section) : ParseLookupText(text, "BENCH.TXT", section);
            });
            if (!read) {
                std::fprintf(stderr, "the %d MB file was not read (message %d)\n", mb, ErrorCode);
                return 1;
            }
            std::printf("%-6s %8d %10d %12.3f\n", form, mb, section.Rows, t.cpu / mb);
            if (mb == largest) break;
        }
    }
    return 0;
}
