#ifndef TESSARO_HAS_JVM
#include <gtest/gtest.h>

#ifndef TESSARO_JNI_SKIP_REASON
#define TESSARO_JNI_SKIP_REASON "the build did not look for a JDK (platform/host/jni.cmake was not included)"
#endif

// Stands in for the JNI host bridge's tests where they cannot run, and says why.
TEST(JniHostBridge, NeedsAJdk) {
    GTEST_SKIP() << "JNI host bridge tests skipped: " << TESSARO_JNI_SKIP_REASON;
}
#endif
