#include "platform/sim/SweepMerge.h"

#include <optional>

#include "platform/sim/FlagTable.h"
#include "platform/sim/Sweep.h"
#include "platform/sim/SweepShard.h"

namespace platform::sim {

namespace {

using Table = FlagTable<MergeOptions>;

bool takeMerge(MergeOptions&, const std::string&, std::string&) { return true; }

bool addShard(MergeOptions& o, const std::string& v, std::string& error) {
    if (o.shards.size() >= static_cast<size_t>(SweepOptions::kMostShards)) {
        error = "--merge takes at most " + std::to_string(SweepOptions::kMostShards) + " shards";
        return false;
    }
    o.shards.push_back(v);
    return true;
}

const Table& table() {
    static const Table flags({
        {"--merge", nullptr, "merge the shards of a sweep (this mode)", takeMerge},
        {"--out", "PREFIX", "write PREFIX.csv, PREFIX.json, PREFIX.html and PREFIX.png (default sweep)",
         Table::text(&MergeOptions::out, "--out")},
    }, "merge option", addShard);
    return flags;
}

// The shards in order of their number, each once and all of one sweep; false with `error`.
bool collect(const std::vector<std::string>& files, std::vector<SweepShard>& shards, std::string& error) {
    for (const std::string& file : files) {
        std::optional<SweepShard> shard = SweepShard::read(file, error);
        if (!shard) return false;
        if (!shards.empty() && shard->sweepKey() != shards.front().sweepKey()) {
            error = file + " is a shard of another sweep than " + files.front();
            return false;
        }
        shards.push_back(std::move(*shard));
    }
    const int count = shards.front().shards;
    std::vector<const SweepShard*> byNumber(static_cast<size_t>(count), nullptr);
    for (size_t i = 0; i < shards.size(); ++i) {
        const SweepShard*& slot = byNumber[static_cast<size_t>(shards[i].shard - 1)];
        if (slot) {
            error = "shard " + std::to_string(shards[i].shard) + " of " + std::to_string(count) + " is given twice (" +
                    files[i] + ")";
            return false;
        }
        slot = &shards[i];
    }
    for (int i = 0; i < count; ++i) {
        if (!byNumber[static_cast<size_t>(i)]) {
            error = "shard " + std::to_string(i + 1) + " of " + std::to_string(count) + " is missing";
            return false;
        }
    }
    std::vector<SweepShard> ordered;
    for (const SweepShard* s : byNumber) ordered.push_back(*s);
    shards = std::move(ordered);
    return true;
}

} // namespace

SweepMerge::Result SweepMerge::parse(const std::vector<std::string>& args) {
    Result result = table().parseInto<Result>(args);
    if (result.outcome == Outcome::Run && result.options.shards.empty()) {
        result.outcome = Outcome::Error;
        result.message = "--merge needs the shard files (PREFIX.shard.json of every --shard I/N)";
    }
    return result;
}

std::string SweepMerge::usage(const std::string& program) {
    return "Usage: " + program + " sim --merge [--out PREFIX] SHARD...\n\n" +
           "Puts the shards of one sweep together (" + program +
           " sim --sweep ... --shard I/N, each writing its\n"
           "PREFIX.shard.json) and writes the files and the table the sweep flown in one go writes, byte\n"
           "for byte. Every shard from 1 to N must be given once, all of the same sweep (flags, pilot and\n"
           "reaction delays) and ConfigData.\n\n"
           "Options:\n" +
           table().describe() + "  --help                show this text\n\nExample:\n  " + program +
           " sim --merge --out results/sweep results/shards/*.shard.json\n";
}

SweepMerge::SweepMerge(MergeOptions options) : m_options(std::move(options)) {}

int SweepMerge::run(std::FILE* out, std::FILE* err) {
    std::vector<SweepShard> shards;
    std::string error;
    if (!collect(m_options.shards, shards, error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    SweepOptions options = shards.front().options;
    options.out = m_options.out;
    // Job k is answer k / N of shard k % N + 1.
    const int count = shards.front().shards;
    std::vector<std::string> answers(static_cast<size_t>(options.jobCount()));
    for (size_t k = 0; k < answers.size(); ++k)
        answers[k] = shards[k % static_cast<size_t>(count)].answers[k / static_cast<size_t>(count)];
    Sweep sweep(options);
    sweep.setSides(shards.front().sides);
    std::fprintf(err, "merge: %zu shards, %zu missions\n", shards.size(), answers.size());
    return sweep.finish(answers, out, err);
}

} // namespace platform::sim
