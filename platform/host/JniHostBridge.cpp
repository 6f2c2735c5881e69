#include "platform/host/JniHostBridge.h"

#include <cstdio>
#include <memory>
#include <type_traits>
#include <utility>

// The host finds the entry points by name and calls them with the native interface's types.
static_assert(std::is_same_v<decltype(&Java_com_zorvik_vantor_Tessaro_tellRewordADOK), void (*)(JNIEnv*, jclass)>,
              "tellRewordADOK must take (JNIEnv*, jclass)");
static_assert(std::is_same_v<decltype(&Java_com_zorvik_vantor_Tessaro_closeRewordAD),
                             void (*)(JNIEnv*, jclass, jint)>,
              "closeRewordAD must take (JNIEnv*, jclass, jint)");

namespace platform {

namespace {

constexpr const char* kVoidSignature = "()V";
constexpr const char* kGameThreadName = "tessaro-game";
// Local references one host call may hold at once (class, method owner, exception, texts).
constexpr jint kLocalFrameSize = 16;

// The phone's header takes the environment's own pointer type where the JDK's takes void**.
#if defined(__ANDROID__)
using EnvOut = JNIEnv**;
#else
using EnvOut = void**;
#endif

// Detaches, when its thread ends, a thread the bridge attached to the VM.
class ThreadAttachment {
public:
    ~ThreadAttachment() {
        if (m_pVM) m_pVM->DetachCurrentThread();
    }
    void attachedTo(JavaVM* vm) { m_pVM = vm; }

private:
    JavaVM* m_pVM = nullptr;
};

thread_local ThreadAttachment t_attachment;

// Frees the local references made inside it: the game thread may never return to Java, so
// nothing else would.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : m_pEnv(env), m_bPushed(env->PushLocalFrame(kLocalFrameSize) == JNI_OK) {
        if (!m_bPushed) m_pEnv->ExceptionClear();  // out of memory: the call goes on without a frame
    }
    ~LocalFrame() {
        if (m_bPushed) m_pEnv->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_pEnv;
    bool m_bPushed;
};

void writeToStandardError(const std::string& line) { std::fprintf(stderr, "tessaro host: %s\n", line.c_str()); }

} // namespace

JniHostBridge::JniHostBridge(JavaVM* vm, jobject classLoader, Log log)
    : m_pVM(vm), m_gameThread(std::this_thread::get_id()), m_log(log ? std::move(log) : Log(writeToStandardError)) {
    JNIEnv* env = gameThreadEnv();
    if (!env) return;
    clearPendingException(env, "when the host bridge was built");
    if (classLoader) m_classLoader = env->NewGlobalRef(classLoader);
    // Found now, the class stays reachable from threads whose own lookup would miss it.
    LocalFrame frame(env);
    findHostClass(env);
}

JniHostBridge::~JniHostBridge() {
    JNIEnv* env = nullptr;
    if (!m_pVM || m_pVM->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) return;
    if (m_hostClass) env->DeleteGlobalRef(m_hostClass);
    if (m_classLoader) env->DeleteGlobalRef(m_classLoader);
}

void JniHostBridge::install(JavaVM* vm, jobject classLoader) {
    HostBridge::install(std::make_unique<JniHostBridge>(vm, classLoader));
}

void JniHostBridge::callHost(const char* method) {
    if (std::this_thread::get_id() != m_gameThread) {
        logOnce("thread", std::string("the host call ") + method +
                              " came from a thread other than the game's and was dropped");
        return;
    }
    JNIEnv* env = gameThreadEnv();
    if (!env) return;
    // No Java call may be made with an exception pending.
    clearPendingException(env, std::string("before the host call ") + method);
    LocalFrame frame(env);
    jclass host = findHostClass(env);
    if (!host) return;
    jmethodID id = env->GetStaticMethodID(host, method, kVoidSignature);
    if (!id) {
        env->ExceptionClear();  // a host without this method: skipped silently
        return;
    }
    env->CallStaticVoidMethod(host, id);
    clearThrownException(env, method);
}

JNIEnv* JniHostBridge::gameThreadEnv() {
    if (!m_pVM) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = m_pVM->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        logOnce("version", "the VM does not offer the native interface version the bridge needs");
        return nullptr;
    }
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>(kGameThreadName), nullptr};
    // A daemon, so the game's thread never holds up the VM's shutdown.
    if (m_pVM->AttachCurrentThreadAsDaemon(reinterpret_cast<EnvOut>(&env), &args) != JNI_OK) {
        logOnce("attach", "the game's thread could not be attached to the VM");
        return nullptr;
    }
    t_attachment.attachedTo(m_pVM);
    return env;
}

jclass JniHostBridge::findHostClass(JNIEnv* env) {
    if (m_hostClass) return m_hostClass;
    jclass found = m_classLoader ? loadThroughClassLoader(env) : env->FindClass(kHostClass);
    if (!found || env->ExceptionCheck()) {
        env->ExceptionClear();  // no host class: every call is skipped silently
        return nullptr;
    }
    m_hostClass = static_cast<jclass>(env->NewGlobalRef(found));
    return m_hostClass;
}

jclass JniHostBridge::loadThroughClassLoader(JNIEnv* env) {
    jclass loaderClass = env->GetObjectClass(m_classLoader);
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (!loadClass) return nullptr;
    jstring name = env->NewStringUTF(kHostClassBinaryName);
    if (!name) return nullptr;
    return static_cast<jclass>(env->CallObjectMethod(m_classLoader, loadClass, name));
}

bool JniHostBridge::takeException(JNIEnv* env, std::string& description) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    description = describe(env, thrown);
    if (thrown) env->DeleteLocalRef(thrown);
    return true;
}

void JniHostBridge::clearPendingException(JNIEnv* env, const std::string& when) {
    std::string description;
    if (takeException(env, description))
        logOnce("pending", "a Java exception (" + description + ") was pending " + when + "; cleared");
}

void JniHostBridge::clearThrownException(JNIEnv* env, const char* method) {
    std::string description;
    if (takeException(env, description))
        logOnce(method, std::string("the host method ") + method + " threw " + description +
                            "; cleared, the game carries on");
}

std::string JniHostBridge::describe(JNIEnv* env, jthrowable thrown) {
    std::string description = "unknown";
    jclass objectClass = thrown ? env->FindClass("java/lang/Object") : nullptr;
    jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // Describing must not leave an exception of its own.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr) {
        description = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (text) env->DeleteLocalRef(text);
    if (objectClass) env->DeleteLocalRef(objectClass);
    return description;
}

void JniHostBridge::logOnce(const std::string& key, const std::string& line) {
    if (m_logged.insert(key).second) m_log(line);
}

} // namespace platform
