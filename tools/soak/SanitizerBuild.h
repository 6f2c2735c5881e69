#pragma once

// Whether this program is built with AddressSanitizer (GCC and Clang spell it differently).
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_SOAK_ASAN 1
#endif
#endif
