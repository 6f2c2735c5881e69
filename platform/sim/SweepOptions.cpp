#include "platform/sim/SweepOptions.h"

#include <algorithm>

#include "platform/sim/FlagTable.h"

namespace platform::sim {

namespace {

using Table = FlagTable<SweepOptions>;

Table::Setter list(std::vector<int> SweepOptions::*field, int lo, int hi, const char* what) {
    return [=](SweepOptions& o, const std::string& v, std::string& error) {
        if (parseNumberList(v, lo, hi, o.*field)) return true;
        error = std::string(what) + " takes numbers from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", each once, as a list or ranges like 1-3,7, not '" + v + "'";
        return false;
    };
}

bool setPilot(SweepOptions& o, const std::string& v, std::string& error) {
    const std::optional<PilotSkill> skill = PilotSkill::parse(v, error);
    if (skill) o.pilot = *skill;
    return skill.has_value();
}

// Milliseconds, rising, as a plain list: a range would mean every millisecond in it.
bool setReactions(SweepOptions& o, const std::string& v, std::string& error) {
    std::vector<int> delays;
    const bool read = parseNumberList(v, 0, 2000, delays) && v.find('-') == std::string::npos &&
                      std::is_sorted(delays.begin(), delays.end());
    if (!read) {
        error = "--reactions takes rising delays in ms from 0 to 2000, like 0,150,300, not '" + v + "'";
        return false;
    }
    o.reactions = delays;
    return true;
}

bool takeSweep(SweepOptions&, const std::string&, std::string&) { return true; }

// "I/N": shard I (from 1) of N.
bool setShard(SweepOptions& o, const std::string& v, std::string& error) {
    const size_t slash = v.find('/');
    int index = 0, count = 0;
    if (slash != std::string::npos && parseInteger(v.substr(0, slash), index) &&
        parseInteger(v.substr(slash + 1), count) && count >= 1 && count <= SweepOptions::kMostShards && index >= 1 &&
        index <= count) {
        o.shard = index;
        o.shards = count;
        return true;
    }
    error = "--shard takes I/N, shard I of N from 1/1 up to " + std::to_string(SweepOptions::kMostShards) +
            " shards (like 3/8), not '" + v + "'";
    return false;
}

const Table& table() {
    // Refit points beyond every plane's caps change nothing; 20 fills the highest cap.
    static const Table flags({
        {"--sweep", nullptr, "fly every level x plane x refit x reaction delay (this mode)", takeSweep},
        {"--levels", "LIST", "missions, like 1-9 or 1,5,7 (default 1-9)", list(&SweepOptions::levels, 1, 9, "--levels")},
        {"--planes", "LIST", "plane kinds, like 0-7 (default 0-7)", list(&SweepOptions::planes, 0, 7, "--planes")},
        {"--refit", "LIST", "refit points in each of armour, attack and bonus, like 0,5,10 (default)",
         list(&SweepOptions::refits, 0, 20, "--refit")},
        {"--pilot", "SKILL", PilotSkill::kHelp, setPilot},
        {"--reactions", "LIST", "reaction delays in ms to fly the pilot with, like 0,150,300,450 (default: its own); "
                                "two or more give each mission its difficulty score",
         setReactions},
        {"--runs", "R", "runs of every combination (default 20)", Table::runs(&SweepOptions::runs)},
        {"--seed", "S", "run i of every combination flies with seed S + i (default 1)", Table::seed(&SweepOptions::seed)},
        {"--jobs", "N", "worker processes (default 1: this one)", Table::jobs(&SweepOptions::jobs)},
        {"--out", "PREFIX", "write PREFIX.csv, PREFIX.json, the heat map PREFIX.png and the report PREFIX.html "
                            "(default sweep)",
         Table::text(&SweepOptions::out, "--out")},
        {"--max-time", "S", "battle seconds before a run is called off (default 900)",
         Table::battleSeconds(&SweepOptions::maxTime, "--max-time")},
        {"--config", "FILE", "fly with this ConfigData instead of the game's", Table::text(&SweepOptions::config, "--config")},
        {"--compare", "FILE", "fly everything again with this ConfigData on the same seeds; write the difference",
         Table::text(&SweepOptions::compare, "--compare")},
        {"--shard", "I/N", "fly only shard I of N and write PREFIX.shard.json (tessaro sim --merge)", setShard},
        {"--check", nullptr, "check the flags, the art pack, the ConfigData and --out, then stop unflown",
         Table::on(&SweepOptions::check)},
        {"--assets", "DIR", "read the art pack from DIR instead of the build's",
         Table::text(&SweepOptions::assetsDir, "--assets")},
        {"--without-art", nullptr, "fly even without an art pack (every sprite a box of no size: other figures)",
         Table::on(&SweepOptions::withoutArt)},
    });
    return flags;
}

SweepCommandLine::Result failure(std::string message) {
    SweepCommandLine::Result r;
    r.outcome = SweepCommandLine::Outcome::Error;
    r.message = std::move(message);
    return r;
}

} // namespace

SweepCommandLine::Result SweepCommandLine::parse(const std::vector<std::string>& args) {
    Result result = table().parseInto<Result>(args);
    if (result.outcome != Outcome::Run) return result;
    const SweepOptions& o = result.options;
    const int64_t jobs = static_cast<int64_t>(o.levels.size() * o.planes.size() * o.refits.size()) *
                         static_cast<int64_t>(o.reactionAxis().size()) * o.runs * o.sides();
    if (jobs > SweepOptions::kMostMissions)
        return failure("the sweep would fly " + std::to_string(jobs) + " missions, more than " +
                       std::to_string(SweepOptions::kMostMissions) +
                       ": fewer --runs, levels, planes, refits or reactions");
    if (o.shards > jobs)
        return failure("--shard " + std::to_string(o.shard) + "/" + std::to_string(o.shards) + " splits " +
                       std::to_string(jobs) + " missions into more shards than missions");
    return result;
}

std::string SweepCommandLine::usage(const std::string& program) {
    return "Usage: " + program + " sim --sweep [options]\n\n" +
           "Flies every combination of level, plane, refit and reaction delay with the pilot, each from a\n"
           "fresh store, on worker processes, and writes the win rates as CSV, JSON, a heat map (PNG) and\n"
           "a report to open in a browser (HTML). With two or more reaction delays every level x plane x\n"
           "refit gets its difficulty score: the delay at which the win rate falls to 50 %. The results\n"
           "are the same for any number of workers. The endless mission 8 counts as won once it has beaten\n"
           "two bosses. A progress line shows on a terminal. The table is printed even when a file\n"
           "cannot be written; the folder of --out must exist before anything is flown.\n\n"
           "With --compare B the sweep flies on two ConfigData documents (--config A, or the game's own,\n"
           "against B) with the same pilot, delays and seeds and writes the difference of every cell\n"
           "instead: a table here, PREFIX.csv and PREFIX.json.\n\n"
           "With --shard I/N it flies only the I-th of N slices of the jobs and writes PREFIX.shard.json;\n"
           + program + " sim --merge --out PREFIX SHARD... then writes exactly what one run of all would have\n"
           "written (" + program + " sim --merge --help).\n\nOptions:\n" +
           table().describe() + "  --help                show this text\n\nExamples:\n  " + program +
           " sim --sweep --levels 1-9 --planes 0-7 --refit 0,5,10 --runs 20 --jobs 8\n  " + program +
           " sim --sweep --levels 1-3 --runs 10 --compare tuned.json --out ab --jobs 4\n";
}

} // namespace platform::sim
