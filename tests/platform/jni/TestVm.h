#pragma once
#ifdef TESSARO_HAS_JVM
// The Java VM of the test program, started in-process on first use with the stand-in host
// class (tests/java/host) on its class path, and the few calls the tests make into it.
#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

class TestVm {
public:
    // The process's VM (the native interface allows only one per process); never destroyed.
    static JavaVM* vm();
    // The environment of the thread that started the VM.
    static JNIEnv* env();

    // Static methods of com.zorvik.vantor.HostDriver, the host's side of the tests.
    static void driver(const char* method);
    static void driver(const char* method, int argument);
    static void driver(const char* method, const char* argument);
    // The host calls recorded since the last look, in order.
    static std::vector<std::string> takeCalls();
    // The same for a host class of another loader.
    static std::vector<std::string> takeCalls(jclass host);

    // A class loader (global reference) that sees only `classDir`, not the class path.
    static jobject isolatedClassLoader(const std::string& classDir);
    // com.zorvik.vantor.Tessaro as `loader` defines it (global reference).
    static jclass hostClassOf(jobject loader);

    // Fails the test if a Java exception is pending, and clears it.
    static void expectNoPendingException();

private:
    static jclass driverClass();
};

} // namespace jnitest
#endif
