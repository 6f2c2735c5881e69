#pragma once
#include <functional>
#include <memory>

// The calls the game makes into the host application. The installed bridge decides how
// each is carried out; the default one skips every call, as a host without the method would.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void showAdvertisment() = 0;
    virtual void moreGame() = 0;
    virtual void exitGame() = 0;
    virtual void showRewordAD() = 0;

    // The bridge every call goes through.
    static HostBridge& get();
    // Installs `bridge`; null puts the skipping bridge back.
    static void install(std::unique_ptr<HostBridge> bridge);

    // Who hears the host's answer to a rewarded video (the video offer installs itself);
    // an empty handler drops the answer.
    using RewordADClosedHandler = std::function<void(bool rewarded)>;
    static void setRewordADClosedHandler(RewordADClosedHandler handler);
};

// The bridge of a build without a host: every call is skipped silently.
class NullHostBridge final : public HostBridge {
public:
    void showAdvertisment() override {}
    void moreGame() override {}
    void exitGame() override {}
    void showRewordAD() override {}
};

// The host reports a rewarded video as ready.
void TellRewordADOK();
// The host's rewarded video has closed; `rewarded` only when it was watched to the end.
void CloseRewordAD(bool rewarded);

// The handle types of the host's entry points: the native interface's own where its header is
// at hand (phone builds, and builds that found a JDK), else pointer-sized stand-ins of the same
// layout. Neither handle is used.
#if __has_include(<jni.h>)
#include <jni.h>
namespace hostentry {
using Env = JNIEnv*;
using Class = jclass;
using Int = jint;
} // namespace hostentry
#else
namespace hostentry {
using Env = void*;
using Class = void*;
using Int = int;
} // namespace hostentry
#endif

// Entry points the host calls, named by the native interface's rule for its class.
extern "C" {
void Java_com_zorvik_vantor_Tessaro_tellRewordADOK(hostentry::Env env, hostentry::Class cls);
void Java_com_zorvik_vantor_Tessaro_closeRewordAD(hostentry::Env env, hostentry::Class cls, hostentry::Int result);
}
