// Services for unattended runs (the solver driver, a macro run from the command
// line): boxes are not expected, so any that comes is printed on standard error and
// gets the answer that goes no further (No, Cancel).
#pragma once
#include <cstdio>
#include "platform/HeadlessPlatform.h"
#include "platform/UnattendedMode.h"

namespace qel::platform {

class UnattendedPlatform : public HeadlessPlatform {
public:
    int32_t ShowMessageBox(const MessageBoxRequest& request) override {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return UnattendedAnswer(request.buttons);
    }
};

}  // namespace qel::platform
