// Equations solved by a program whose USERLIB holds a user ideal gas, MyN2 (the
// N2 file of MyN2GasFile.h), known by the name on its file's first line.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include "properties/MyN2GasFile.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {

class UserGasTextTest : public PropertyTextTest {
protected:
    std::string StartFolder() override {
        namespace fs = std::filesystem;
        folder_ = MakeTempFolder();
        for (const char* name : {"QEL.DFT", "UNITS.TXT", "Constants.txt"})
            fs::copy_file(fs::path(ProgramDataFolder()) / name, fs::path(folder_) / name);
        fs::create_directories(folder_ + "/USERLIB");
        path_ = folder_ + "/USERLIB/MYN2.IDG";
        WriteGas();
        return folder_;
    }
    void TearDown() override {
        PropertyTextTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The N2 file, with line `line` (1-based) replaced by text.
    void WriteGas(int line = 0, const std::string& text = {}) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        int k = 0;
        for (const char* original : kN2Lines) out << (++k == line ? text : std::string(original)) << "\r\n";
    }
    std::string folder_, path_;
};

}  // namespace qel::test
