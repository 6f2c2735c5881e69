/*
 * Wraps the sanitizer's recoverable leak check, which returns rather than ending the process, so a
 * run can repeat it.
 */
#include "tools/soak/LeakCheck.h"

#include "tools/soak/SanitizerBuild.h"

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
