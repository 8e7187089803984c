// The main window as the File commands see it, for a program run without one (a
// macro from the command line without a display): the document's name, its
// auto-save file and the recent files, kept in memory; nothing is shown.
#pragma once
#include <string>
#include "core/base/KeptFiles.h"
#include "shell/FileCommands.h"

namespace qel {

class HeadlessFileWindows : public FileCommandWindows {
public:
    std::string DocumentFile() override { return document_; }
    void SetDocumentFile(const std::string& path) override {
        SetKeptModelFile(path);
        document_ = path;
    }
    std::string& AutoSaveFile() override { return autoSave_; }
    RecentFileList& RecentFiles() override { return recent_; }

private:
    std::string document_;
    std::string autoSave_;
    RecentFileList recent_;
};

}  // namespace qel
