#pragma once

namespace engine {

// Key codes of key events, as the ints handlers receive. The device back key is 6 (the
// desktop maps Escape and Backspace to it).
struct KeyCode {
    static constexpr int Unknown = 0;
    static constexpr int Back = 6;
    static constexpr int Menu = 15;
};

} // namespace engine
