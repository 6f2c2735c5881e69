#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A calendar day given on the command line (--today YYYY-MM-DD), already checked to exist.
struct DateOption {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const DateOption&) const = default;
};

// What the command line asked for. Parsed once (CommandLine) and shared by every runtime and
// the game's application, which reads the game-side values (level, plane, today, screen, noAds).
struct Options {
    bool headless = false;          // --headless: no window, no sound, fixed steps
    std::optional<int> level;       // --level N: start straight in mission N (1..9)
    std::optional<int> plane;       // --plane K: with the plane of kind K (0..7)
    std::optional<int64_t> seed;    // --seed S: seed of the game's one random generator
    std::string dataDir;            // --data-dir DIR: folder of the key-value store
    std::string lang;               // --lang zh|en: device language override ("" = environment)
    std::optional<DateOption> today;  // --today YYYY-MM-DD: the sign-in calendar's day
    std::string screenshot;         // --screenshot FILE: render offscreen and write a PNG
    double after = 0;               // --after S: seconds of play before the screenshot
    bool keepRunning = false;       // --keep-running: losing focus does not pause
    std::optional<int> frames;      // --frames N: stop after N logic steps
    std::string input;              // --input FILE: scripted touches and keys
    std::string assetsDir;          // --assets DIR: art pack folder (default: the build's)
    bool noAds = false;             // --no-ads: every host call is skipped silently
    std::string screen;             // --screen NAME: development jump to one screen (game-defined)
    bool traceInput = false;        // --trace-input: print every input event delivered
    bool stats = false;             // --stats: print the window's frame figures every 5 s
    bool checkSeams = false;        // --check-seams: look at every window frame for a dark line

    bool offscreen() const { return !screenshot.empty(); }
};

} // namespace platform
