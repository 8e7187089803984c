// "Select Plot Window" (which plot a plot command works on) and "Delete Plot
// Window" (empties the chosen plots): lists of the windows that hold a plot.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;

namespace qel {

class SelectPlotDlg : public QDialog {
    Q_OBJECT
public:
    explicit SelectPlotDlg(QWidget* parent = nullptr);
    QListWidget* PlotListBox() const { return list_; }
    QPushButton* OKBtn() const { return ok_; }
    // OK: the window of the chosen entry becomes CurrentPlotWindow.
    void accept() override;

private:
    QListWidget* list_;
    QPushButton* ok_;
    std::vector<int32_t> listed_;
};

class DeletePlotDlg : public QDialog {
    Q_OBJECT
public:
    explicit DeletePlotDlg(QWidget* parent = nullptr);
    QListWidget* PlotListBox() const { return list_; }
    QPushButton* DeleteBtn() const { return delete_; }

private:
    // Empties the chosen windows (recording "DeletePlot n" for each) and closes.
    void DeleteClick();
    QListWidget* list_;
    QPushButton* delete_;
    std::vector<int32_t> listed_;
};

}  // namespace qel
