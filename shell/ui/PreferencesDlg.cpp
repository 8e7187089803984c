/*
 * Builds the Preferences dialog and carries out what follows when it is accepted. The constructor
 * makes seven tab pages whose widgets get object names; Show writes a PreferenceEntries into them
 * and Taken reads one back, both finding widgets by name and class, so these three places must
 * agree. OK and Store pass the taken entries to model_, and a refused entry leads back to its
 * field through ReturnTo. PreferencesCommand runs the dialog, then brings the windows, toolbar,
 * recent-file items and autosave timer into line with the new preferences and hands the earlier
 * compile settings to the recompile step.
 */
#include "shell/ui/PreferencesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include "core/base/DrawingHelpers.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/PlotWindowPreferences.h"
#include "shell/MainFrameState.h"
#include "shell/OptionsCommands.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StoreButtonRow.h"
#include "tables/OpenTables.h"
#include "tables/TableRows.h"
#include "tables/TableWindowShow.h"
#include "tables/ui/TableGridWidget.h"
#include "tables/ui/TableWindow.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel {

namespace {

// The widgets hold Unicode text and the entries Windows-1252 bytes, so entry text crosses between
// them through these two overloads.
QString Text(const std::string& text) { return platform::FromWindows1252(text); }
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

// Returns the control it was given, so one expression can create, name and place it. The object
// name is the key In looks widgets up by.
template <class Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
    return Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

// N comes from the array and the rows keep its order, so a list's current index is a position in
// that array. Reordering an array changes what an index in PreferenceEntries means.
template <std::size_t N>
QComboBox* List(const char* name, const std::array<const char*, N>& items, QWidget* parent) {
    auto* box = Named(new QComboBox(parent), name);
    for (const char* item : items) box->addItem(QString::fromLatin1(item));
    return box;
}

// The 16 colours of the colour indexes, as swatches.
QComboBox* Colours(const char* name, QWidget* parent) {
    auto* box = Named(new QComboBox(parent), name);
    // Row k shows colour index k, so the chosen row is itself the index.
    for (int32_t k = 0; k < 16; ++k) {
        QPixmap swatch(28, 12);
        const uint32_t rgb = ColorIndexToRGB(k);
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
        swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        box->addItem(QIcon(swatch), QString());
    }
    box->setIconSize(QSize(28, 12));
    return box;
}

QSpinBox* Spin(const char* name, int low, int high, QWidget* parent) {
    auto* spin = Named(new QSpinBox(parent), name);
    // A value set outside the range is pulled to the nearer limit, so Show may display, and Taken
    // return, a different number from the one in the entries.
    spin->setRange(low, high);
    return spin;
}

QLineEdit* Edit(const char* name, QWidget* parent) { return Named(new QLineEdit(parent), name); }

// A colour list and a style list side by side.
QWidget* Pair(QWidget* first, QWidget* second, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
    return row;
}

// findChild searches all levels below the dialog, so the page or group box a widget sits in does
// not matter. It gives null unless both name and class fit, and the callers use the result
// directly: a name asked for here must be built in the constructor with that class.
template <class Control>
Control* In(const QDialog* d, const char* name) {
    return d->findChild<Control*>(QString::fromLatin1(name));
}

// Rounds to the nearest whole number by adding 0.5 before the cast: 119.6 becomes 120. Without a
// parent there is no screen to ask, and 96 is used.
int PixelsPerInch(QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : nullptr;
    return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

}  // namespace

PreferencesDlg::PreferencesDlg(QWidget* parent) : QDialog(parent), model_(PixelsPerInch(parent)) {
    setObjectName(QStringLiteral("PreferencesDlg"));
    setWindowTitle(QStringLiteral("Preferences"));
    // CustomizeWindowHint switches off the default title bar buttons and WindowTitleHint brings
    // back the title alone, so the window has no close button and the user leaves through the
    // button row or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    SetHelpTopic(this, HelpTopic::Preferences);
    pages_ = new QTabWidget(this);
    // F1 on the tabs themselves opens the page in front.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        SetHelpTopic(pages_, HelpTopicAt(pages_->widget(index)));
    });
    // Every page's tab in sight: the dialog is as wide as the seven of them.
    pages_->setUsesScrollButtons(false);
    layout->addWidget(pages_);

    auto* options = new QWidget(pages_);
    auto* optionsLayout = new QVBoxLayout(options);
    auto* autosaveRow = new QHBoxLayout;
    auto* autosave = Check("AutosaveCB", "Autosave every", options);
    auto* minutes = Spin("MinuteEd", 0, MinutesHigh, options);
    autosaveRow->addWidget(autosave);
    autosaveRow->addWidget(minutes);
    autosaveRow->addWidget(new QLabel(QStringLiteral("minutes"), options));
    autosaveRow->addStretch();
    optionsLayout->addLayout(autosaveRow);
    optionsLayout->addWidget(Check("AllowEqualB", "Allow = in function/procedure equations", options));
    optionsLayout->addWidget(Check("LocalVarsB", "Show function/procedure/module values", options));
    optionsLayout->addWidget(Check("HideSolutionB", "Hide Solution window after change", options));
    optionsLayout->addWidget(Check("TableSumRowB", "Include a Sum row in the Parametric table", options));
    optionsLayout->addWidget(Check("UseArrayWindowB", "Place array variables in the Arrays Window", options));
    optionsLayout->addWidget(Check("WarningsB", "Display warning messages", options));
    optionsLayout->addWidget(Check("FileListBox", "Maintain list of most recent files in File menu", options));
    optionsLayout->addWidget(Check("SpeedbarCB", "Display menu speedbar", options));
    optionsLayout->addStretch();
    // A page gets its topic before addTab: adding the first page makes it current and fires
    // currentChanged at once, and the handler above reads the topic from the page.
    SetHelpTopic(options, HelpTopic::PreferencesOptions);
    pages_->addTab(options, QStringLiteral("Options"));
    // Leaving the minutes checks the box when they are above 0 and clears it otherwise.
    connect(minutes, &QSpinBox::editingFinished, this, [autosave, minutes] { autosave->setChecked(minutes->value() > 0); });

    auto* general = new QWidget(pages_);
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(QStringLiteral("Font"), List("SFontBox", ScreenFontItems, general));
    generalForm->addRow(QStringLiteral("Size"), List("SizeSBox", ScreenSizeItems, general));
    generalForm->addRow(Check("subscriptsB", "Display subscripts and Greek symbols", general));
    generalForm->addRow(QStringLiteral("Calculated table values"),
                        Pair(Colours("CalculatedTableColorBox", general),
                             List("CalculatedTableStyleBox", TableStyleItems, general), general));
    generalForm->addRow(QStringLiteral("Entered table values"),
                        Pair(Colours("EnteredTableColorBox", general),
                             List("EnteredTableStyleBox", TableStyleItems, general), general));
    SetHelpTopic(general, HelpTopic::PreferencesGeneral);
    pages_->addTab(general, QStringLiteral("General"));

    auto* equations = new QWidget(pages_);
    auto* equationsForm = new QFormLayout(equations);
    equationsForm->addRow(QStringLiteral("Comment type 1"),
                          Pair(Colours("CommentColorBox1", equations),
                               List("CommentStyleBox1", CommentStyleItems, equations), equations));
    equationsForm->addRow(QStringLiteral("Comment type 2"),
                          Pair(Colours("CommentColorBox2", equations),
                               List("CommentStyleBox2", CommentStyleItems, equations), equations));
    equationsForm->addRow(QStringLiteral("Display function names "), List("FuncNamesBox", NameCaseItems, equations));
    equationsForm->addRow(QStringLiteral("Display keyword names "), List("KeywordBox", NameCaseItems, equations));
    auto* wrap = Check("WordwrapB", "Wrap long lines in the Equations window", equations);
    auto* lineBreaks = Check("ShowLineBreakB", "Display line-break indicator", equations);
    equationsForm->addRow(wrap);
    equationsForm->addRow(lineBreaks);
    equationsForm->addRow(Check("UniformcaseB", "Display uniform case for variable names", equations));
    SetHelpTopic(equations, HelpTopic::PreferencesEquations);
    pages_->addTab(equations, QStringLiteral("Equations"));
    // The indicator marks wrapped lines: without wrapping it has nothing to show.
    connect(wrap, &QCheckBox::toggled, lineBreaks, &QWidget::setEnabled);

    auto* printer = new QWidget(pages_);
    auto* printerForm = new QFormLayout(printer);
    printerForm->addRow(QStringLiteral("Font"), List("PFontBox", PrintFontItems, printer));
    printerForm->addRow(QStringLiteral("Size"), List("SizePBox", PrintSizeItems, printer));
    printerForm->addRow(QStringLiteral("Printed output line spacing"), List("PSpacingBox", LineSpacingItems, printer));
    printerForm->addRow(QStringLiteral("Printed comment style 1"), List("PCommentsBox1", PrintStyleItems, printer));
    printerForm->addRow(QStringLiteral("Printed comment style 2"), List("PCommentsBox2", PrintStyleItems, printer));
    printerForm->addRow(QStringLiteral("Printed calculated table values"),
                        List("PCalcHiliteTableBox", PrintStyleItems, printer));
    printerForm->addRow(QStringLiteral("Printed entered table values"),
                        List("PEnteredHiliteTableBox", PrintStyleItems, printer));
    SetHelpTopic(printer, HelpTopic::PreferencesPrinter);
    pages_->addTab(printer, QStringLiteral("Printer"));

    auto* plots = new QWidget(pages_);
    auto* plotsLayout = new QGridLayout(plots);
    const QString unit = Text(PlotSizeUnit());
    plotsLayout->addWidget(new QLabel(QStringLiteral("Width"), plots), 0, 0);
    // Width, height and axis size are free text, not spin boxes, so what was typed is judged only
    // when OK or Store hands it to model_.
    plotsLayout->addWidget(Edit("PWidth", plots), 0, 1);
    plotsLayout->addWidget(new QLabel(unit, plots), 0, 2);
    plotsLayout->addWidget(new QLabel(QStringLiteral("Height"), plots), 1, 0);
    plotsLayout->addWidget(Edit("PHeight", plots), 1, 1);
    plotsLayout->addWidget(new QLabel(unit, plots), 1, 2);
    plotsLayout->addWidget(new QLabel(QStringLiteral("Font"), plots), 2, 0);
    plotsLayout->addWidget(List("PlotFontBox", PlotFontItems, plots), 2, 1, 1, 2);
    plotsLayout->addWidget(new QLabel(QStringLiteral("Axis size"), plots), 3, 0);
    plotsLayout->addWidget(Edit("PlotFontSize", plots), 3, 1);
    auto* axisStyle = new QGroupBox(QStringLiteral("Axis style"), plots);
    auto* axisStyleLayout = new QHBoxLayout(axisStyle);
    axisStyleLayout->addWidget(Check("BoldBox", "Bold", axisStyle));
    axisStyleLayout->addWidget(Check("ItalicBox", "Italic", axisStyle));
    plotsLayout->addWidget(axisStyle, 4, 0, 1, 3);
    plotsLayout->addWidget(Check("GridCheckBox", "Gridlines", plots), 5, 0);
    auto* border = new QGroupBox(QStringLiteral("Border"), plots);
    auto* borderLayout = new QHBoxLayout(border);
    // Radio buttons under one parent exclude each other, so the group box is what makes thin and
    // thick a pair; the i and j buttons rely on their own box in the same way.
    borderLayout->addWidget(Named(new QRadioButton(QStringLiteral("thin"), border), "Borderthin"));
    borderLayout->addWidget(Named(new QRadioButton(QStringLiteral("thick"), border), "BorderThick"));
    plotsLayout->addWidget(border, 6, 0, 1, 3);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(new QLabel(QStringLiteral("Tick size         Major"), plots));
    ticks->addWidget(Spin("SpinMajor", TickSizeLow, TickSizeHigh, plots));
    ticks->addWidget(new QLabel(QStringLiteral("Minor"), plots));
    ticks->addWidget(Spin("SpinMinor", TickSizeLow, TickSizeHigh, plots));
    ticks->addWidget(new QLabel(QStringLiteral("pts"), plots));
    plotsLayout->addLayout(ticks, 7, 0, 1, 3);
    plotsLayout->addWidget(new QLabel(QStringLiteral("Bitmap resolution "), plots), 8, 0);
    // Despite its name this is a combo box, and Show and Taken must look it up as one; FileListBox
    // on the Options page is likewise a check box.
    plotsLayout->addWidget(List("SpinResolution", ResolutionItems, plots), 8, 1);
    plotsLayout->addWidget(Check("ColorCB", "Copy in color", plots), 9, 0);
    SetHelpTopic(plots, HelpTopic::PreferencesPlots);
    pages_->addTab(plots, QStringLiteral("Plots"));

    auto* complex = new QWidget(pages_);
    auto* complexLayout = new QVBoxLayout(complex);
    complexLayout->addWidget(Check("doComplexBox", "Do complex algebra", complex));
    auto* symbol = new QGroupBox(QStringLiteral("Imaginary operator symbol"), complex);
    auto* symbolLayout = new QHBoxLayout(symbol);
    symbolLayout->addWidget(Named(new QRadioButton(QStringLiteral("i"), symbol), "ibutton"));
    symbolLayout->addWidget(Named(new QRadioButton(QStringLiteral("j"), symbol), "jbutton"));
    complexLayout->addWidget(symbol);
    complexLayout->addStretch();
    SetHelpTopic(complex, HelpTopic::PreferencesComplex);
    pages_->addTab(complex, QStringLiteral("Complex"));

    auto* folders = new QWidget(pages_);
    auto* foldersLayout = new QGridLayout(folders);
    struct FolderRow {
        const char* edit;
        const char* caption;
        const char* browse;
        const char* title;
    };
    const FolderRow rows[] = {
        {"DefaultFileDirEdit", "Default file folder", "Browse1", "Select Default File Folder"},
        {"UserlibDirEdit", "Additional user library folder", "Browse2", "Select User Library Folder"},
        {"MacroFolderEdit", "Default macro folder", "Browse3", "Select Macro File Folder"},
        {"RefFluidDirEdit", "Reference-fluid library folder (REFP32.DLL)", "Browse4",
         "Select Reference-Fluid Library Folder"},
    };
    // Each folder takes two grid rows, the label in row and the edit with its button in row + 1.
    // The four start at rows 0, 2, 4 and 6, which leaves row at 8 for the stretch that pushes them
    // to the top.
    int row = 0;
    for (const FolderRow& r : rows) {
        foldersLayout->addWidget(new QLabel(QString::fromLatin1(r.caption), folders), row, 0, 1, 2);
        QLineEdit* edit = Edit(r.edit, folders);
        edit->setMinimumWidth(320);
        foldersLayout->addWidget(edit, row + 1, 0);
        auto* browse = Named(new QPushButton(QStringLiteral("Browse..."), folders), r.browse);
        foldersLayout->addWidget(browse, row + 1, 1);
        const QString title = QString::fromLatin1(r.title);
        // edit and title are captured by value because they are locals of one pass of the loop,
        // while the click comes later; the edit itself belongs to the page.
        connect(browse, &QPushButton::clicked, this, [this, edit, title] {
            const QString chosen = QFileDialog::getExistingDirectory(this, title, edit->text());
            // Cancelling the chooser gives an empty string, and the typed folder then stays.
            if (!chosen.isEmpty()) edit->setText(chosen);
        });
        row += 2;
    }
    foldersLayout->setRowStretch(row, 1);
    SetHelpTopic(folders, HelpTopic::PreferencesDirectories);
    pages_->addTab(folders, QStringLiteral("Directories"));

    const OkStoreCancelButtons buttons = AddOkStoreCancelRow(this, layout);
    ok_ = buttons.ok;
    store_ = buttons.store;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(store_, &QPushButton::clicked, this, [this] { StoreClick(); });
    // Cancel hands nothing to model_; it ends exec() with Rejected, and PreferencesCommand returns
    // before touching a window.
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

    // Comes last because Show looks the widgets up by name, so all of them must exist by now.
    Show(model_.Entries());
}

// List entries are row numbers: one outside its list leaves nothing selected, and Taken then reads
// it back as -1.
void PreferencesDlg::Show(const PreferenceEntries& e) {
    auto check = [this](const char* name, bool on) { In<QCheckBox>(this, name)->setChecked(on); };
    auto choose = [this](const char* name, int32_t index) { In<QComboBox>(this, name)->setCurrentIndex(index); };
    check("AutosaveCB", e.autosave);
    In<QSpinBox>(this, "MinuteEd")->setValue(e.minutes);
    check("AllowEqualB", e.allowEqual);
    check("LocalVarsB", e.routineValues);
    check("HideSolutionB", e.hideSolution);
    check("TableSumRowB", e.sumRow);
    check("UseArrayWindowB", e.arraysWindow);
    check("WarningsB", e.warnings);
    check("FileListBox", e.recentFiles);
    check("SpeedbarCB", e.speedbar);
    choose("SFontBox", e.screenFont);
    choose("SizeSBox", e.screenSize);
    check("subscriptsB", e.subscripts);
    choose("CalculatedTableColorBox", e.calculatedColor);
    choose("CalculatedTableStyleBox", e.calculatedStyle);
    choose("EnteredTableColorBox", e.enteredColor);
    choose("EnteredTableStyleBox", e.enteredStyle);
    choose("CommentColorBox1", e.comment1Color);
    choose("CommentStyleBox1", e.comment1Style);
    choose("CommentColorBox2", e.comment2Color);
    choose("CommentStyleBox2", e.comment2Style);
    choose("FuncNamesBox", e.functionCase);
    choose("KeywordBox", e.keywordCase);
    check("WordwrapB", e.wordWrap);
    check("ShowLineBreakB", e.lineBreaks);
    // Setting WordwrapB does not settle this: a new check box is already clear, so when e.wordWrap
    // is false no toggled signal comes and the indicator would stay enabled.
    In<QCheckBox>(this, "ShowLineBreakB")->setEnabled(e.wordWrap);
    check("UniformcaseB", e.uniformCase);
    choose("PFontBox", e.printFont);
    choose("SizePBox", e.printSize);
    choose("PSpacingBox", e.lineSpacing);
    choose("PCommentsBox1", e.printComment1);
    choose("PCommentsBox2", e.printComment2);
    choose("PCalcHiliteTableBox", e.printCalculated);
    choose("PEnteredHiliteTableBox", e.printEntered);
    In<QLineEdit>(this, "PWidth")->setText(Text(e.width));
    In<QLineEdit>(this, "PHeight")->setText(Text(e.height));
    In<QLineEdit>(this, "PlotFontSize")->setText(Text(e.axisSize));
    choose("PlotFontBox", e.plotFont);
    check("BoldBox", e.bold);
    check("ItalicBox", e.italic);
    check("GridCheckBox", e.gridlines);
    // Checking one button clears the other of its pair, so one call is enough either way.
    In<QRadioButton>(this, e.thickBorder ? "BorderThick" : "Borderthin")->setChecked(true);
    In<QSpinBox>(this, "SpinMajor")->setValue(e.majorTick);
    In<QSpinBox>(this, "SpinMinor")->setValue(e.minorTick);
    choose("SpinResolution", e.resolution);
    check("ColorCB", e.copyInColor);
    check("doComplexBox", e.complex);
    In<QRadioButton>(this, e.imaginaryJ ? "jbutton" : "ibutton")->setChecked(true);
    // The position here is the index into e.folders: 0 default files, 1 user library, 2 macros.
    // Taken repeats the array, and both must keep the same order or folders change places on OK.
    // The reference-fluid folder has a field of its own.
    const char* folderEdits[] = {"DefaultFileDirEdit", "UserlibDirEdit", "MacroFolderEdit"};
    for (std::size_t k = 0; k < 3; ++k) In<QLineEdit>(this, folderEdits[k])->setText(Text(e.folders[k]));
    In<QLineEdit>(this, "RefFluidDirEdit")->setText(Text(e.refFluidFolder));
}

// The reverse of Show: collects a fresh PreferenceEntries and changes neither the widgets nor
// model_. Nothing is checked here, and the plot sizes go out as typed. A new field needs a line in
// both methods, or it leaves here without the user's choice.
PreferenceEntries PreferencesDlg::Taken() const {
    auto checked = [this](const char* name) { return In<QCheckBox>(this, name)->isChecked(); };
    auto chosen = [this](const char* name) { return static_cast<int32_t>(In<QComboBox>(this, name)->currentIndex()); };
    PreferenceEntries e;
    e.autosave = checked("AutosaveCB");
    e.minutes = In<QSpinBox>(this, "MinuteEd")->value();
    e.allowEqual = checked("AllowEqualB");
    e.routineValues = checked("LocalVarsB");
    e.hideSolution = checked("HideSolutionB");
    e.sumRow = checked("TableSumRowB");
    e.arraysWindow = checked("UseArrayWindowB");
    e.warnings = checked("WarningsB");
    e.recentFiles = checked("FileListBox");
    e.speedbar = checked("SpeedbarCB");
    e.screenFont = chosen("SFontBox");
    e.screenSize = chosen("SizeSBox");
    e.subscripts = checked("subscriptsB");
    e.calculatedColor = chosen("CalculatedTableColorBox");
    e.calculatedStyle = chosen("CalculatedTableStyleBox");
    e.enteredColor = chosen("EnteredTableColorBox");
    e.enteredStyle = chosen("EnteredTableStyleBox");
    e.comment1Color = chosen("CommentColorBox1");
    e.comment1Style = chosen("CommentStyleBox1");
    e.comment2Color = chosen("CommentColorBox2");
    e.comment2Style = chosen("CommentStyleBox2");
    e.functionCase = chosen("FuncNamesBox");
    e.keywordCase = chosen("KeywordBox");
    e.wordWrap = checked("WordwrapB");
    e.lineBreaks = checked("ShowLineBreakB");
    e.uniformCase = checked("UniformcaseB");
    e.printFont = chosen("PFontBox");
    e.printSize = chosen("SizePBox");
    e.lineSpacing = chosen("PSpacingBox");
    e.printComment1 = chosen("PCommentsBox1");
    e.printComment2 = chosen("PCommentsBox2");
    e.printCalculated = chosen("PCalcHiliteTableBox");
    e.printEntered = chosen("PEnteredHiliteTableBox");
    e.width = Text(In<QLineEdit>(this, "PWidth"));
    e.height = Text(In<QLineEdit>(this, "PHeight"));
    e.axisSize = Text(In<QLineEdit>(this, "PlotFontSize"));
    e.plotFont = chosen("PlotFontBox");
    e.bold = checked("BoldBox");
    e.italic = checked("ItalicBox");
    e.gridlines = checked("GridCheckBox");
    // One button tells the whole pair, since Show has checked one of the two and a click only
    // moves the mark.
    e.thickBorder = In<QRadioButton>(this, "BorderThick")->isChecked();
    e.majorTick = In<QSpinBox>(this, "SpinMajor")->value();
    e.minorTick = In<QSpinBox>(this, "SpinMinor")->value();
    e.resolution = chosen("SpinResolution");
    e.copyInColor = checked("ColorCB");
    e.complex = checked("doComplexBox");
    e.imaginaryJ = In<QRadioButton>(this, "jbutton")->isChecked();
    const char* folderEdits[] = {"DefaultFileDirEdit", "UserlibDirEdit", "MacroFolderEdit"};
    for (std::size_t k = 0; k < 3; ++k) e.folders[k] = Text(In<QLineEdit>(this, folderEdits[k]));
    e.refFluidFolder = Text(In<QLineEdit>(this, "RefFluidDirEdit"));
    return e;
}

// Width and Height map to their own edits, and any other value falls to the axis size. All three
// edits sit on the Plots page.
void PreferencesDlg::ReturnTo(PreferenceEntry entry) {
    const char* name = entry == PreferenceEntry::Width    ? "PWidth"
                       : entry == PreferenceEntry::Height ? "PHeight"
                                                          : "PlotFontSize";
    QLineEdit* edit = In<QLineEdit>(this, name);
    // Pages count from 0 in the order of the addTab calls: Options 0, General 1, Equations 2,
    // Printer 3, Plots 4. A page added before Plots shifts this number. The page comes to the
    // front first because an edit on a hidden page cannot take the keyboard focus.
    pages_->setCurrentIndex(4);
    edit->setFocus();
    edit->selectAll();
}

// Ok answers with a PreferenceEntry, and the callback gives CloseUnlessRefused the way back to
// that entry's field. Where StoreClick passes its written flag, this passes a plain true.
void PreferencesDlg::OKBtnClick() {
    CloseUnlessRefused(this, model_.Ok(Taken()), true, [this](PreferenceEntry e) { ReturnTo(e); });
}

void PreferencesDlg::StoreClick() {
    bool written = false;
    // Store reports through written, so it runs in a statement of its own: inside the next call's
    // argument list the order of evaluation is not fixed, and written could be read while still
    // false.
    const PreferenceEntry refused = model_.Store(Taken(), written);
    CloseUnlessRefused(this, refused, written, [this](PreferenceEntry e) { ReturnTo(e); });
}

// Works from the global Preferences and takes nothing from the dialog, so the new choices must be
// in place there before it is called.
void ApplyPreferencesToWindows(MainFrame& frame) {
    frame.Equations()->Editor()->ApplyPreferences();
    // A scroll area draws its contents on its viewport, so the repaint is asked of the viewport
    // and not of the editor; the table grids below need the same.
    frame.Equations()->Editor()->viewport()->update();
    frame.Solution()->Refresh();
    frame.Residuals()->Refresh();
    // Done before the table loop below, which looks each window up afresh, so an Arrays window
    // given up here is not restyled.
    if (!Preferences.UseArraysWindow) FreeTableForm(ArraysTableKind);
    FollowSumRowPreference();
    // Windows without a plot take the new plot settings.
    ApplyPlotPreferences(Preferences);
    for (int32_t kind : {ParametricTableKind, LookupTableKind, IntegralTableKind, ArraysTableKind}) {
        if (TableWindow* window = TableWindowOfKind(kind)) {
            window->Grid()->SetFont();
            window->Grid()->viewport()->update();
        }
    }
}

void PreferencesCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    // Taken before the dialog opens: afterwards the current settings may already be the new ones,
    // and RecompileAfterPreferences could not be told the old.
    const CompileSettings before = CurrentCompileSettings();
    {
        // The inner block destroys the dialog before the windows are updated. Anything but
        // Accepted leaves the function without applying or recompiling.
        PreferencesDlg dialog(&frame);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    ApplyPreferencesToWindows(frame);
    frame.StartAutoSaveTimer();
    // The preference has the opposite sense to the dialog's Display menu speedbar box, hence the
    // negation.
    frame.ToolBar()->setVisible(!Preferences.HideSpeedbar);
    frame.RebuildRecentFileItems();
    RecompileAfterPreferences(before, frame, frame.Equations()->Model());
    // Comes after the recompile step so that the command states are worked out from what it leaves
    // behind.
    frame.RefreshCommandState();
}

}  // namespace qel
