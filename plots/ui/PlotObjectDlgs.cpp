/*
 * Builds and runs the modal dialogs that edit drawing objects, one for lines and one for boxes and
 * ellipses, for a plot window or a diagram. A constructor finds the edited object by index, loads
 * its settings into the widgets and draws a sample that follows the widgets. The objects stay
 * untouched until Ok collects the widgets into a settings struct and applies it, or Delete removes
 * the selected ones. Both then call Changed and close the dialog. The window number is also the
 * switch between the two uses: AllWindows stands for a plot, another value for a diagram.
 */
#include "plots/ui/PlotObjectDlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "plots/model/DrawObjectDialogRules.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

namespace {

// Unpacks the converted value with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
// an rgb of 0xFF8000 becomes red 255, green 128, blue 0. Stored colour values must go through
// ColorValueToRGB first.
QColor ColorOf(int32_t value) {
    const uint32_t rgb = ColorValueToRGB(value);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The button itself serves as the colour swatch: name() gives the colour as #rrggbb, which a style
// sheet accepts. The button holds no colour to read back; the dialog keeps that in its own field.
void ShowColor(QPushButton* b, int32_t value) {
    b->setStyleSheet(QString("background-color: %1").arg(ColorOf(value).name()));
}

// Opens the colour chooser on the colour; true when a colour was taken.
bool ChooseColor(QWidget* parent, int32_t& value) {
    const QColor c = QColorDialog::getColor(ColorOf(value), parent);
    // A cancelled chooser returns an invalid colour. Leaving here keeps value as it was, so
    // callers can pass their field directly.
    if (!c.isValid()) return false;
    value = RGBToColorValue((static_cast<uint32_t>(c.red()) << 16) | (static_cast<uint32_t>(c.green()) << 8) |
                            static_cast<uint32_t>(c.blue()));
    return true;
}

// The table is indexed by the fill style number, which is also the index in the fill style box, so
// its order has to match FillStyleName. An index outside the table, such as the -1 of a combo box
// without a selection, paints no fill.
Qt::BrushStyle BrushOf(int32_t style) {
    static const Qt::BrushStyle brushes[FillStyleCount] = {Qt::NoBrush,     Qt::SolidPattern,    Qt::BDiagPattern,
                                                           Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
                                                           Qt::VerPattern,   Qt::HorPattern};
    return style >= 0 && style < FillStyleCount ? brushes[style] : Qt::NoBrush;
}

// Line types count from 1: type 1 is a solid line one pixel wide, type 2 a solid line two pixels
// wide and type 3 a dotted line one pixel wide. Other values draw like type 1.
QPen PenOf(int32_t color, int32_t lineType) {
    return QPen(ColorOf(color), lineType == 2 ? 2 : 1, lineType == 3 ? Qt::DotLine : Qt::SolidLine);
}

// The order of the entries carries meaning: the line type is the index plus 1, so "Dotted" at
// index 2 is type 3. The dialogs subtract 1 on loading and add 1 in Ok.
QComboBox* LineTypeBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName("LineBox");
    box->addItems({"Normal", "Thick", "Dotted"});
    return box;
}

struct ButtonRow {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* del;
};

// OK, Cancel and Delete in a row of their own.
ButtonRow AddButtonRow(QDialog* dialog, QVBoxLayout* layout) {
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(dialog, layout);
    auto* del = new QPushButton("Delete", dialog);
    del->setObjectName("Delete");
    // AddOkCancelRow has just appended its row, so the last item of the layout is where Delete
    // belongs. Anything added to the layout between the two calls would make this pick the wrong
    // item.
    if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout())) row->addWidget(del);
    return {buttons.ok, buttons.cancel, del};
}


// The document changed; a plot window also repaints.
void MarkChanged(TPlotWindow* plot) {
    DocumentSaved = 0;
    if (plot) PlotWindowChanged(plot->Number());
}

}  // namespace

// Delegates to the general constructor, whose whole body runs before plot_ is set. Code in that
// body must therefore not rely on plot_; Changed does, but it runs only from Ok and Delete.
PlotLineDlg::PlotLineDlg(TPlotWindow& window, QWidget* parent) : PlotLineDlg(window.Objects, AllWindows, parent) {
    plot_ = &window;
}

void PlotLineDlg::Changed() { MarkChanged(plot_); }

PlotLineDlg::PlotLineDlg(std::vector<TDrawObject>& objects, int32_t diagramWindow, QWidget* parent)
    : QDialog(parent), objects_(objects), window_(diagramWindow) {
    setWindowTitle(window_ == AllWindows ? "Plot Line Characteristics" : "Diagram Line Characteristics");
    SetHelpTopic(this, HelpTopic::PlotEditing);
    // A negative index means that no line was found; the widgets then start from the defaults of
    // TLineDialogSettings. The index is kept for Ok, so the list must not be reordered while the
    // dialog is open.
    edited_ = LineDialogObject(objects_, window_);
    TLineDialogSettings s;
    if (edited_ >= 0) s = LineDialogSettingsOf(objects_[static_cast<std::size_t>(edited_)]);
    color_ = s.LineColor;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heads = new QVBoxLayout;
    arrows_ = new QButtonGroup(this);
    const char* names[] = {"PlainB", "FilledB", "OpenB", "SimpleB", "StickB"};
    for (int k = 0; k < 5; ++k) {
        auto* b = new QRadioButton(this);
        b->setObjectName(names[k]);
        // The button id is the arrow type itself, which lets the loading below and checkedId() in
        // Ok work without a translation table.
        arrows_->addButton(b, k);
        heads->addWidget(b);
    }
    if (QAbstractButton* b = arrows_->button(s.ArrowType)) b->setChecked(true);
    top->addLayout(heads);
    samples_ = new QLabel(this);
    samples_->setObjectName("SolidArrowImage");
    samples_->setFixedSize(80, 110);
    top->addWidget(samples_);
    auto* lineGroup = new QGroupBox("Line", this);
    auto* lineForm = new QVBoxLayout(lineGroup);
    colorBox_ = new QPushButton(lineGroup);
    colorBox_->setObjectName("LineColorBox");
    ShowColor(colorBox_, color_);
    lineBox_ = LineTypeBox(lineGroup);
    lineBox_->setCurrentIndex(s.LineType - 1);
    lineForm->addWidget(colorBox_);
    lineForm->addWidget(lineBox_);
    top->addWidget(lineGroup);
    layout->addLayout(top);
    auto* sizeRow = new QFormLayout;
    sizeBar_ = new QSlider(Qt::Horizontal, this);
    sizeBar_->setObjectName("SizeBar");
    sizeBar_->setRange(MinArrowSize, MaxArrowSize);
    sizeBar_->setValue(s.ArrowSize);
    sizeRow->addRow("Arrow Size", sizeBar_);
    layout->addLayout(sizeRow);
    doubleArrow_ = new QCheckBox("Double arrow", this);
    doubleArrow_->setObjectName("DoubleArrowB");
    doubleArrow_->setChecked(s.DoubleArrow);
    moveable_ = new QCheckBox("Moveable", this);
    moveable_->setObjectName("MoveableB");
    moveable_->setChecked(s.Moveable);
    layout->addWidget(doubleArrow_);
    layout->addWidget(moveable_);
    // A diagram's lines are always moveable.
    if (window_ != AllWindows) {
        // The hidden box is still read by Ok, so checking it here is what makes the applied
        // settings say moveable.
        moveable_->setChecked(true);
        moveable_->hide();
    }
    const auto [ok, cancel, del] = AddButtonRow(this, layout);
    connect(ok, &QPushButton::clicked, this, &PlotLineDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(del, &QPushButton::clicked, this, &PlotLineDlg::Delete);
    connect(colorBox_, &QPushButton::clicked, this, [this] {
        if (ChooseColor(this, color_)) ShowColor(colorBox_, color_);
    });
    // Connected only after the widgets have their starting values, because DrawSamples reads both
    // the slider and the check box and must not run before they exist. The first picture therefore
    // needs the explicit call below.
    connect(sizeBar_, &QSlider::valueChanged, this, &PlotLineDlg::DrawSamples);
    connect(doubleArrow_, &QCheckBox::toggled, this, &PlotLineDlg::DrawSamples);
    DrawSamples();
}

// Repaints the whole sample picture from the current slider and check box. The rows lie at y = 10,
// 32, 54, 76 and 98, which fits the 110 pixel height, and the row number is passed to
// ComputeArrowHead as the arrow type.
void PlotLineDlg::DrawSamples() {
    // Five sample lines, plain then the four head styles, 22 pixels apart.
    QPixmap picture(80, 110);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int32_t size = sizeBar_->value();
    for (int k = 0; k < 5; ++k) {
        const int y = 10 + 22 * k;
        const int right = picture.width() - 4;
        p.setPen(Qt::black);
        // Type 3 has its shaft end short of the tip by the head size: with right at 76 and a size
        // of 10 the line stops at 66, while the other rows run on to 76.
        p.drawLine(2, y, k == 3 ? right - size : right, y);
        // The second pass, made only for a double arrow, swaps the two ends so that the same
        // computation puts a head on the left.
        for (int end = 0; end < (doubleArrow_->isChecked() ? 2 : 1); ++end) {
            const TPoint from = end == 0 ? TPoint{2, y} : TPoint{right, y};
            const TPoint to = end == 0 ? TPoint{right, y} : TPoint{2, y};
            const TArrowHead head = ComputeArrowHead(from, to, size, 1, k, 0);
            // The open head is filled with white rather than left unfilled, which covers the shaft
            // running beneath it.
            p.setBrush(k == 2 ? Qt::white : Qt::black);
            if (head.Circle) {
                p.drawEllipse(QPoint(head.Center.X, head.Center.Y), head.Radius, head.Radius);
            } else if (!head.Polygon.empty()) {
                QPolygon poly;
                for (const TPoint& q : head.Polygon) poly << QPoint(q.X, q.Y);
                p.drawPolygon(poly);
            }
        }
    }
    samples_->setPixmap(picture);
}

void PlotLineDlg::Ok() {
    TLineDialogSettings s;
    // checkedId() is -1 when no button is checked, which happens if the loaded arrow type had no
    // button; that becomes type 0, the plain line.
    s.ArrowType = static_cast<uint8_t>(std::max(0, arrows_->checkedId()));
    s.LineColor = color_;
    s.ArrowSize = static_cast<int16_t>(sizeBar_->value());
    s.DoubleArrow = doubleArrow_->isChecked();
    s.LineType = static_cast<int16_t>(lineBox_->currentIndex() + 1);
    s.Moveable = moveable_->isChecked();
    ApplyLineDialog(objects_, edited_, s, window_);
    Changed();
    accept();
}

// Works on the selection and ignores the widgets and edited_. Removing objects can shift the
// indices, so edited_ must not be used after this; the dialog closes at once.
void PlotLineDlg::Delete() {
    DeleteSelectedLines(objects_, window_);
    Changed();
    accept();
}

// As with the line dialog, plot_ is set only after the delegated constructor has finished.
PlotBoxDlg::PlotBoxDlg(TPlotWindow& window, QWidget* parent) : PlotBoxDlg(window.Objects, AllWindows, parent) {
    plot_ = &window;
}

void PlotBoxDlg::Changed() { MarkChanged(plot_); }

PlotBoxDlg::PlotBoxDlg(std::vector<TDrawObject>& objects, int32_t diagramWindow, QWidget* parent)
    : QDialog(parent), objects_(objects), window_(diagramWindow) {
    setWindowTitle(window_ == AllWindows ? "Plot Object Characteristics" : "Diagram Object Characteristics");
    SetHelpTopic(this, HelpTopic::PlotEditing);
    edited_ = BoxDialogObject(objects_, window_);
    // Counts selected objects of every kind, not just boxes, and for a diagram only those in its
    // own window. BoxDialogSettingsOf takes the count along with the object, and its result
    // decides whether location and size can be edited.
    const int32_t selected = static_cast<int32_t>(std::count_if(objects_.begin(), objects_.end(), [this](const TDrawObject& o) {
        return o.Selected != 0 && (window_ == AllWindows || o.DiagramWindow == window_);
    }));
    TBoxDialogSettings s;
    bool rectangle = true;
    if (edited_ >= 0) {
        TDrawObject& o = objects_[static_cast<std::size_t>(edited_)];
        s = BoxDialogSettingsOf(o, selected);
        rectangle = o.Kind != DrawEllipse;
    }
    lineColor_ = s.LineColor;
    fillColor_ = s.FillColor;
    locationEnabled_ = s.LocationEnabled;
    auto* layout = new QVBoxLayout(this);
    auto* typeGroup = new QGroupBox("Type", this);
    auto* typeRow = new QHBoxLayout(typeGroup);
    sample_ = new QLabel(typeGroup);
    sample_->setObjectName("Image2");
    curveBar_ = new QSlider(Qt::Horizontal, typeGroup);
    curveBar_->setObjectName("CurveBar");
    curveBar_->setRange(0, MaxRoundness);
    curveBar_->setValue(s.Roundness);
    // Corner roundness has no meaning for an ellipse, so its slider is hidden; Ok still reads the
    // value loaded into it.
    curveBar_->setVisible(rectangle);
    typeRow->addWidget(sample_);
    typeRow->addWidget(curveBar_);
    layout->addWidget(typeGroup);
    auto* lineGroup = new QGroupBox("Line", this);
    auto* lineRow = new QHBoxLayout(lineGroup);
    lineColorBox_ = new QPushButton(lineGroup);
    lineColorBox_->setObjectName("LineColorBox");
    ShowColor(lineColorBox_, lineColor_);
    lineBox_ = LineTypeBox(lineGroup);
    lineBox_->setCurrentIndex(s.LineType - 1);
    lineRow->addWidget(lineColorBox_);
    lineRow->addWidget(lineBox_);
    layout->addWidget(lineGroup);
    auto* fillGroup = new QGroupBox("Fill", this);
    auto* fillRow = new QHBoxLayout(fillGroup);
    fillColorBox_ = new QPushButton(fillGroup);
    fillColorBox_->setObjectName("FillColorBox");
    ShowColor(fillColorBox_, fillColor_);
    fillStyleBox_ = new QComboBox(fillGroup);
    fillStyleBox_->setObjectName("FillStyleBox");
    // Entries are added in style order so that the current index can be used directly as the fill
    // style.
    for (int k = 0; k < FillStyleCount; ++k) fillStyleBox_->addItem(FillStyleName(k));
    fillStyleBox_->setCurrentIndex(s.FillStyle);
    fillRow->addWidget(fillColorBox_);
    fillRow->addWidget(fillStyleBox_);
    layout->addWidget(fillGroup);
    moveable_ = new QCheckBox("Moveable", this);
    moveable_->setObjectName("MoveableB");
    moveable_->setChecked(s.Moveable);
    layout->addWidget(moveable_);
    moveable_->setVisible(window_ == AllWindows);
    auto* place = new QHBoxLayout;
    auto* location = new QGroupBox("Location", this);
    auto* size = new QGroupBox("Size", this);
    auto* locationForm = new QFormLayout(location);
    auto* sizeForm = new QFormLayout(size);
    auto edit = [this](const char* name, int32_t v) {
        auto* e = new QLineEdit(QString::number(v), this);
        e->setObjectName(name);
        // The validator still lets unfinished input such as an empty field or a lone minus sign
        // stand, which is why Ok checks the conversion again. It is a child of its edit field and
        // is deleted with it.
        e->setValidator(new QIntValidator(-32600, 32600, e));
        return e;
    };
    left_ = edit("LeftE", s.Left);
    top_ = edit("TopE", s.Top);
    width_ = edit("WidthE", s.Width);
    height_ = edit("HeightE", s.Height);
    locationForm->addRow("Left", left_);
    locationForm->addRow("Top", top_);
    sizeForm->addRow("Width", width_);
    sizeForm->addRow("Height", height_);
    location->setEnabled(locationEnabled_);
    size->setEnabled(locationEnabled_);
    place->addWidget(location);
    place->addWidget(size);
    layout->addLayout(place);
    const auto [ok, cancel, del] = AddButtonRow(this, layout);
    connect(ok, &QPushButton::clicked, this, &PlotBoxDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(del, &QPushButton::clicked, this, &PlotBoxDlg::Delete);
    connect(lineColorBox_, &QPushButton::clicked, this, [this] {
        if (ChooseColor(this, lineColor_)) ShowColor(lineColorBox_, lineColor_);
        DrawSample();
    });
    connect(fillColorBox_, &QPushButton::clicked, this, [this] {
        if (!ChooseColor(this, fillColor_)) return;
        ShowColor(fillColorBox_, fillColor_);
        // Colour and style depend on each other: a new colour may call for another style, and a
        // changed index runs the handler below, which may adjust the colour in turn. If the index
        // stays the same no signal comes, so the sample has to be redrawn explicitly.
        fillStyleBox_->setCurrentIndex(FillStyleForColor(static_cast<int16_t>(fillStyleBox_->currentIndex()), fillColor_));
        DrawSample();
    });
    // Connected after the index was loaded, so that opening the dialog does not alter the object's
    // stored fill colour. For the same reason the text of entry 1 is set once more by hand at the
    // end of the constructor.
    connect(fillStyleBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        fillColor_ = FillColorForStyle(static_cast<int16_t>(index), fillColor_);
        ShowColor(fillColorBox_, fillColor_);
        // A solid white fill is an opaque box.
        fillStyleBox_->setItemText(1, fillColor_ == 0xFFFFFF ? "Opaque" : "Solid");
        DrawSample();
    });
    connect(curveBar_, &QSlider::valueChanged, this, &PlotBoxDlg::DrawSample);
    connect(lineBox_, &QComboBox::currentIndexChanged, this, &PlotBoxDlg::DrawSample);
    fillStyleBox_->setItemText(1, fillColor_ == 0xFFFFFF ? "Opaque" : "Solid");
    DrawSample();
}

void PlotBoxDlg::DrawSample() {
    // The slider counts as invisible until the dialog is shown, even for a rectangle, and the
    // constructor already draws a sample. The object's kind is therefore tested too, after the
    // index check that protects the list access.
    const bool ellipse = !curveBar_->isVisible() && edited_ >= 0 &&
                         objects_[static_cast<std::size_t>(edited_)].Kind == DrawEllipse;
    QPixmap picture(80, ellipse ? 80 : 45);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.setPen(PenOf(lineColor_, lineBox_->currentIndex() + 1));
    p.setBrush(QBrush(ColorOf(fillColor_), BrushOf(fillStyleBox_->currentIndex())));
    if (ellipse) {
        // The object's proportions fitted into 60 x 60.
        const TSmallRect b = NormalizedBounds(objects_[static_cast<std::size_t>(edited_)].Bounds);
        // A box without width or height counts as 1, which avoids a division by zero. The longer
        // side becomes 60 and the other is scaled: 200 by 100 gives ew = 60 and eh = 30, drawn
        // from (10, 25) and so centred on (40, 40).
        const double w = std::max(1, b.Right - b.Left), h = std::max(1, b.Bottom - b.Top);
        const int ew = w >= h ? 60 : static_cast<int>(std::lround(w / h * 60));
        const int eh = h >= w ? 60 : static_cast<int>(std::lround(h / w * 60));
        p.drawEllipse(QRect(40 - ew / 2, 40 - eh / 2, ew, eh));
    } else {
        // The slider value is halved to get the corner radius in pixels, so 10 gives a radius of
        // 5. QRect includes both corner points, which makes the sample 61 by 31 pixels.
        p.drawRoundedRect(QRect(QPoint(10, 10), QPoint(70, 40)), curveBar_->value() / 2.0, curveBar_->value() / 2.0);
    }
    sample_->setPixmap(picture);
}

void PlotBoxDlg::Ok() {
    TBoxDialogSettings s;
    s.LineColor = lineColor_;
    s.LineType = static_cast<int16_t>(lineBox_->currentIndex() + 1);
    s.FillColor = fillColor_;
    s.FillStyle = static_cast<int16_t>(fillStyleBox_->currentIndex());
    s.Roundness = static_cast<int16_t>(curveBar_->value());
    s.Moveable = moveable_->isChecked();
    s.LocationEnabled = locationEnabled_;
    // With location disabled the fields are not parsed, so their contents cannot block OK, and the
    // flag in the settings tells ApplyBoxDialog so.
    if (locationEnabled_) {
        bool ok[4] = {};
        s.Left = left_->text().toInt(&ok[0]);
        s.Top = top_->text().toInt(&ok[1]);
        s.Width = width_->text().toInt(&ok[2]);
        s.Height = height_->text().toInt(&ok[3]);
        QLineEdit* edits[4] = {left_, top_, width_, height_};
        // Stops at the first bad field in the order left, top, width, height. With "12" in Left
        // and nothing in Top, ok[1] is false: Top gets the focus and the dialog stays open. This
        // has to come before ApplyBoxDialog so that no part of the input is applied.
        for (int k = 0; k < 4; ++k) {
            if (ok[k]) continue;
            // Not a whole number: nothing is changed.
            ThrottledBeep();
            edits[k]->setFocus();
            edits[k]->selectAll();
            return;
        }
    }
    ApplyBoxDialog(objects_, edited_, s, window_);
    Changed();
    accept();
}

// The location fields are not checked here, so unfinished input does not prevent deleting.
void PlotBoxDlg::Delete() {
    DeleteSelectedBoxes(objects_, window_);
    Changed();
    accept();
}

void RunPlotLineDialog(QWidget* parent, TPlotWindow& window) {
    // Only an empty list is turned away; if the constructor finds no line among the objects, the
    // dialog opens with default settings. The result of exec() is not needed, as Ok and Delete
    // have done their work before it returns.
    if (window.Objects.empty()) return;
    PlotLineDlg dialog(window, parent);
    dialog.exec();
}

void RunPlotBoxDialog(QWidget* parent, TPlotWindow& window) {
    if (window.Objects.empty()) return;
    PlotBoxDlg dialog(window, parent);
    dialog.exec();
}

void RunDiagramLineDialog(QWidget* parent, std::vector<TDrawObject>& objects, int32_t window) {
    // Asks the same question as the constructor will, so the dialog opens only with an object to
    // edit. The window passed must be a diagram's number, since AllWindows would bring up the plot
    // title and the moveable box.
    if (LineDialogObject(objects, window) < 0) return;
    PlotLineDlg dialog(objects, window, parent);
    dialog.exec();
}

void RunDiagramBoxDialog(QWidget* parent, std::vector<TDrawObject>& objects, int32_t window) {
    // The same test for boxes: without one in this diagram window nothing is shown, and nothing is
    // marked as changed.
    if (BoxDialogObject(objects, window) < 0) return;
    PlotBoxDlg dialog(objects, window, parent);
    dialog.exec();
}

}  // namespace qel
