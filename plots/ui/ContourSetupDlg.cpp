#include "plots/ui/ContourSetupDlg.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"
#include "platform/qt/HelpContext.h"
#include "plots/ui/PlotHelpContexts.h"

namespace qel {

namespace {
QString Text(const std::string& s) { return platform::FromWindows1252(s); }
std::string Back(const QLineEdit* e) { return platform::ToWindows1252(e->text()); }
}  // namespace

ContourSetupDlg::ContourSetupDlg(int32_t window, QWidget* parent) : QDialog(parent) {
    SetMessageParam(1, std::to_string(window));
    setWindowTitle(Text(LoadMessageText(MsgSetupForPlotWindow)));
    setObjectName("ContourSetup");
    platform::SetHelpContext(this, ContourPlotHelpContext);
    auto* top = new QVBoxLayout(this);
    auto* axes = new QHBoxLayout;
    top->addLayout(axes);
    const char* const titles[] = {"", "X-Axis", "Y-Axis", "Contour Variable"};
    for (int32_t axis = 1; axis <= 3; ++axis) {
        auto* g = new QGroupBox(titles[axis], this);
        auto* grid = new QGridLayout(g);
        auto* list = new QListWidget(g);
        list->setObjectName(QString("ListBox%1").arg(QChar("XYZ"[axis - 1])));
        lists_[static_cast<std::size_t>(axis)] = list;
        grid->addWidget(list, 0, 0, 1, 2);
        const char* const names[] = {"Minimum", "Maximum", "Interval"};
        std::array<QLineEdit*, 3> edits{};
        for (int k = 0; k < 3; ++k) {
            edits[static_cast<std::size_t>(k)] = new QLineEdit(g);
            grid->addWidget(new QLabel(names[k], g), 1 + k, 0);
            grid->addWidget(edits[static_cast<std::size_t>(k)], 1 + k, 1);
        }
        min_[static_cast<std::size_t>(axis)] = edits[0];
        max_[static_cast<std::size_t>(axis)] = edits[1];
        interval_[static_cast<std::size_t>(axis)] = edits[2];
        if (axis <= 2) {
            auto* linear = new QRadioButton("Linear", g);
            auto* log = new QRadioButton("Log", g);
            linear->setChecked(true);
            log_[static_cast<std::size_t>(axis)] = log;
            grid->addWidget(linear, 4, 0);
            grid->addWidget(log, 4, 1);
            connect(log, &QRadioButton::toggled, this, [this, axis](bool on) {
                if (refreshing_) return;
                Take();
                model_.SetLog(axis, on);
                Refresh();
            });
        } else {
            lines_ = new QRadioButton("Isometric Lines", g);
            bands_ = new QRadioButton("Color Bands", g);
            labels_ = new QCheckBox(g);
            grid->addWidget(lines_, 4, 0);
            grid->addWidget(bands_, 4, 1);
            grid->addWidget(labels_, 5, 0, 1, 2);
            connect(bands_, &QRadioButton::toggled, this, [this](bool on) {
                if (refreshing_) return;
                Take();
                model_.SetBands(on);
                Refresh();
            });
        }
        connect(list, &QListWidget::currentRowChanged, this, [this, axis](int row) {
            if (refreshing_ || row < 0) return;
            Take();
            model_.ChooseColumn(axis, row, QApplication::keyboardModifiers() & Qt::ControlModifier);
            Refresh();
        });
        axes->addWidget(g);
    }
    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    auto* tableGroup = new QGroupBox("Table", this);
    auto* tl = new QVBoxLayout(tableGroup);
    const char* const tableNames[] = {"", "Parametric", "Lookup", "Arrays", "Integrals"};
    for (int32_t k = 1; k <= 4; ++k) {
        auto* b = new QRadioButton(tableNames[k], tableGroup);
        tables_[static_cast<std::size_t>(k)] = b;
        tl->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, k] {
            Take();
            model_.ChooseTable(k);
            Refresh();
        });
    }
    bottom->addWidget(tableGroup);
    auto* rows = new QGroupBox("Rows", this);
    auto* rl = new QGridLayout(rows);
    firstRow_ = new QLineEdit(rows);
    firstRow_->setObjectName("FromRowV");
    lastRow_ = new QLineEdit(rows);
    lastRow_->setObjectName("ToRowV");
    rl->addWidget(new QLabel("First", rows), 0, 0);
    rl->addWidget(firstRow_, 0, 1);
    rl->addWidget(new QLabel("Last", rows), 1, 0);
    rl->addWidget(lastRow_, 1, 1);
    bottom->addWidget(rows);
    auto* sliders = new QGroupBox(this);
    auto* sl = new QGridLayout(sliders);
    resolution_ = new QSlider(Qt::Horizontal, sliders);
    resolution_->setRange(12, 32);
    smoothing_ = new QSlider(Qt::Horizontal, sliders);
    smoothing_->setRange(0, 5);
    sl->addWidget(new QLabel("Resolution", sliders), 0, 0);
    sl->addWidget(resolution_, 0, 1);
    sl->addWidget(new QLabel("Smoothing", sliders), 1, 0);
    sl->addWidget(smoothing_, 1, 1);
    bottom->addWidget(sliders);

    progressPanel_ = new QWidget(this);
    auto* pl = new QHBoxLayout(progressPanel_);
    auto* busy = new QLabel("Calculations in progress....", progressPanel_);
    QFont bold = busy->font();
    bold.setBold(true);
    busy->setFont(bold);
    progress_ = new QProgressBar(progressPanel_);
    progress_->setRange(0, 100);
    progress_->setFormat("%p% Completed");
    abort_ = new QPushButton("Abort", progressPanel_);
    pl->addWidget(busy);
    pl->addWidget(progress_);
    pl->addWidget(abort_);
    progressPanel_->hide();
    top->addWidget(progressPanel_);
    connect(abort_, &QPushButton::clicked, this, [this] {
        ThrottledBeep();
        aborted_ = true;
        progressPanel_->hide();
    });

    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, top);
    ok_ = buttons.ok;
    connect(ok_, &QPushButton::clicked, this, &ContourSetupDlg::OKBtnClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    model_.Activate();
    Refresh();
}

void ContourSetupDlg::Refresh() {
    refreshing_ = true;
    for (int32_t k = 1; k <= 4; ++k) {
        tables_[static_cast<std::size_t>(k)]->setEnabled(model_.TableExists[static_cast<std::size_t>(k)]);
        tables_[static_cast<std::size_t>(k)]->setChecked(model_.TableKind == k);
    }
    for (int32_t axis = 1; axis <= 3; ++axis) {
        QListWidget* list = lists_[static_cast<std::size_t>(axis)];
        list->clear();
        for (const std::string& n : model_.Names) list->addItem(Text(n));
        list->setCurrentRow(model_.Column[static_cast<std::size_t>(axis)]);
        min_[static_cast<std::size_t>(axis)]->setText(Text(model_.Min[static_cast<std::size_t>(axis)]));
        max_[static_cast<std::size_t>(axis)]->setText(Text(model_.Max[static_cast<std::size_t>(axis)]));
        interval_[static_cast<std::size_t>(axis)]->setText(Text(model_.Interval[static_cast<std::size_t>(axis)]));
        if (axis <= 2) {
            log_[static_cast<std::size_t>(axis)]->setChecked(model_.Log[static_cast<std::size_t>(axis)]);
            interval_[static_cast<std::size_t>(axis)]->setEnabled(!model_.Log[static_cast<std::size_t>(axis)]);
        }
    }
    bands_->setChecked(model_.Bands);
    lines_->setChecked(!model_.Bands);
    labels_->setText(Text(LoadMessageText(model_.Bands ? MsgIncludeLegend : MsgLabelContours)));
    labels_->setChecked(model_.Labels);
    firstRow_->setText(Text(model_.FirstRow));
    lastRow_->setText(Text(model_.LastRow));
    resolution_->setValue(model_.Resolution);
    smoothing_->setValue(model_.Smoothing);
    refreshing_ = false;
}

void ContourSetupDlg::Take() {
    for (int32_t axis = 1; axis <= 3; ++axis) {
        model_.Min[static_cast<std::size_t>(axis)] = Back(min_[static_cast<std::size_t>(axis)]);
        model_.Max[static_cast<std::size_t>(axis)] = Back(max_[static_cast<std::size_t>(axis)]);
        model_.Interval[static_cast<std::size_t>(axis)] = Back(interval_[static_cast<std::size_t>(axis)]);
    }
    model_.Labels = labels_->isChecked();
    model_.FirstRow = Back(firstRow_);
    model_.LastRow = Back(lastRow_);
    model_.Resolution = resolution_->value();
    model_.Smoothing = smoothing_->value();
}

QLineEdit* ContourSetupDlg::EntryEdit(TContourEntry e) const {
    switch (e) {
        case ceXMin: return min_[1];
        case ceXMax: return max_[1];
        case ceXInterval: return interval_[1];
        case ceYMin: return min_[2];
        case ceYMax: return max_[2];
        case ceYInterval: return interval_[2];
        case ceZMin: return min_[3];
        case ceZMax: return max_[3];
        case ceZInterval: return interval_[3];
        case ceFirstRow: return firstRow_;
        case ceLastRow: return lastRow_;
        default: return nullptr;
    }
}

void ContourSetupDlg::OKBtnClick() {
    Take();
    aborted_ = false;
    progress_->setValue(0);
    progressPanel_->show();
    ok_->setEnabled(false);
    // Between the steps the window stays alive and Abort is heard.
    const TContourOutcome outcome = model_.Ok([this](int32_t percent) {
        progress_->setValue(percent);
        QApplication::processEvents();
        return !aborted_;
    });
    ok_->setEnabled(true);
    progressPanel_->hide();
    if (outcome == TContourOutcome::Plotted || outcome == TContourOutcome::Empty) {
        accept();
        return;
    }
    if (QLineEdit* edit = EntryEdit(model_.BadEntry)) {
        edit->setFocus();
        edit->selectAll();
    }
}

}  // namespace qel
