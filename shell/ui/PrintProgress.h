// The box shown while a print runs: its Abort button or any key stops the print
// before the next window.
#pragma once
#include <QDialog>

namespace qel {

class PrintProgressBox : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressBox(QWidget* parent = nullptr);
    // Lets the box's pending messages run; true once the user asked to stop.
    bool Aborted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool aborted_ = false;
};

}  // namespace qel
