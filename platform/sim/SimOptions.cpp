#include "platform/sim/SimOptions.h"

#include "platform/headless/FlagValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace platform::sim {

namespace {

using Setter = std::function<bool(SimOptions&, const std::string& value, std::string& error)>;

struct Flag {
    const char* name;
    const char* valueName;  // null: a switch
    const char* help;
    Setter set;
};

bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    if (text.empty()) return false;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

Setter whole(int SimOptions::*field, int lo, int hi, const char* what) {
    return [=](SimOptions& o, const std::string& v, std::string& error) {
        int n = 0;
        if (!readWholeInRange(v, lo, hi, what, n, error)) return false;
        o.*field = n;
        return true;
    };
}

Setter path(std::string SimOptions::*field, const char* what) {
    return [=](SimOptions& o, const std::string& v, std::string& error) {
        if (!readNonEmpty(v, what, error)) return false;
        o.*field = v;
        return true;
    };
}

bool setSeed(SimOptions& o, const std::string& v, std::string& error) {
    int64_t seed = 0;
    if (!parseInteger(v, seed)) {
        error = "--seed must be a whole number, not '" + v + "'";
        return false;
    }
    o.seed = seed;
    return true;
}

bool setRefit(SimOptions& o, const std::string& v, std::string& error) {
    // Refit points beyond what any plane can take are capped by the game; 1000 bounds typing slips.
    constexpr int kMostPoints = 1000;
    Refit refit;
    int* parts[] = {&refit.armor, &refit.attack, &refit.bonus};
    std::istringstream in(v);
    std::string part;
    int n = 0;
    for (; n < 3 && std::getline(in, part, ','); ++n) {
        if (!parseInteger(part, *parts[n]) || *parts[n] < 0 || *parts[n] > kMostPoints) break;
    }
    if (n != 3 || !in.eof() || v.back() == ',') {
        error = "--refit takes three whole numbers from 0 to 1000, armour,attack,bonus (like 2,3,0), not '" + v + "'";
        return false;
    }
    o.refit = refit;
    return true;
}

bool setSpeed(SimOptions& o, const std::string& v, std::string& error) {
    double factor = 0;
    if (v == "max") {
        o.speed = 0;
        return true;
    }
    if (!parseSeconds(v, factor) || factor <= 0 || factor > 1000) {
        error = "--speed must be 'max' or a factor of real time above 0 (1 is real time), not '" + v + "'";
        return false;
    }
    o.speed = factor;
    return true;
}

bool setMaxTime(SimOptions& o, const std::string& v, std::string& error) {
    double seconds = 0;
    if (!parseSeconds(v, seconds) || seconds <= 0 || seconds > 86400) {
        error = "--max-time must be a number of seconds above 0 and at most 86400, not '" + v + "'";
        return false;
    }
    o.maxTime = seconds;
    return true;
}

bool setLevels(SimOptions& o, const std::string& v, std::string& error) {
    std::vector<int> levels;
    std::istringstream in(v);
    std::string part;
    while (std::getline(in, part, ',')) {
        int level = 0;
        if (!parseInteger(part, level) || level < 1 || level > 9) {
            levels.clear();
            break;
        }
        levels.push_back(level);
    }
    if (levels.empty() || v.back() == ',') {
        error = "--level takes missions from 1 to 9, one or a list like 1,2,9, not '" + v + "'";
        return false;
    }
    o.levels = levels;
    return true;
}

bool setPilot(SimOptions& o, const std::string& v, std::string& error) {
    if (v == "auto") {
        o.pilot = Pilot::Auto;
    } else if (v == "idle") {
        o.pilot = Pilot::Idle;
    } else {
        error = "--pilot must be auto or idle, not '" + v + "'";
        return false;
    }
    return true;
}

Setter on(bool SimOptions::*field) {
    return [=](SimOptions& o, const std::string&, std::string&) {
        o.*field = true;
        return true;
    };
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--level", "N[,N...]", "the missions to fly, 1-9 (8 is the endless one), in this order", setLevels},
        {"--plane", "K", "the plane kind, 0-7 (default 0)", whole(&SimOptions::plane, 0, 7, "--plane")},
        {"--runs", "R", "missions to fly (default 1)", whole(&SimOptions::runs, 1, 1000000, "--runs")},
        {"--seed", "S", "seed of the first run; run i flies with S + i (default 1)", setSeed},
        {"--config", "FILE", "fly with this ConfigData instead of the game's", path(&SimOptions::config, "--config")},
        {"--refit", "A,T,B", "refit points for armour, attack and bonus attack (default none)", setRefit},
        {"--json", nullptr, "print one JSON document instead of the tables, without progress", on(&SimOptions::json)},
        {"--trace", "FILE", "write the events of every run to FILE, one JSON object a line",
         path(&SimOptions::trace, "--trace")},
        {"--speed", "max|X", "as fast as possible (default), or X times real time", setSpeed},
        {"--record", "FILE", "write a replay of the first run (tessaro --replay FILE [--verify])",
         path(&SimOptions::record, "--record")},
        {"--pilot", "auto|idle", "who flies: the autopilot (default) or nobody", setPilot},
        {"--ads", nullptr, "let the simulated host offer videos (revive offers are declined)", on(&SimOptions::ads)},
        {"--max-time", "S", "battle seconds before a run is called off (default 900)", setMaxTime},
        {"--bosses", "N", "stop a run once N bosses are beaten (the endless mission)",
         whole(&SimOptions::bosses, 1, 1000, "--bosses")},
        {"--assets", "DIR", "read the art pack from DIR instead of the build's", path(&SimOptions::assetsDir, "--assets")},
    };
    return table;
}

SimCommandLine::Result failure(std::string message) {
    SimCommandLine::Result r;
    r.outcome = SimCommandLine::Outcome::Error;
    r.message = std::move(message);
    return r;
}

} // namespace

SimCommandLine::Result SimCommandLine::parse(const std::vector<std::string>& args) {
    Result result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            result.outcome = Outcome::Help;
            return result;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (name == f.name) flag = &f;
        if (!flag) return failure("unknown sim option '" + args[i] + "'");
        if (!flag->valueName && value) return failure(name + " takes no value");
        if (flag->valueName && !value) {
            if (i + 1 >= args.size()) return failure(name + " needs a value: " + flag->valueName);
            value = args[++i];
        }
        std::string error;
        if (!flag->set(result.options, value.value_or(""), error)) return failure(error);
    }
    if (result.options.levels.empty()) return failure("sim needs --level N (the mission to fly)");
    if (!result.options.record.empty() && !result.options.config.empty())
        return failure("--record cannot be used with --config: a replay flies the game's own ConfigData");
    return result;
}

std::string SimCommandLine::usage(const std::string& program) {
    std::ostringstream out;
    out << "Usage: " << program << " sim --level N [options]\n\n"
        << "Flies missions headless at full speed with the autopilot, each with a fresh store in a\n"
        << "temporary folder, and prints a table per run and a summary.\n\nOptions:\n";
    for (const Flag& f : flags()) {
        std::string head = std::string("  ") + f.name + (f.valueName ? std::string(" ") + f.valueName : "");
        out << head << (head.size() < 22 ? std::string(22 - head.size(), ' ') : "\n" + std::string(22, ' '))
            << f.help << "\n";
    }
    out << "  --help              show this text\n\n"
        << "Example:\n  " << program << " sim --level 2 --plane 0 --runs 20 --seed 7 --trace events.jsonl\n\n"
        << "The whole game from a fresh store: " << program << " sim --campaign --help\n"
        << "Every level x plane x refit with a heat map: " << program << " sim --sweep --help\n";
    return out.str();
}

} // namespace platform::sim
