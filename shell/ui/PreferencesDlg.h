// "Preferences": options, fonts, comment and table styles, printing, plots, complex
// numbers and folders on seven pages. Its rules are in shell/PreferencesDialogModel;
// this shows them.
#pragma once
#include <QDialog>
#include <map>
#include <string>
#include "shell/PreferencesDialogModel.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qel {

class MainFrame;

class PreferencesDlg : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDlg(QWidget* parent = nullptr);

    PreferencesDialogModel& Model() { return model_; }
    QTabWidget* Pages() const { return pages_; }
    // A control by its name ("AutosaveCB", "WordwrapB", "PWidth", ...).
    template <class Control>
    Control* Find(const char* name) const {
        return findChild<Control*>(QString::fromLatin1(name));
    }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* StoreBtn() const { return store_; }
    QPushButton* CancelBtn() const { return cancel_; }

private:
    void Show(const PreferenceEntries& e);
    PreferenceEntries Taken() const;
    // A refused size: its page in front, the focus in it with its text selected.
    void ReturnTo(PreferenceEntry entry);
    void OKBtnClick();
    void StoreClick();

    PreferencesDialogModel model_;
    QTabWidget* pages_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Options > Preferences: the dialog; on OK every open window takes the settings, the
// tool bar and the recent files follow them and the equations are compiled again
// quietly.
void PreferencesCommand(MainFrame& frame);
// Every open window takes the preferences in use (after OK, and after a document
// brought its own).
void ApplyPreferencesToWindows(MainFrame& frame);

}  // namespace qel
