#pragma once
#include <jni.h>

#include <functional>
#include <set>
#include <string>
#include <thread>

#include "game/services/HostBridge.h"

namespace platform {

// The host of the phone build: each call goes to a static "()V" method of the host class,
// looked up by name first and skipped silently when the class or the method is missing. Java
// is only ever entered from the game's thread (the one that built the bridge), which is
// attached to the VM when it is not yet. A Java exception thrown by a host method is cleared,
// so the game carries on, and logged the first time that method throws.
class JniHostBridge final : public HostBridge {
public:
    // The host class as the native interface names it, and its binary name for class loaders.
    static constexpr const char* kHostClass = "com/zorvik/vantor/Tessaro";
    static constexpr const char* kHostClassBinaryName = "com.zorvik.vantor.Tessaro";
    static constexpr jint kJniVersion = JNI_VERSION_1_6;

    using Log = std::function<void(const std::string& line)>;

    // `classLoader` (a java.lang.ClassLoader, may be null) finds the host class where FindClass
    // cannot: a thread attached from native code sees only the system class loader. The bridge
    // keeps its own references. A null `log` writes to standard error.
    JniHostBridge(JavaVM* vm, jobject classLoader = nullptr, Log log = {});
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    // Installs a bridge over `vm` for the calling thread, which must be the game's.
    static void install(JavaVM* vm, jobject classLoader = nullptr);

    void showAdvertisment() override { callHost("showAdvertisment"); }
    void moreGame() override { callHost("moreGame"); }
    void exitGame() override { callHost("exitGame"); }
    void showRewordAD() override { callHost("showRewordAD"); }

private:
    void callHost(const char* method);
    // The game thread's environment, attaching the thread first if needed; null without a VM.
    JNIEnv* gameThreadEnv();
    // A local reference to the host class, or null (any lookup failure cleared).
    jclass findHostClass(JNIEnv* env);
    jclass loadThroughClassLoader(JNIEnv* env);
    // Clears the pending exception, if any, and describes it.
    static bool takeException(JNIEnv* env, std::string& description);
    // One left pending by other code: reported the first time only.
    void clearPendingException(JNIEnv* env, const std::string& when);
    // One thrown by a host method: reported the first time that method throws.
    void clearThrownException(JNIEnv* env, const char* method);
    static std::string describe(JNIEnv* env, jthrowable thrown);
    void logOnce(const std::string& key, const std::string& line);

    JavaVM* m_pVM;
    jobject m_classLoader = nullptr;  // global reference
    jclass m_hostClass = nullptr;     // global reference, once found
    std::thread::id m_gameThread;
    std::set<std::string> m_logged;
    Log m_log;
};

} // namespace platform
