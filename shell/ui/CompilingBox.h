// The Compiling box: a small stay-on-top window showing the number of the line
// being compiled, with an Abort button. A click on Abort, or any key but Shift,
// asks the compile driver to stop.
#pragma once
#include <QDialog>
#include "core/compiler/CompileDriver.h"

class QLabel;
class QPushButton;

namespace qel {

class CompilingBox : public QDialog, public CompilingWindowServices {
    Q_OBJECT
public:
    explicit CompilingBox(QWidget* parent = nullptr);

    void Show() override;
    void Hide() override;
    void ShowLine(int32_t line) override;
    bool TakeAbortClick() override;

    QPushButton* AbortButton() const { return abort_; }
    QLabel* LineLabel() const { return line_; }

public slots:
    // Esc is a key like the others here: it stops the compile, it does not close the box.
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* line_ = nullptr;
    QPushButton* abort_ = nullptr;
    bool abortPending_ = false;
};

}  // namespace qel
