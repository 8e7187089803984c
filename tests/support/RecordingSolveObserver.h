// An observer of solves for tests: it keeps every progress report and the summaries
// (those of the solves inside another apart),
// stops the solve when asked to after a number of abort questions, and answers the
// "continue?" questions from a queue (no answer left: No).
#pragma once
#include <deque>
#include <vector>
#include "solver/SolveObserver.h"

namespace qel::test {

class RecordingSolveObserver : public TSolveObserver {
public:
    std::vector<TSolveProgress> progress;
    std::vector<TSolveSummary> finished;
    std::vector<TSolveSummary> nestedFinished;
    std::vector<TSolveSummary> continueAsked;
    std::deque<bool> continueAnswers;
    // Abort questions answered No before the answer turns to Yes; negative: never.
    int abortAfterQuestions = -1;
    int abortQuestions = 0;

    void Progress(const TSolveProgress& p) override { progress.push_back(p); }
    bool AbortRequested() override {
        ++abortQuestions;
        return abortAfterQuestions >= 0 && abortQuestions > abortAfterQuestions;
    }
    bool ContinueAfterNotConverged(const TSolveSummary& attempt) override {
        continueAsked.push_back(attempt);
        if (continueAnswers.empty()) return false;
        const bool answer = continueAnswers.front();
        continueAnswers.pop_front();
        return answer;
    }
    void Finished(const TSolveSummary& summary) override {
        (summary.Nested ? nestedFinished : finished).push_back(summary);
    }

    int Count(TSolveEvent event) const {
        int n = 0;
        for (const TSolveProgress& p : progress) n += p.Event == event ? 1 : 0;
        return n;
    }
};

}  // namespace qel::test
