#include "shell/ui/SessionEndWatch.h"

#include <cstdio>
#include "shell/AutoSaveFiles.h"
#include "shell/ui/MainFrame.h"

namespace qel {

SessionEndWatch::SessionEndWatch(MainFrame& frame, std::function<void()> quit)
    : frame_(frame), quit_(std::move(quit)) {
    if (signals_.ReadableFd() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signals_.ReadableFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Ended(); });
}

void SessionEndWatch::Ended() {
    if (signals_.Take() == 0) return;
    notifier_->setEnabled(false);
    // The work first: the system may not wait long once it asked the program to end.
    // An auto-save that awaits a choice is not written over: the work goes beside it.
    const TKeptDocument kept = KeepChangedDocument(frame_, true);
    if (!kept.ok) std::fprintf(stderr, "qel: the changed document could not be kept: %s\n", kept.failure.c_str());
    else if (!kept.kept.empty()) std::fprintf(stderr, "qel: the changed document was kept in %s\n", kept.kept.c_str());
    if (quit_) quit_();
}

}  // namespace qel
