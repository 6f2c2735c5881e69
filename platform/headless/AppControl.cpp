#include "platform/headless/AppControl.h"

#include <atomic>

namespace platform {

namespace {
struct QuitState {
    std::atomic<bool> requested{false};
    std::atomic<int> code{0};
};
QuitState& state() {
    static QuitState s;
    return s;
}
} // namespace

void AppControl::requestQuit(int exitCode) {
    state().code = exitCode;
    state().requested = true;
}

bool AppControl::quitRequested() { return state().requested; }
int AppControl::exitCode() { return state().code; }

void AppControl::reset() {
    state().requested = false;
    state().code = 0;
}

} // namespace platform
