// A progress window for tests: it keeps the last text and visibility of every part,
// counts what was asked of it, hands out clicks the test queued, and waits instantly
// by moving the scripted clock on.
#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>
#include "platform/ProgressWindow.h"
#include "support/ScriptedPlatform.h"

namespace qel::platform {

class ScriptedProgressWindow : public ProgressWindow {
public:
    explicit ScriptedProgressWindow(ScriptedPlatform& clock) : clock_(clock) {}

    bool displays = true;
    bool Displays() const override { return displays; }

    bool shown = false;
    void Show() override { shown = true; }
    void Hide() override { shown = false; }

    std::string caption;
    void SetCaption(const std::string& text) override { caption = text; }

    std::array<std::string, ProgressItemCount> texts{};
    std::array<bool, ProgressItemCount> visible = AllVisible();
    void SetText(ProgressItem item, const std::string& text) override { texts[Index(item)] = text; }
    void SetItemVisible(ProgressItem item, bool show) override { visible[Index(item)] = show; }
    const std::string& Text(ProgressItem item) const { return texts[Index(item)]; }
    bool Visible(ProgressItem item) const { return visible[Index(item)]; }

    std::vector<ProgressGridRow> gridRows;
    int gridUpdates = 0;
    void SetGridRows(const std::vector<ProgressGridRow>& rows) override {
        gridRows = rows;
        ++gridUpdates;
    }

    int broughtToFront = 0;
    bool hasFocus = false;
    void BringToFront(bool takeFocus) override {
        ++broughtToFront;
        hasFocus = hasFocus || takeFocus;
    }

    bool busyCursor = false;
    void SetBusyCursor(bool busy) override { busyCursor = busy; }

    // Each pump or wait takes the next queued entry as what the user did meanwhile;
    // pending collects events a test injects directly.
    std::deque<ProgressEvents> script;
    ProgressEvents pending;
    int pumpCount = 0;
    void ProcessMessages() override {
        ++pumpCount;
        RunScript();
    }

    // The length asked for in every wait, in order. A wait ends at once when the
    // script clicks Abort or Continue; otherwise the scripted clock moves on by maxMs,
    // or by waitStepMs when that is shorter (a message that ended the wait early).
    std::vector<uint32_t> waits;
    uint32_t waitStepMs = 0;  // 0: every wait runs its full length
    void WaitForMessages(uint32_t maxMs) override {
        waits.push_back(maxMs);
        RunScript();
        if (pending.abortClicked || pending.continueClicked) return;
        clock_.tick += (waitStepMs > 0 && waitStepMs < maxMs) ? waitStepMs : maxMs;
    }

    ProgressEvents TakeEvents() override {
        ProgressEvents e = pending;
        pending = {};
        return e;
    }

    void ClickAbort() { pending.abortClicked = true; }
    void ClickContinue() { pending.continueClicked = true; }

private:
    static int Index(ProgressItem item) { return static_cast<int>(item); }
    static std::array<bool, ProgressItemCount> AllVisible() {
        std::array<bool, ProgressItemCount> a{};
        a.fill(true);
        return a;
    }
    void RunScript() {
        if (script.empty()) return;
        const ProgressEvents e = script.front();
        script.pop_front();
        pending.abortClicked |= e.abortClicked;
        pending.continueClicked |= e.continueClicked;
        pending.activated |= e.activated;
        pending.deactivated |= e.deactivated;
    }

    ScriptedPlatform& clock_;
};

}  // namespace qel::platform
