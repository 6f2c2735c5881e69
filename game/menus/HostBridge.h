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

// Entry points the host calls, named by the native interface's rule for its class. The
// environment and class handles are pointer-sized and not used.
extern "C" {
void Java_com_zorvik_vantor_Tessaro_tellRewordADOK(void* env, void* cls);
void Java_com_zorvik_vantor_Tessaro_closeRewordAD(void* env, void* cls, int result);
}
