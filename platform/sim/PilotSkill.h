#pragma once
#include <optional>
#include <string>

namespace platform::sim {

// The hands and eyes of whoever flies the plane in the simulator. The autopilot alone sees
// every bullet at once and moves with no delay; a human pilot sees the threats late, aims and
// steers with a wobble, moves the finger only so fast and strays less for power-ups.
struct PilotSkill {
    std::string name = "expert";
    bool flies = true;          // false: nobody steers (the idle pilot)
    float reaction = 0.0f;      // seconds: threats are seen as they were this long ago
    float foresight = 1.0f;     // share of the reaction time a seen threat is carried on along its motion
    float aimNoise = 0.0f;      // points: spread of where the pilot means to be (it drifts)
    float steerNoise = 0.0f;    // points per frame: spread of the finger's wobble
    float maxDrag = 14.0f;      // points per frame the finger moves at most
    float greed = 1.0f;         // reach for power-ups, as a share of the autopilot's (0: none)
    bool countsBombs = true;    // false: taps the bomb button in a pinch even with no bomb left

    static constexpr const char* kHelp =
        "who flies: novice, average, expert (the autopilot, default) or idle (nobody), with changes "
        "like average,reaction=300 (reaction ms, foresight, aim, steer, speed, greed, bombs=count|panic)";

    // A named preset: novice, average, expert (the autopilot as it always flew), idle.
    static std::optional<PilotSkill> preset(const std::string& name);
    // "NAME" or "NAME,key=value,...": a preset with some of its values changed. Keys:
    // reaction (ms), foresight (0..1), aim (points), steer (points per frame), speed (points
    // per frame), greed (0..2), bombs (count|panic). "auto" is the expert.
    static std::optional<PilotSkill> parse(const std::string& text, std::string& error);
    // The same text back: the preset's name and every value that differs from it.
    std::string describe() const;
    // As describe(), with every value to the digits that parse() brings back unchanged.
    std::string exactText() const;

    // Reaction delay in whole milliseconds.
    int reactionMs() const;
    // Frames of `dt` seconds the threats are seen late.
    int delayFrames(float dt) const;

private:
    std::string text(int digits) const;
};

} // namespace platform::sim
