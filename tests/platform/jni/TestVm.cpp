/*
 * Starts one Java VM inside the test program and wraps the JNI calls the tests need. The first use
 * of shared() creates the VM, and the first use of driverClass() finds HostDriver and has it load
 * the game's native entry points; both results are then kept for the life of the process. The
 * driver() overloads look up a static Java method by name and signature, call it, and turn a
 * leftover exception into a test failure. JNI ties an environment to its thread, so these helpers
 * belong on the thread that made the first call.
 */
#ifdef TESSARO_HAS_JVM
#include "platform/jni/TestVm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

// The VM handles SIGSEGV itself and keeps its memory to the end, so a run of this program
// under the sanitizers must leave both to it (CTest sets the same; this covers direct runs).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:detect_leaks=0";
}

// The test program stands in for the game's native library: HostDriver.loadGame() finds it
// as a library linked into the program, and the VM then resolves the host class's native
// methods by their exported names.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_tessaro(JavaVM* /*vm*/, void* /*reserved*/) { return JNI_VERSION_1_8; }

namespace jnitest {

namespace {

constexpr const char* kDriverClass = "com/zorvik/vantor/HostDriver";

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
};

Vm startVm() {
    std::string classPath = std::string("-Djava.class.path=") + TESSARO_JAVA_HOST_DIR;
    // -Xcheck:jni reports any misuse of the native interface, and stops the program at the worst.
    std::string options[] = {classPath, "-Xcheck:jni", "-Xrs", "-Xint", "-XX:+UseSerialGC", "-XX:-UsePerfData"};
    std::vector<JavaVMOption> vmOptions;
    // JavaVMOption holds a bare pointer into each string, so the options array must stay alive and
    // unchanged until JNI_CreateJavaVM has returned.
    for (std::string& option : options) vmOptions.push_back(JavaVMOption{option.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    Vm started;
    if (JNI_CreateJavaVM(&started.vm, reinterpret_cast<void**>(&started.env), &args) != JNI_OK) {
        std::fprintf(stderr, "the Java VM could not be started\n");
        std::abort();
    }
    return started;
}

const Vm& shared() {
    // A function-local static is initialised once, by whichever thread arrives first, and that
    // thread's environment is the one stored.
    static const Vm vm = startVm();
    return vm;
}

std::vector<std::string> splitCalls(const std::string& joined) {
    std::vector<std::string> calls;
    std::stringstream in(joined);
    // "moreGame,exitGame" gives two entries, and an empty string gives none, because getline fails
    // at once. That is why the tests can check for no calls with empty().
    for (std::string call; std::getline(in, call, ',');) calls.push_back(call);
    return calls;
}

std::vector<std::string> takeCallsFrom(JNIEnv* env, jclass host) {
    // The id is looked up afresh for the class passed in, since the same class name defined by two
    // loaders is two classes with separate methods.
    jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
    if (!take) {
        // A failed lookup leaves a NoSuchMethodError pending, which has to be cleared before JNI
        // is used again.
        TestVm::expectNoPendingException();
        ADD_FAILURE() << "the host class has no takeCalls()";
        return {};
    }
    auto joined = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
    TestVm::expectNoPendingException();
    if (!joined) return {};
    const char* chars = env->GetStringUTFChars(joined, nullptr);
    // The characters are copied before they are released, and a null result from the VM is read as
    // an empty text.
    std::string text = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(joined, chars);
    env->DeleteLocalRef(joined);
    return splitCalls(text);
}

} // namespace

JavaVM* TestVm::vm() { return shared().vm; }

JNIEnv* TestVm::env() { return shared().env; }

jclass TestVm::driverClass() {
    // The lambda runs once, on first use. The class is kept as a global reference because a local
    // one cannot be relied on beyond the frame and thread that made it.
    static jclass driver = [] {
        JNIEnv* e = env();
        jclass local = e->FindClass(kDriverClass);
        if (!local) {
            expectNoPendingException();
            std::fprintf(stderr, "%s is not on the class path %s\n", kDriverClass, TESSARO_JAVA_HOST_DIR);
            std::abort();
        }
        auto global = static_cast<jclass>(e->NewGlobalRef(local));
        e->DeleteLocalRef(local);
        // Makes the entry points reachable by name, as a phone's System.loadLibrary would.
        jmethodID load = e->GetStaticMethodID(global, "loadGame", "()V");
        // Loading happens inside the initialiser, so a driver method that calls into native code
        // finds the library already loaded.
        e->CallStaticVoidMethod(global, load);
        expectNoPendingException();
        return global;
    }();
    return driver;
}

void TestVm::driver(const char* method) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(driverClass(), method, "()V");
    ASSERT_NE(id, nullptr) << method;
    e->CallStaticVoidMethod(driverClass(), id);
    expectNoPendingException();
}

void TestVm::driver(const char* method, int argument) {
    JNIEnv* e = env();
    // The signature is part of the lookup: this overload finds only a method that takes one int
    // and returns nothing.
    jmethodID id = e->GetStaticMethodID(driverClass(), method, "(I)V");
    ASSERT_NE(id, nullptr) << method;
    e->CallStaticVoidMethod(driverClass(), id, static_cast<jint>(argument));
    expectNoPendingException();
}

void TestVm::driver(const char* method, const char* argument) {
    JNIEnv* e = env();
    jmethodID id = e->GetStaticMethodID(driverClass(), method, "(Ljava/lang/String;)V");
    ASSERT_NE(id, nullptr) << method;
    jstring text = e->NewStringUTF(argument);
    e->CallStaticVoidMethod(driverClass(), id, text);
    // The thread that started the VM never returns to Java, so its local references are not freed
    // on their own and would pile up over a run.
    e->DeleteLocalRef(text);
    expectNoPendingException();
}

std::vector<std::string> TestVm::takeCalls() { return takeCallsFrom(env(), driverClass()); }

std::vector<std::string> TestVm::takeCalls(jclass host) { return takeCallsFrom(env(), host); }

jobject TestVm::isolatedClassLoader(const std::string& classDir) {
    JNIEnv* e = env();
    jmethodID make =
        e->GetStaticMethodID(driverClass(), "isolatedLoader", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    jstring dir = e->NewStringUTF(classDir.c_str());
    jobject loader = e->CallStaticObjectMethod(driverClass(), make, dir);
    expectNoPendingException();
    // Hands the caller a reference that outlasts this call; a null from Java stays null.
    jobject global = loader ? e->NewGlobalRef(loader) : nullptr;
    if (loader) e->DeleteLocalRef(loader);
    e->DeleteLocalRef(dir);
    return global;
}

jclass TestVm::hostClassOf(jobject loader) {
    JNIEnv* e = env();
    jmethodID find = e->GetStaticMethodID(driverClass(), "hostClassOf", "(Ljava/lang/ClassLoader;)Ljava/lang/Class;");
    jobject local = e->CallStaticObjectMethod(driverClass(), find, loader);
    expectNoPendingException();
    // Returns null when Java finds no class, which callers can test for; otherwise the caller has
    // to delete the global reference.
    auto global = local ? static_cast<jclass>(e->NewGlobalRef(local)) : nullptr;
    if (local) e->DeleteLocalRef(local);
    return global;
}

void TestVm::expectNoPendingException() {
    JNIEnv* e = env();
    // ExceptionCheck creates no reference and may be called while an exception is pending, so the
    // usual case ends here at little cost.
    if (!e->ExceptionCheck()) return;
    e->ExceptionDescribe();  // prints and clears
    ADD_FAILURE() << "a Java exception was left pending (described above)";
}

} // namespace jnitest
#endif
