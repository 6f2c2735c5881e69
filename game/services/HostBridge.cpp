#include "game/services/HostBridge.h"

#include <functional>

#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"

namespace {

std::unique_ptr<HostBridge>& installedBridge() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<NullHostBridge>();
    return bridge;
}

HostBridge::RewordADClosedHandler& closedHandler() {
    static HostBridge::RewordADClosedHandler handler;
    return handler;
}

// Only this value means the video was watched to the end.
constexpr int kRewordADWatched = 1;

// The host must answer on the game's thread, where the answer acts on the screens at once. An
// answer from any other thread would race the frame, so it is handed over to the next one.
void onGameThread(std::function<void()> answer) {
    engine::Director& director = engine::Director::shared();
    if (director.isMainThread())
        answer();
    else
        director.performOnMainThread(std::move(answer));
}

} // namespace

HostBridge& HostBridge::get() { return *installedBridge(); }

void HostBridge::install(std::unique_ptr<HostBridge> bridge) {
    installedBridge() = bridge ? std::move(bridge) : std::make_unique<NullHostBridge>();
}

void HostBridge::setRewordADClosedHandler(RewordADClosedHandler handler) { closedHandler() = std::move(handler); }

void TellRewordADOK() { CGlobalData::isRewordADOK = true; }

void CloseRewordAD(bool rewarded) {
    // Copy first: the handler may install another one while it runs.
    HostBridge::RewordADClosedHandler handler = closedHandler();
    if (handler) handler(rewarded);
}

extern "C" {

__attribute__((visibility("default"))) void Java_com_zorvik_vantor_Tessaro_tellRewordADOK(hostentry::Env /*env*/,
                                                                                         hostentry::Class /*cls*/) {
    onGameThread([] { TellRewordADOK(); });
}

__attribute__((visibility("default"))) void Java_com_zorvik_vantor_Tessaro_closeRewordAD(hostentry::Env /*env*/,
                                                                                        hostentry::Class /*cls*/,
                                                                                        hostentry::Int result) {
    const bool watched = result == kRewordADWatched;
    onGameThread([watched] { CloseRewordAD(watched); });
}

} // extern "C"
