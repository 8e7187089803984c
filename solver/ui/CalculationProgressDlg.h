// The Calculation Progress window on Qt: a modeless dialog without border icons that
// shows what TProgressDlg (solver/CalculationProgress.h) tells it, and hands the
// Abort and Continue clicks back when the logic pumps the message queue.
#pragma once
#include <QDialog>
#include <array>
#include "platform/ProgressWindow.h"

class QEventLoop;
class QLabel;
class QPushButton;
class QTableWidget;
class QFrame;

namespace qel {

class CalculationProgressDlg : public QDialog, public platform::ProgressWindow {
    Q_OBJECT
public:
    explicit CalculationProgressDlg(QWidget* parent = nullptr);
    ~CalculationProgressDlg() override;

    bool Displays() const override { return true; }
    void Show() override;
    void Hide() override;
    void SetCaption(const std::string& caption) override;
    void SetText(platform::ProgressItem item, const std::string& text) override;
    void SetItemVisible(platform::ProgressItem item, bool visible) override;
    void SetGridRows(const std::vector<platform::ProgressGridRow>& rows) override;
    void BringToFront(bool takeFocus) override;
    void SetBusyCursor(bool busy) override;
    void ProcessMessages() override;
    void WaitForMessages(uint32_t maxMs) override;
    platform::ProgressEvents TakeEvents() override;

    // The widget of a part (a label, a button, the grid or the bevel).
    QWidget* Item(platform::ProgressItem item) const { return items_[static_cast<int>(item)]; }
    QLabel* Label(platform::ProgressItem item) const;
    QPushButton* AbortButton() const { return abort_; }
    QPushButton* ContinueButton() const { return continue_; }
    QTableWidget* Grid() const { return grid_; }

public slots:
    // Esc must not close the window: it reaches the calculation through the Esc poll.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AbortClicked();
    void ContinueClicked();

    std::array<QWidget*, platform::ProgressItemCount> items_{};
    QPushButton* abort_ = nullptr;
    QPushButton* continue_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QFrame* bevel_ = nullptr;
    platform::ProgressEvents events_;
    QEventLoop* waitLoop_ = nullptr;
    bool busyCursor_ = false;
};

// Makes every calculation show its progress in a CalculationProgressDlg.
void InstallQtProgressWindows();

}  // namespace qel
