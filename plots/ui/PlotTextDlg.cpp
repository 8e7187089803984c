/*
 * Builds the text dialog in code and passes what it holds to the session object, which accepts or
 * refuses it. Fill puts a settings record into the controls and Settings reads one back; Preview,
 * Ok and Apply work from that reading. A user's change to the text, typed or made by a button,
 * takes three steps: the session is told, the angle choice is checked again and the preview is
 * redrawn. closing_ tells OK and Delete from the other ways of closing, which cancel the session
 * in done.
 */
#include "plots/ui/PlotTextDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "plots/render/PlotRenderer.h"
#include "plots/view/PlotWindowPaint.h"

namespace qel {

namespace {

// The position in this list is the number stored as a text's Font, so the order of the entries is
// part of the data.
const char* const FontNames[] = {"Default", "Arial", "Times New Roman", "Courier New",
                                 "Symbol", "Century SchoolBk", "Bookman Old Style", "MS Sans Serif"};
constexpr int32_t ColorChoices = 16;
constexpr int32_t AngleStep = 5;

}  // namespace

// The dialog and its session work on the caller's window, which must outlive them.
PlotTextDlg::PlotTextDlg(TPlotWindow& window, int32_t index, int32_t firstSelected, QWidget* parent)
    : QDialog(parent), window_(window), session_(window, index, firstSelected) {
    setWindowTitle(session_.SeveralTexts() ? "Format Selected Text Items" : "Format Text Item");
    SetHelpTopic(this, HelpTopic::PlotEditing);
    auto* layout = new QVBoxLayout(this);
    preview_ = new QLabel(this);
    preview_->setObjectName("PaintText");
    preview_->setFixedSize(331, 83);
    layout->addWidget(preview_);
    auto* form = new QFormLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName("TextEdit");
    // The limit also cuts what setText puts in, so Fill, Wrap and InsertSymbol cannot exceed it
    // either.
    text_->setMaxLength(PlotTextChars);
    form->addRow("Text", text_);
    auto* marks = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(tip);
        marks->addWidget(b);
        return b;
    };
    connect(button("SubscriptB", "x\u2082", "subscript"), &QToolButton::clicked, this, [this] { Wrap("\\d"); });
    connect(button("SuperscriptB", "x\u00B2", "superscript"), &QToolButton::clicked, this, [this] { Wrap("\\u"); });
    const char* gridTips[] = {"lowercase Greek letters", "uppercase Greek letters", "useful symbols"};
    for (int32_t grid = 1; grid <= 3; ++grid) {
        QToolButton* b = button(grid == 1 ? "Symbol1B" : grid == 2 ? "Symbol2B" : "Symbol3B",
                                grid == 1 ? QString::fromUtf8("\u03B4 \u03C9 \u03B8")
                                          : grid == 2 ? QString::fromUtf8("\u0394 \u03A9 \u0398")
                                                      : QString::fromUtf8("\u221E \u2202 \u2194"),
                                gridTips[grid - 1]);
        auto* menu = new QMenu(b);
        const auto chars = SymbolGridChars(grid);
        // Cells count from 1 and the characters from 0, so cell 24 shows chars[23]. The action
        // passes on the cell number, and InsertSymbol looks up what to insert.
        for (int32_t cell = 1; cell <= 24; ++cell) {
            const QString shown = platform::FromWindows1252(std::string(1, static_cast<char>(chars[static_cast<std::size_t>(cell - 1)])));
            menu->addAction(shown, this, [this, grid, cell] { InsertSymbol(grid, cell); });
        }
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    form->addRow("", marks);
    font_ = new QComboBox(this);
    font_->setObjectName("SFontBox");
    for (const char* f : FontNames) font_->addItem(f);
    form->addRow("Font", font_);
    size_ = new QLineEdit(this);
    size_->setObjectName("SizeV");
    form->addRow("Size", size_);
    color_ = new QComboBox(this);
    color_->setObjectName("ColorBox");
    for (int32_t k = 0; k < ColorChoices; ++k) {
        QPixmap swatch(24, 12);
        const uint32_t rgb = ColorIndexToRGB(k);
        swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        color_->addItem(QIcon(swatch), QString::fromStdString(ColorIndexToName(k)));
    }
    form->addRow("Color", color_);
    legend_ = new QComboBox(this);
    legend_->setObjectName("LegendBox");
    legend_->addItem("None");
    // Item 0 is "None" and item k is curve k, so the list index can be used as the Legend value
    // without conversion.
    for (std::size_t k = 1; k <= window_.Curves.size(); ++k) legend_->addItem(QString::number(k));
    form->addRow("Legend symbol", legend_);
    layout->addLayout(form);
    auto* checks = new QHBoxLayout;
    auto check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        checks->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &PlotTextDlg::Preview);
        return c;
    };
    opaque_ = check("OpaqueBox", "Opaque background");
    frame_ = check("FrameBox", "Frame text");
    bold_ = check("BoldBox", "Bold");
    italic_ = check("ItalicBox", "Italic");
    underline_ = check("UnderlineBox", "Underline");
    layout->addLayout(checks);
    auto* direction = new QHBoxLayout;
    horizontal_ = new QRadioButton("Horizontal", this);
    horizontal_->setObjectName("HorizontalBox");
    vertical_ = new QRadioButton("Vertical", this);
    vertical_->setObjectName("VerticalBox");
    angled_ = new QRadioButton(this);
    angled_->setObjectName("AngleRB");
    angle_ = new QSpinBox(this);
    angle_->setObjectName("SpinAng");
    angle_->setRange(-90, 90);
    angle_->setSingleStep(AngleStep);
    angle_->setSuffix(" deg");
    direction->addWidget(horizontal_);
    direction->addWidget(vertical_);
    direction->addWidget(angled_);
    direction->addWidget(angle_);
    layout->addLayout(direction);
    const platform::OkCancelButtons row = platform::AddOkCancelRow(this, layout);
    QPushButton* ok = row.ok;
    QPushButton* cancel = row.cancel;
    auto* del = new QPushButton("Delete", this);
    del->setObjectName("DeleteBtn");
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("ApplyBtn");
    // The OK and Cancel row is found as the last item of the layout, so nothing may be added to
    // the layout between AddOkCancelRow and this line.
    if (auto* buttons = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout())) {
        buttons->addWidget(del);
        buttons->addWidget(apply);
    }
    // A new text is applied, an existing one deleted; several texts share only looks.
    del->setVisible(!session_.NewTextMode() && !session_.SeveralTexts());
    apply->setVisible(session_.NewTextMode());
    text_->setVisible(!session_.SeveralTexts());
    legend_->setVisible(!session_.SeveralTexts());
    connect(ok, &QPushButton::clicked, this, &PlotTextDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &PlotTextDlg::Apply);
    // closing_ is set before accept, because accept runs done, which would otherwise cancel the
    // session after the deletion.
    connect(del, &QPushButton::clicked, this, [this] {
        session_.Delete();
        closing_ = true;
        accept();
    });
    // textEdited comes only from the user's typing, not from setText, so filling the box does not
    // count as typing.
    connect(text_, &QLineEdit::textEdited, this, [this] {
        session_.TextTyped();
        CheckInclined();
        Preview();
    });
    connect(size_, &QLineEdit::textEdited, this, &PlotTextDlg::Preview);
    // Turning the angle also selects the angled direction, unless the present text does not allow
    // an angle.
    connect(angle_, &QSpinBox::valueChanged, this, [this] {
        if (angled_->isEnabled()) angled_->setChecked(true);
    });
    // A font chosen with Ctrl held becomes the face of every text of the window.
    auto lists = [this] {
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            for (TPlotTextItem& t : window_.Texts) t.Font = static_cast<int16_t>(font_->currentIndex());
        Preview();
    };
    // activated is sent only for a choice by the user, so the setCurrentIndex calls in Fill and
    // Apply do not run this.
    for (QComboBox* box : {font_, color_, legend_}) connect(box, &QComboBox::activated, this, lists);
    // Filling has to come last: it toggles check boxes, and each toggle runs Preview, which reads
    // nearly all the controls.
    Fill(session_.Initial());
}

// Shows a settings record in the controls. Font and colour numbers outside their lists are moved
// to the nearest end, so colour 20 selects item 15, while a legend number outside its list becomes
// "None".
void PlotTextDlg::Fill(const TTextDialogSettings& s) {
    text_->setText(platform::FromWindows1252(s.Text));
    size_->setText(QString::fromStdString(s.Size));
    font_->setCurrentIndex(std::clamp<int>(s.Font, 0, font_->count() - 1));
    color_->setCurrentIndex(std::clamp<int>(s.Color, 0, ColorChoices - 1));
    legend_->setCurrentIndex(s.Legend >= 0 && s.Legend < legend_->count() ? s.Legend : 0);
    opaque_->setChecked(s.Opaque);
    frame_->setChecked(s.Framed);
    // Style is a set of bits: 1 bold, 2 italic, 4 underline. A style of 5 checks bold and
    // underline.
    bold_->setChecked(s.Style & 1);
    italic_->setChecked(s.Style & 2);
    underline_->setChecked(s.Style & 4);
    // The angle goes in before the direction, because a changed value selects the angled button.
    // With angle 30 and orientation 0, that button is checked for a moment and the next statement
    // sets horizontal again.
    angle_->setValue(s.Angle);
    (s.Orientation == 1 ? vertical_ : s.Orientation == 2 ? angled_ : horizontal_)->setChecked(true);
    // Runs after the direction is set, so that an angled setting whose text does not allow it is
    // turned to vertical here.
    CheckInclined();
    Preview();
    text_->setFocus();
}

// Reads the controls into a record, the reverse of Fill. The size stays as typed text, so the
// session judges it and not this method.
TTextDialogSettings PlotTextDlg::Settings() const {
    TTextDialogSettings s;
    s.Text = platform::ToWindows1252(text_->text());
    s.Size = size_->text().toStdString();
    s.Font = static_cast<int16_t>(font_->currentIndex());
    s.Color = static_cast<int16_t>(color_->currentIndex());
    // Orientation is 0 for horizontal, 1 for vertical and 2 for angled, the same numbers that Fill
    // reads.
    s.Orientation = horizontal_->isChecked() ? 0 : vertical_->isChecked() ? 1 : 2;
    s.Angle = static_cast<int16_t>(angle_->value());
    s.Opaque = opaque_->isChecked();
    s.Framed = frame_->isChecked();
    s.Style = static_cast<int16_t>((bold_->isChecked() ? 1 : 0) | (italic_->isChecked() ? 2 : 0) | (underline_->isChecked() ? 4 : 0));
    // A combo box without a current item reports -1, which is stored as 0, no legend.
    s.Legend = static_cast<int16_t>(std::max(0, legend_->currentIndex()));
    return s;
}

// Decides from the text alone whether an angle may be chosen. The direction is moved to vertical
// before the angled button is disabled, so a disabled button never stays the chosen one.
void PlotTextDlg::CheckInclined() {
    const bool allowed = AngleChoiceAllowed(platform::ToWindows1252(text_->text()));
    if (!allowed && angled_->isChecked()) vertical_->setChecked(true);
    angled_->setEnabled(allowed);
    angle_->setEnabled(allowed);
}

// Draws the present settings into a new picture through the plot's own renderer. It works on a
// temporary text item, so neither the window nor the session changes.
void PlotTextDlg::Preview() {
    QPixmap picture(preview_->size());
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    platform::QtDrawingSurface surface(painter);
    TPlotTextItem t;
    const TTextDialogSettings s = Settings();
    t.Text = s.Text;
    bool ok = false;
    const int size = size_->text().toInt(&ok);
    // A size that is no number or lies outside 5 to 200 is drawn at 12, so the preview keeps
    // working while the user types: "1" on the way to "14" shows at 12.
    t.Size = static_cast<int16_t>(ok && size >= 5 && size <= 200 ? size : 12);
    t.Font = s.Font;
    t.Color = s.Color;
    t.Style = s.Style;
    t.Opaque = s.Opaque;
    t.Framed = s.Framed;
    t.LegendCurve = s.Legend;
    // Only the top left corner is given; the other two values mark the extent as not yet measured.
    t.Extent = {20, 25, UnmeasuredExtent, UnmeasuredExtent};
    plots::TRenderText text = RenderTextOf(t);
    plots::PlotRenderer renderer(surface, {});
    renderer.DrawPlotText(text, true);
    preview_->setPixmap(picture);
}

// Puts the mark before the selected characters and a single backslash after them. With "2"
// selected in "H2O", the subscript button gives "H\d2\O". Without a selection nothing changes.
void PlotTextDlg::Wrap(const char* mark) {
    if (!text_->hasSelectedText()) return;
    const int start = text_->selectionStart();
    const QString chosen = text_->selectedText();
    QString t = text_->text();
    t.replace(start, chosen.size(), QString(mark) + chosen + "\\");
    text_->setText(t);
    // setText does not send textEdited, so the steps that follow typing are done here by hand.
    session_.TextTyped();
    CheckInclined();
    Preview();
}

// A cell without text inserts nothing. Otherwise the text goes in at the caret, and Caret, counted
// from there, gives the new position: inserting at 4 with a Caret of 1 leaves it at 5.
void PlotTextDlg::InsertSymbol(int32_t grid, int32_t cell) {
    const TSymbolInsertion in = SymbolGridInsertion(grid, cell);
    if (in.Text.empty()) return;
    // Read before setText, which moves the caret to the end of the line.
    const int at = text_->cursorPosition();
    QString t = text_->text();
    t.insert(at, platform::FromWindows1252(in.Text));
    text_->setText(t);
    text_->setCursorPosition(at + static_cast<int>(in.Caret));
    session_.TextTyped();
    CheckInclined();
    Preview();
}

// A refusal keeps the dialog open with the size selected for retyping. On success closing_ is set
// first, so that done does not cancel what was just accepted.
void PlotTextDlg::Ok() {
    if (!session_.Ok(Settings())) {
        ThrottledBeep();
        size_->setFocus();
        size_->selectAll();
        return;
    }
    closing_ = true;
    accept();
}

// Hands over the settings as Ok does but leaves the dialog open for another text. The legend goes
// back to "None", so the next text does not take the same curve symbol unasked.
void PlotTextDlg::Apply() {
    if (!session_.Apply(Settings())) {
        ThrottledBeep();
        size_->setFocus();
        size_->selectAll();
        return;
    }
    legend_->setCurrentIndex(0);
    text_->setFocus();
    Preview();
}

void PlotTextDlg::done(int result) {
    // Closing any other way than OK or Delete is Cancel.
    if (!closing_) session_.Cancel();
    // Once set, a further call of done cannot cancel the session again.
    closing_ = true;
    QDialog::done(result);
}

void RunFormatTextDialog(QWidget* parent, TPlotWindow& window, int32_t index, int32_t firstSelected) {
    PlotTextDlg dialog(window, index, firstSelected, parent);
    dialog.exec();
    // Reported whatever way the dialog closed, since Apply may have been used before Cancel.
    PlotWindowChanged(window.Number());
}

}  // namespace qel
