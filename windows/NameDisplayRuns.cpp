/*
 * Cuts a variable name at its underscores into runs of base, raised and lowered text.
 * NameDisplayRuns first turns the backslash accents and "|" into forms that begin with "_", so
 * that one scan for "_" finds the parts. NamePlotText takes the finished runs and spells them in
 * plot markup, following which face and level are open. Both read Preferences.ShowSubscripts at
 * the call and keep nothing between calls.
 */
#include "windows/NameDisplayRuns.h"

#include "core/compiler/CharacterSets.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// Put after "_" in place of "|", so that a raised part can be told from a subscript once the name
// is cut.
constexpr char RaiseMark = 14;

// The search goes on behind the inserted text, so a replacement is not scanned again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Splits off the text up to the next "_" (all of it without one).
std::string TakeToSeparator(std::string& rest) {
    const std::size_t cut = rest.find('_');
    std::string piece = rest.substr(0, cut);
    rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    return piece;
}

}  // namespace

TNameLayout NameDisplayRuns(const std::string& name, TElementIndex index) {
    TNameLayout layout;
    std::string text = name;
    if (!Preferences.ShowSubscripts) {
        layout.Runs.push_back({text});
        return layout;
    }
    // T[3] becomes T_3 and then takes the path of a written subscript; X_a[3] becomes X_a_3 with
    // two subscripts.
    if (index == TElementIndex::Lowered && !text.empty() && text.back() == ']') {
        text.pop_back();
        const std::size_t open = text.find('[');
        if (open != std::string::npos) text[open] = '_';
    }
    bool symbol = false;
    MakeGreekDisplayName(text, 255, symbol);
    // These run before the first cut: each accent must stand directly behind the "_" that ends the
    // base, where the switch below looks for it.
    ReplaceAll(text, "\\_", "__");
    ReplaceAll(text, "\\^", "_^");
    ReplaceAll(text, "\\.", "_.");
    ReplaceAll(text, "|", std::string("_") + RaiseMark);
    const std::size_t cut = text.find('_');
    if (cut == std::string::npos) {
        layout.Runs.push_back({text, TNameLevel::Base, symbol});
        return layout;
    }
    layout.Runs.push_back({text.substr(0, cut), TNameLevel::Base, symbol});
    std::string rest = text.substr(cut + 1);
    if (!rest.empty() && rest[0] == '@') {
        // After a DELTA prefix the rest of the name stays on the base line.
        rest.erase(0, 1);
        layout.Runs.push_back({TakeToSeparator(rest), TNameLevel::Base});
    }
    bool afterAccent = false;
    if (!rest.empty()) {
        switch (rest[0]) {
            case '_': layout.Accent = TNameAccent::Bar; break;
            case '^': layout.Accent = TNameAccent::Hat; break;
            case '.': layout.Accent = TNameAccent::Dot; break;
            default: break;
        }
        // An accent and a raised part exclude each other here, as one character behind the base
        // decides between them.
        if (layout.Accent != TNameAccent::None) {
            rest.erase(0, 1);
            afterAccent = true;
        } else if (rest[0] == RaiseMark) {
            rest.erase(0, 1);
            layout.Runs.push_back({TakeToSeparator(rest), TNameLevel::Raised});
        }
    }
    if (rest.empty()) return layout;
    std::vector<std::string> parts;
    for (std::string left = rest;;) {
        const std::size_t at = left.find('_');
        parts.push_back(left.substr(0, at));
        if (at == std::string::npos) break;
        left = left.substr(at + 1);
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // For X\^_a the rest after the accent is "_a", which splits into an empty part and "a".
        // Without this test a list separator would show before the "a".
        const bool droppedSeparator = afterAccent && k == 1 && parts[0].empty();
        if (k > 0 && !droppedSeparator) layout.Runs.push_back({std::string(1, ListSeparator), TNameLevel::Lowered, false, true});
        std::string part = parts[k];
        std::string tail;
        // With the index left as written, T_in[3] lowers "in" and puts "[3]" back on the base
        // line.
        if (k + 1 == parts.size()) {
            const std::size_t bracket = part.find('[');
            if (bracket != std::string::npos) tail = part.substr(bracket), part.resize(bracket);
        }
        if (part.empty() && tail.empty()) continue;
        bool partSymbol = false;
        // "D" is the capital delta in the Symbol font.
        if (UpperCaseText(part) == "DELTA") {
            part = "D";
            partSymbol = true;
        } else {
            MakeGreekDisplayName(part, 255, partSymbol);
        }
        if (!part.empty()) layout.Runs.push_back({part, TNameLevel::Lowered, partSymbol, true});
        if (!tail.empty()) layout.Runs.push_back({tail, TNameLevel::Base});
    }
    return layout;
}

// X_1_2 comes out unchanged, since its separator run is written as "_", and X\^_a gives X\^n_a.
std::string NamePlotText(const std::string& name) {
    if (!Preferences.ShowSubscripts) return name;
    const TNameLayout layout = NameDisplayRuns(name);
    std::string out;
    bool symbol = false;   // the Symbol face is on
    bool lowered = false;  // a subscript is open
    bool raised = false;   // a raised part is open
    // Writes a switch only when the face changes, so neighbouring Symbol runs share one.
    const auto face = [&](bool on) {
        if (on != symbol) out += on ? "\\s" : "\\n";
        symbol = on;
    };
    for (std::size_t k = 0; k < layout.Runs.size(); ++k) {
        const TNameRun& run = layout.Runs[k];
        if (run.Level == TNameLevel::Lowered) {
            // The separators between subscripts are the markup's own "_".
            if (run.Text.size() == 1 && run.Text[0] == ListSeparator && run.Small && lowered) {
                out += '_';
                continue;
            }
            if (!lowered) {
                out += '_';
                lowered = true;
                symbol = false;  // a subscript is written in the text's own face
            }
            face(run.Symbol);
            out += run.Text;
            continue;
        }
        if (lowered || raised) {
            // Back on the base line (an element's index after a subscript).
            out += '\\';
            lowered = raised = false;
            symbol = false;
        }
        if (run.Level == TNameLevel::Raised) {
            out += "\\u" + run.Text;
            raised = true;
            continue;
        }
        face(run.Symbol);
        out += run.Text;
        if (k == 0 && layout.Accent != TNameAccent::None) {
            // The accent over the base, then "n": the markup's next character after an
            // accent, which only sets the face back to the text's own.
            out += layout.Accent == TNameAccent::Dot ? "\\." : layout.Accent == TNameAccent::Bar ? "\\_" : "\\^";
            out += 'n';
            symbol = false;
        }
    }
    // A raised part is closed here, while an open subscript is left to the text that follows.
    if (raised) out += '\\';
    else if (!lowered) face(false);
    return out;
}

}  // namespace qel
