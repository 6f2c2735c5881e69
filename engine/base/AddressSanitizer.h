#pragma once

namespace engine {

// Whether this build runs under AddressSanitizer. Memory the engine would keep for reuse goes
// back to the heap then, so a freed object stays poisoned and a stale use is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace engine
