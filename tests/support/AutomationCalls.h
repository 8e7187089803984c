// One automation command sent by the real client on a thread of its own while the
// test's thread keeps the server going (poll: one round of the server or the event
// loop), as a program and another process would.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include "shell/automation/AutomationClient.h"

namespace qel::test {

inline AutomationAnswer CallWhilePolling(const AutomationCall& call, const std::function<void()>& poll) {
    AutomationAnswer answer;
    std::atomic<bool> finished = false;
    std::thread client([&] {
        answer = CallAutomation(call);
        finished = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!finished.load() && std::chrono::steady_clock::now() < deadline) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.join();
    return answer;
}

}  // namespace qel::test
