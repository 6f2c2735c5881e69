#include "tools/soak/LeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_SOAK_ASAN 1
#endif

#ifdef TESSARO_SOAK_ASAN
#include <sanitizer/lsan_interface.h>
#endif

bool LeakCheck::available() {
#ifdef TESSARO_SOAK_ASAN
    return true;
#else
    return false;
#endif
}

bool LeakCheck::runNow() {
#ifdef TESSARO_SOAK_ASAN
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}
