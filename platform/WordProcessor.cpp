#include "platform/WordProcessor.h"

namespace qel::platform {

namespace {

// There is no word processor to start here: every macro that asks for one is told so.
class AbsentWordProcessor : public WordProcessor {
public:
    bool Create() override { return false; }
    void FileNew() override {}
    void FileOpen(const std::string&) override {}
    void PasteSpecial(int32_t) override {}
    void Paste() override {}
    void Insert(const std::string&) override {}
    void FileSaveAs(const std::string&) override {}
    void SetVisible(bool) override {}
    bool Quit() override { return false; }
};

AbsentWordProcessor absent;
WordProcessor* installed = nullptr;

}  // namespace

WordProcessor& CurrentWordProcessor() { return installed ? *installed : absent; }
void InstallWordProcessor(WordProcessor* processor) { installed = processor; }

}  // namespace qel::platform
