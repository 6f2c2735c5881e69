#include "platform/sim/SimOptions.h"

#include "platform/headless/FlagValues.h"
#include "platform/sim/FlagTable.h"

#include <sstream>

namespace platform::sim {

namespace {

using Table = FlagTable<SimOptions>;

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
    if (!parseNumber(v, factor) || factor <= 0 || factor > 1000) {
        error = "--speed must be 'max' or a factor of real time above 0 (1 is real time), not '" + v + "'";
        return false;
    }
    o.speed = factor;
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
    const std::optional<PilotSkill> skill = PilotSkill::parse(v, error);
    if (skill) o.pilot = *skill;
    return skill.has_value();
}

const Table& table() {
    static const Table flags({
        {"--level", "N[,N...]", "the missions to fly, 1-9 (8 is the endless one), in this order", setLevels},
        {"--plane", "K", "the plane kind, 0-7 (default 0)", Table::whole(&SimOptions::plane, 0, 7, "--plane")},
        {"--runs", "R", "missions to fly (default 1)", Table::runs(&SimOptions::runs)},
        {"--seed", "S", "seed of the first run; run i flies with S + i (default 1)", Table::seed(&SimOptions::seed)},
        {"--config", "FILE", "fly with this ConfigData instead of the game's", Table::text(&SimOptions::config, "--config")},
        {"--refit", "A,T,B", "refit points for armour, attack and bonus attack (default none)", setRefit},
        {"--json", nullptr, "print one JSON document instead of the tables, without progress", Table::on(&SimOptions::json)},
        {"--trace", "FILE", "write the events of every run to FILE, one JSON object a line",
         Table::text(&SimOptions::trace, "--trace")},
        {"--speed", "max|X", "as fast as possible (default), or X times real time", setSpeed},
        {"--record", "FILE", "write a replay of the first run (tessaro --replay FILE [--verify])",
         Table::text(&SimOptions::record, "--record")},
        {"--pilot", "SKILL", PilotSkill::kHelp, setPilot},
        {"--ads", nullptr, "let the simulated host offer videos (the battle's offers are declined)", Table::on(&SimOptions::ads)},
        {"--max-time", "S", "battle seconds before a run is called off (default 900)",
         Table::battleSeconds(&SimOptions::maxTime, "--max-time")},
        {"--bosses", "N", "stop a run once N bosses are beaten (the endless mission)",
         Table::whole(&SimOptions::bosses, 1, 1000, "--bosses")},
        {"--assets", "DIR", "read the art pack from DIR instead of the build's", Table::text(&SimOptions::assetsDir, "--assets")},
        {"--without-art", nullptr, "fly even without an art pack (every sprite a box of no size: other figures)",
         Table::on(&SimOptions::withoutArt)},
    }, "sim option");
    return flags;
}

SimCommandLine::Result failure(std::string message) {
    SimCommandLine::Result r;
    r.outcome = SimCommandLine::Outcome::Error;
    r.message = std::move(message);
    return r;
}

} // namespace

SimCommandLine::Result SimCommandLine::parse(const std::vector<std::string>& args) {
    Result result = table().parseInto<Result>(args);
    if (result.outcome != Outcome::Run) return result;
    if (result.options.levels.empty()) return failure("sim needs --level N (the mission to fly)");
    if (!result.options.record.empty() && !result.options.config.empty())
        return failure("--record cannot be used with --config: a replay flies the game's own ConfigData");
    return result;
}

std::string SimCommandLine::usage(const std::string& program) {
    std::ostringstream out;
    out << "Usage: " << program << " sim --level N [options]\n\n"
        << "Flies missions headless at full speed with the pilot (--pilot), each with a fresh store in a\n"
        << "temporary folder, and prints a table per run and a summary.\n\nOptions:\n";
    out << table().describe(22);
    out << "  --help              show this text\n\n"
        << "Example:\n  " << program << " sim --level 2 --plane 0 --runs 20 --seed 7 --trace events.jsonl\n\n"
        << "The whole game from a fresh store: " << program << " sim --campaign --help\n"
        << "Every level x plane x refit with a heat map: " << program << " sim --sweep --help\n";
    return out.str();
}

} // namespace platform::sim
