// "Function Information": the functions equations can call, by category, with an
// example call to paste into the Equations window and their help. Its rules are
// in windows/FunctionInfo; this shows them.
#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include "windows/FunctionInfo.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qel {

// The Function Information dialog.
class FuncInfoDlg : public QDialog {
    Q_OBJECT
public:
    // help shows what a help button asks for; paste receives the example on Paste.
    FuncInfoDlg(FunctionInfo& info, std::function<void(const FunctionHelpRequest&)> help,
                       std::function<void(const std::string&)> paste, QWidget* parent = nullptr);

    QRadioButton* CategoryButton(int32_t category) const { return categories_[category]; }
    QListWidget* Functions() const { return functions_; }
    QListWidget* SubstanceList() const { return substances_; }
    QLineEdit* ExampleEdit() const { return example_; }
    QPushButton* PasteButton() const { return paste_; }
    QPushButton* FunctionInfoButton() const { return helpButton_; }
    QPushButton* FluidInfoButton() const { return fluidInfo_; }
    QPushButton* ViewButton() const { return view_; }

private:
    void ShowState();
    void FluidInfo();
    FunctionInfo& info_;
    std::function<void(const FunctionHelpRequest&)> help_;
    std::function<void(const std::string&)> pasteTo_;
    QRadioButton* categories_[5] = {};
    QListWidget* functions_ = nullptr;
    QListWidget* substances_ = nullptr;
    QLineEdit* example_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* fluidInfo_ = nullptr;
    QPushButton* view_ = nullptr;
    bool filling_ = false;
};

}  // namespace qel
