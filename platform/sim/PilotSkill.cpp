#include "platform/sim/PilotSkill.h"

#include <cmath>
#include <sstream>

#include "platform/sim/FlagTable.h"

namespace platform::sim {

namespace {

// Human figures: a simple visual reaction takes about 0.2-0.25 s, picking one of several moves
// about 0.3-0.35 s; a trained player of action games sits near the low end. The finger limits
// are a swipe of the thumb: 14 points a frame (840 points/s, the width of the screen in half a
// second) is the autopilot's, a practised thumb does about 10, a new player about 7.
struct Preset {
    const char* name;
    PilotSkill skill;
};
const Preset kPresets[] = {
    {"expert", {"expert", true, 0.0f, 1.0f, 0.0f, 0.0f, 14.0f, 1.0f, true}},
    {"average", {"average", true, 0.25f, 1.0f, 12.0f, 1.5f, 10.0f, 0.7f, false}},
    {"novice", {"novice", true, 0.35f, 1.0f, 25.0f, 3.0f, 7.0f, 0.4f, false}},
    {"idle", {"idle", false, 0.0f, 1.0f, 0.0f, 0.0f, 14.0f, 0.0f, true}},
};

// One key of the skill: its range and where it goes.
struct Key {
    const char* name;
    double lo, hi;
    double scale;  // the written value times this is the field's
    float PilotSkill::*field;
};
const Key kKeys[] = {
    {"reaction", 0, 2000, 0.001, &PilotSkill::reaction},
    {"foresight", 0, 1, 1, &PilotSkill::foresight},
    {"aim", 0, 200, 1, &PilotSkill::aimNoise},
    {"steer", 0, 20, 1, &PilotSkill::steerNoise},
    {"speed", 1, 14, 1, &PilotSkill::maxDrag},
    {"greed", 0, 2, 1, &PilotSkill::greed},
};

std::string number(double v, int digits = 6) {
    std::ostringstream out;
    out.precision(digits);
    out << v;
    return out.str();
}

bool setKey(PilotSkill& skill, const std::string& key, const std::string& value, std::string& error) {
    if (key == "bombs") {
        if (value != "count" && value != "panic") {
            error = "--pilot bombs= must be count or panic, not '" + value + "'";
            return false;
        }
        skill.countsBombs = value == "count";
        return true;
    }
    for (const Key& k : kKeys) {
        if (key != k.name) continue;
        double v = 0;
        if (!parseNumber(value, v) || v < k.lo || v > k.hi) {
            error = "--pilot " + key + "= must be a number from " + number(k.lo) + " to " + number(k.hi) + ", not '" +
                    value + "'";
            return false;
        }
        skill.*k.field = static_cast<float>(v * k.scale);
        return true;
    }
    error = "--pilot knows reaction, foresight, aim, steer, speed, greed and bombs, not '" + key + "'";
    return false;
}

} // namespace

std::optional<PilotSkill> PilotSkill::preset(const std::string& name) {
    for (const Preset& p : kPresets)
        if (name == p.name) return p.skill;
    if (name == "auto") return kPresets[0].skill;
    return std::nullopt;
}

std::optional<PilotSkill> PilotSkill::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string part;
    std::getline(in, part, ',');
    std::optional<PilotSkill> skill = preset(part);
    if (!skill) {
        error = "--pilot must be novice, average, expert or idle (auto is expert), optionally followed by "
                "changes like ,reaction=300, not '" + text + "'";
        return std::nullopt;
    }
    if (text.back() == ',') {
        error = "--pilot ends with a comma: '" + text + "'";
        return std::nullopt;
    }
    while (std::getline(in, part, ',')) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) {
            error = "--pilot takes changes as key=value, not '" + part + "'";
            return std::nullopt;
        }
        if (!setKey(*skill, part.substr(0, eq), part.substr(eq + 1), error)) return std::nullopt;
    }
    return skill;
}

std::string PilotSkill::describe() const { return text(6); }

// Nine significant digits bring a float back exactly, through the scale too.
std::string PilotSkill::exactText() const { return text(9); }

std::string PilotSkill::text(int digits) const {
    const PilotSkill base = preset(name).value_or(PilotSkill{});
    std::string out = name;
    for (const Key& k : kKeys)
        if (this->*k.field != base.*k.field)
            out += std::string(",") + k.name + "=" + number(this->*k.field / k.scale, digits);
    if (countsBombs != base.countsBombs) out += countsBombs ? ",bombs=count" : ",bombs=panic";
    return out;
}

int PilotSkill::reactionMs() const { return static_cast<int>(std::lround(reaction * 1000.0f)); }

int PilotSkill::delayFrames(float dt) const { return dt > 0 ? static_cast<int>(std::lround(reaction / dt)) : 0; }

} // namespace platform::sim
