// The About box: the program's name and version. At start-up it stays up as a splash
// while the libraries load ("Loading libraries..."), then waits for a key without
// Ctrl or its OK button; Help > About shows it the same way.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace qel {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Shown without waiting, the loading line under the version.
    void ShowLoading();
    // Until a key without Ctrl or a click on OK; the loading line gives way to OK.
    void WaitEvent();

    QPushButton* OkButton() const { return ok_; }
    QLabel* LoadingLabel() const { return loading_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* loading_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qel
