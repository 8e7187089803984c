/*
 * Changes an existing plot from one macro line, either one axis or the size of the plot area. Both
 * commands take the line apart token by token, settle which plot window is meant (the current one
 * unless the line gives a number), and collect the new values apart from the plot. The axis values
 * go through the dialog model, whose Ok has the last word on them; the area is built in a local
 * copy and stored once the whole line has been read. A line is logged only when it was carried
 * out, and a refusal quotes it with the reason.
 */
#include "shell/macros/MacroAxisCommands.h"

#include <algorithm>
#include "core/base/RunState.h"
#include "core/text/TextNumbers.h"
#include "plots/model/ModifyAxisDialogModel.h"
#include "plots/model/ModifyPlotDialogModel.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

// The line refused with the reason, the line after it.
void RefuseWith(TMacroRun& run, const std::string& reason, const std::string& line) {
    run.Refuse(reason + ": " + TrimBlanks(line));
}

// The window a PLOT item (or MODIFYPLOT's leading number) names; nullptr after the
// message when it is none or holds no plot.
TPlotWindow* NamedPlotWindow(TMacroRun& run, const std::string& number, const std::string& line) {
    bool ok = false;
    int32_t n = 0;
    ParseIntegerText(number, n, ok);
    // The character test turns down text such as "2.5", whatever ParseIntegerText makes of it.
    if (!ok || n < 1 || n > PlotWindowCount || number.find_first_not_of("0123456789+-") != std::string::npos) {
        RefuseWith(run, "Illegal PLOT=" + number, line);
        return nullptr;
    }
    TPlotWindow* w = PlotWindow(n);
    if (!w || !w->HasPlot()) {
        RefuseWith(run, "PLOT " + number + " is not defined", line);
        return nullptr;
    }
    return w;
}

}  // namespace

// NextMacroToken takes each token off the front of its string, so the command word, the axis, an
// optional PLOT n and then the items are read in that order.
void ModifyAxisMacroCommand(TMacroRun& run, const std::string& line) {
    std::string rest = TrimLeftBlanks(line);
    NextMacroToken(rest);
    const std::string axisWord = NextMacroToken(rest);
    const std::string axisKey = MacroUpper(axisWord);
    const int32_t axis = axisKey == "X" ? 1 : axisKey == "Y" ? 2 : axisKey == "Y2" ? 3 : 0;
    if (!axis) return RefuseWith(run, "Unrecognized AXIS=" + axisWord, line);
    TPlotWindow* window = PlotWindow(CurrentPlotWindow);
    std::string items = rest;
    // The probe is a copy: when the next word is not PLOT, items still begins with that word. PLOT
    // is recognised here alone, directly after the axis; further on it is refused as an unknown
    // item.
    if (std::string probe = rest; MacroUpper(NextMacroToken(probe)) == "PLOT") {
        NextMacroToken(items);
        window = NamedPlotWindow(run, NextMacroToken(items), line);
        if (!window) return;
    }
    if (!window || !window->HasPlot()) return RefuseWith(run, "PLOT " + std::to_string(CurrentPlotWindow) + " is not defined", line);
    TModifyAxisDialogModel axisDialog(*window, axis);
    // The dialog model may settle on another axis than the one asked for; going on would change
    // the wrong axis.
    if (axisDialog.Axis() != axis) return RefuseWith(run, "Unrecognized AXIS=" + axisWord, line);
    TModifyAxisFields& f = axisDialog.Fields;
    // These record what the line itself gave, as LogTicks and AutoScale are decided after the loop
    // from the items together.
    bool rangeGiven = false, autoGiven = false, logGiven = false, ticksAfterLog = false;
    // An item's ON or OFF; any other value is refused.
    bool refused = false;
    // A lambda cannot return from the command, so it raises refused, which ends the loop and
    // returns before Ok is reached.
    auto either = [&](const std::string& word) {
        const std::string value = MacroUpper(word);
        if (value != "ON" && value != "OFF") RefuseMacroWord(word, "MODIFYAX", line), refused = true;
        return value == "ON";
    };
    while (!items.empty() && !refused) {
        const std::string token = NextMacroToken(items);
        const std::string key = MacroUpper(token);
        if (key == "AUTOSCALE") {
            autoGiven = true;
        } else if (key == "MIN" || key == "MAX" || key == "INT") {
            const std::string value = NextMacroToken(items);
            bool ok = false;
            // The number serves the check alone; the field receives the text as written.
            const Extended v = ParseValueText(value, ok);
            // An interval must be a positive width: the count is the range divided by it.
            if (!ok || (key == "INT" && !(v > 0))) return RefuseWith(run, "Illegal " + key + "=" + value, line);
            (key == "MIN" ? f.Minimum : key == "MAX" ? f.Maximum : f.Interval) = value;
            rangeGiven = true;
        } else if (key == "GRIDS") {
            axisDialog.ChooseGridLines(either(NextMacroToken(items)));
        } else if (key == "GRIDLINES") {
            // What the dialog records for grid lines on.
            axisDialog.ChooseGridLines(true);
        } else if (key == "SHOWSCALE") {
            f.ShowScale = either(NextMacroToken(items));
        } else if (key == "LINEAR") {
            f.Log = false;
        } else if (key == "LOG") {
            f.Log = true;
            logGiven = true;
        } else if (key == "TICKS239") {
            // TICKS239 counts only after LOG: "LOG TICKS239" turns the ticks on, "TICKS239 LOG"
            // leaves them off.
            ticksAfterLog = logGiven;
        } else if (key == "SIZE") {
            f.Size = NextMacroToken(items);
        } else if (key == "COLOR") {
            const std::string name = NextMacroToken(items);
            f.Color = ColorNameToIndex(name);
            if (f.Color < 0) return RefuseMacroWord(name, "MODIFYAX", line);
        } else if (key == "FORMAT") {
            // A, E or F, then the digits 0 to 9 (3 when none are given); any other
            // format is refused rather than drawn as another.
            const std::string word = NextMacroToken(items);
            const std::string format = MacroUpper(word);
            const char letter = format.empty() ? ' ' : format[0];
            int32_t digits = 3;
            // "F2" gives 2 digits and "E" alone keeps 3. "F12" is above 9 and refused, and so is
            // "F+2", as a sign sorts below '0'. A missing word passes here but fails the letter
            // test with its blank.
            const bool digitsRead = format.size() <= 1 || (MacroWholeNumber(format.substr(1), digits) &&
                                                           format[1] >= '0' && digits >= 0 && digits <= 9);
            if ((letter != 'A' && letter != 'E' && letter != 'F') || !digitsRead)
                return RefuseMacroWord(word, "MODIFYAX", line);
            f.FormatLetter = letter;
            f.Digits = digits;
            // A format also turns the scale on, even after SHOWSCALE OFF; a SHOWSCALE OFF later in
            // the line turns it off again.
            f.ShowScale = true;
        } else if (key == "STYLE") {
            const std::string word = NextMacroToken(items);
            const std::string style = MacroUpper(word);
            if (style != "NONE" && style != "BOLD" && style != "ITALIC" && style != "BOLDITALIC")
                return RefuseMacroWord(word, "MODIFYAX", line);
            // Both flags are set each time, so BOLD also clears italic and NONE clears both.
            f.Bold = style == "BOLD" || style == "BOLDITALIC";
            f.Italic = style == "ITALIC" || style == "BOLDITALIC";
        } else {
            return RefuseMacroWord(token, "MODIFYAX", line);
        }
    }
    if (refused) return;
    // Without LOG in the line the axis keeps its tick setting.
    if (logGiven) f.LogTicks = ticksAfterLog;
    // AUTOSCALE wins over MIN, MAX and INT wherever it stands in the line; a range alone turns
    // automatic scaling off, and with neither the setting stays.
    if (autoGiven || rangeGiven) f.AutoScale = autoGiven;
    // Copied before Ok and Cancel can touch the fields, so the messages quote the values that were
    // tried. A value the line did not give is the one the dialog model started with.
    const std::string minimum = f.Minimum, maximum = f.Maximum, interval = f.Interval;
    // Ok names the box it turned down, or None when it accepted them all; after a refusal the
    // dialog is cancelled before the message. A box without a case of its own is reported as the
    // size.
    switch (axisDialog.Ok()) {
    case TAxisBox::None:
        run.Log(TrimBlanks(line));
        return;
    case TAxisBox::Minimum:
        axisDialog.Cancel();
        return RefuseWith(run, "Illegal MIN=" + minimum, line);
    case TAxisBox::Maximum:
        axisDialog.Cancel();
        return RefuseWith(run, "Illegal MAX=" + maximum, line);
    case TAxisBox::Interval:
        axisDialog.Cancel();
        return RefuseWith(run, "Illegal INT=" + interval, line);
    default:
        axisDialog.Cancel();
        return RefuseWith(run, "Illegal SIZE=" + f.Size + " (" + std::to_string(SmallestAxisLabelSize) + " to " +
                                   std::to_string(LargestAxisLabelSize) + " points)", line);
    }
}

void ModifyPlotMacroCommand(TMacroRun& run, const std::string& line) {
    std::string rest = TrimLeftBlanks(line);
    NextMacroToken(rest);
    TPlotWindow* window = PlotWindow(CurrentPlotWindow);
    // A leading digit marks a window number; any other start leaves the current window and is read
    // as the first item.
    if (std::string probe = rest; !probe.empty() && probe[0] >= '0' && probe[0] <= '9') {
        window = NamedPlotWindow(run, NextMacroToken(rest), line);
        if (!window) return;
    }
    if (!window || !window->HasPlot()) return RefuseWith(run, "PLOT " + std::to_string(CurrentPlotWindow) + " is not defined", line);
    // Keeps the resolution at 1 or more for the conversion to pixels.
    const int32_t ppi = std::max<int32_t>(1, window->Settings.ResolutionX);
    TSmallRectArray area = window->Settings.PlotArea;
    while (!rest.empty()) {
        const std::string token = NextMacroToken(rest);
        const std::string key = MacroUpper(token);
        if (key != "WIDTH" && key != "HEIGHT") return RefuseMacroWord(token, "MODIFYPLOT", line);
        const std::string value = NextMacroToken(rest);
        // The unit word after the number, when one follows: CM, or IN for inches.
        std::string probe = rest;
        const std::string unit = MacroUpper(NextMacroToken(probe));
        const bool cm = unit == "CM";
        // Only a unit is taken off the line; another word, such as HEIGHT, stays as the next item.
        // A number without a unit is converted just as one with IN.
        if (cm || unit == "IN") rest = probe;
        const std::optional<int32_t> pixels = PlotSizePixels(value, ppi, cm);
        const bool width = key == "WIDTH";
        if (!pixels) return RefuseWith(run, std::string(width ? "Unrecognized Width " : "Unrecognized Height ") + value, line);
        // A size that would carry the area past what the window's coordinates hold
        // is refused, not cut to them.
        const int32_t edge = (width ? area[0] : area[1]) + *pixels;
        if (edge > 32600) return RefuseWith(run, std::string(width ? "Unrecognized Width " : "Unrecognized Height ") + value, line);
        (width ? area[2] : area[3]) = static_cast<int16_t>(edge);
    }
    // The old rectangle must be taken before the new area is stored, as MapPlotItems needs it to
    // move the plot's items from the old area to the new.
    const TIntRect old = PlotAreaOf(*window);
    window->Settings.PlotArea = area;
    MapPlotItems(*window, old);
    DocumentSaved = 0;
    run.Log(TrimBlanks(line));
    PlotWindowChanged(window->Number());
}

}  // namespace qel
