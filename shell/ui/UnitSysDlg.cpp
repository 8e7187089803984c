/*
 * Builds the unit system dialog from a table of groups and keeps its buttons in step with the
 * model. A click goes to the model first, and the captions are then read back from it if the unit
 * system changed. UnitSystemCommand runs the dialog and refreshes the frame afterwards.
 */
#include "shell/ui/UnitSysDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/base/RunState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/MainFrameState.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StoreButtonRow.h"

namespace qel {

namespace {

struct GroupLayout {
    UnitGroup group;
    const char* caption;
    const char* names[2];
    int row, column;
};

// The rows' order sets only the order of creation, as buttons_ is indexed by the group's value.
// Raising UnitGroupCount without adding a row would leave a zero-filled entry.
constexpr GroupLayout Groups[UnitGroupCount] = {
    {UnitGroup::System, "Unit System", {"SIbutton", "EngButton"}, 0, 0},
    {UnitGroup::Basis, "Spec. Properties", {"MassButton", "Molebutton"}, 0, 1},
    {UnitGroup::Trig, "Trig Functions", {"DegButton", "Radiansbutton"}, 0, 2},
    {UnitGroup::Pressure, "Pressure Units", {"kPbutton", "baratmbutton"}, 1, 0},
    {UnitGroup::Temperature, "Temperature Units", {"CFbutton", "KRbutton"}, 1, 1},
};

}  // namespace

UnitSysDlg::UnitSysDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UnitSysDlg"));
    setWindowTitle(QStringLiteral("Specify Unit System"));
    SetHelpTopic(this, HelpTopic::UnitSystem);
    // The customize hint drops the default title bar buttons, and the title hint brings back the
    // title alone.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (const GroupLayout& g : Groups) {
        auto* box = new QGroupBox(QString::fromLatin1(g.caption), this);
        auto* column = new QVBoxLayout(box);
        auto* exclusive = new QButtonGroup(box);
        for (int32_t b = 0; b < 2; ++b) {
            auto* button = new QRadioButton(box);
            button->setObjectName(QString::fromLatin1(g.names[b]));
            button->setChecked(model_.Chosen(g.group) == b);
            // The id is the model's button number, 0 or 1; without one Qt would assign a negative
            // id.
            exclusive->addButton(button, b);
            column->addWidget(button);
            buttons_[static_cast<std::size_t>(g.group)][static_cast<std::size_t>(b)] = button;
        }
        // Copied so that the handler, which outlives the loop, holds its own value.
        const UnitGroup group = g.group;
        connect(exclusive, &QButtonGroup::idClicked, this, [this, group](int b) {
            model_.Choose(group, b);
            if (group == UnitGroup::System) FixSIEng();
        });
        grid->addWidget(box, g.row, g.column);
    }
    layout->addLayout(grid);
    const OkStoreCancelButtons buttons = AddOkStoreCancelRow(this, layout);
    ok_ = buttons.ok;
    store_ = buttons.store;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] {
        model_.Ok();
        accept();
    });
    connect(store_, &QPushButton::clicked, this, [this] {
        // A defaults file that cannot be written keeps the dialog open after its message.
        if (model_.Store()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        model_.Cancel();
        reject();
    });
    // Gives the buttons their first captions, so it must follow the loop that fills buttons_.
    FixSIEng();
}

void UnitSysDlg::FixSIEng() {
    for (const GroupLayout& g : Groups)
        for (int32_t b = 0; b < 2; ++b)
            Button(g.group, b)->setText(platform::FromWindows1252(model_.Caption(g.group, b)));
}

void UnitSystemCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    UnitSysDlg dialog(&frame);
    dialog.exec();
    // Runs however the dialog was closed, Cancel included.
    frame.RefreshCommandState();
}

}  // namespace qel
