#pragma once

// The leak sanitizer's check on demand, where the program is built with it.
class LeakCheck {
public:
    // Built with AddressSanitizer (and so with its leak checker).
    static bool available();
    // Looks for unreachable heap blocks now and prints any it finds; true when it found some.
    // Does nothing (false) where the checker is not built in or is switched off.
    static bool runNow();
};
