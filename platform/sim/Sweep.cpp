#include "platform/sim/Sweep.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/sim/CompareReport.h"
#include "platform/sim/OutputCheck.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/SweepComparison.h"
#include "platform/sim/SweepReport.h"
#include "platform/sim/SweepShard.h"
#include "platform/sim/WorkerPool.h"

namespace platform::sim {

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string minutesAndSeconds(double seconds) {
    const auto whole = static_cast<long>(std::lround(std::max(seconds, 0.0)));
    return std::to_string(whole / 60) + "m " + (whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60) + "s";
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

int SweepCell::count(const char* outcome) const {
    int n = 0;
    for (const SweepRun& r : runs) n += r.outcome == outcome;
    return n;
}

int SweepCell::succeeded() const {
    int n = 0;
    for (const SweepRun& r : runs) n += r.succeeded();
    return n;
}

double SweepCell::successRate() const { return runs.empty() ? 0.0 : succeeded() / static_cast<double>(runs.size()); }

double SweepCell::mean(double (*of)(const SweepRun&)) const {
    double sum = 0;
    for (const SweepRun& r : runs) sum += of(r);
    return runs.empty() ? 0.0 : sum / static_cast<double>(runs.size());
}

Sweep::Sweep(SweepOptions options) : m_options(std::move(options)) {}

bool Sweep::prepare(std::string& error) {
    if (auto problem = Simulator::artProblem(m_options.assetsDir, m_options.withoutArt)) {
        error = *problem;
        return false;
    }
    m_documents.clear();
    m_sides.clear();
    for (const std::string& config : {m_options.config, m_options.compare}) {
        if (static_cast<int>(m_sides.size()) == m_options.sides()) break;
        m_documents.emplace_back();
        if (!m_documents.back().prepare(config, m_options.levels, error)) return false;
        m_sides.push_back({config, m_documents.back().rules()});
    }
    return true;
}

Sweep::Job Sweep::jobOf(int index) const {
    const int runs = m_options.runs;
    const auto refits = static_cast<int>(m_options.refits.size());
    const auto planes = static_cast<int>(m_options.planes.size());
    const std::vector<int> reactionAxis = m_options.reactionAxis();
    const auto reactions = static_cast<int>(reactionAxis.size());
    const int missions = m_options.missions();
    const int combination = index % missions / runs;
    const int refitIndex = combination / reactions;
    Job job;
    job.side = index / missions;
    job.run = index % runs;
    job.reaction = reactionAxis[static_cast<size_t>(combination % reactions)];
    job.refit = m_options.refits[static_cast<size_t>(refitIndex % refits)];
    job.plane = m_options.planes[static_cast<size_t>(refitIndex / refits % planes)];
    job.level = m_options.levels[static_cast<size_t>(refitIndex / refits / planes)];
    return job;
}

int Sweep::shardSize(int shard, int shards, int count) {
    return count >= shard ? (count - shard) / shards + 1 : 0;
}

std::string Sweep::flyJob(int index) const {
    const Job job = jobOf(index);
    SimOptions options;
    options.levels = {job.level};
    options.plane = job.plane;
    options.refit = Refit{job.refit, job.refit, job.refit};
    options.maxTime = m_options.maxTime;
    options.assetsDir = m_options.assetsDir;
    options.withoutArt = m_options.withoutArt;
    options.pilot = m_options.pilot;
    options.pilot.reaction = static_cast<float>(job.reaction) / 1000.0f;
    if (job.level == kEndlessLevel) options.bosses = kEndlessBosses;
    const size_t side = static_cast<size_t>(job.side);
    Simulator simulator = side < m_documents.size() ? Simulator(options, m_documents[side].dir()) : Simulator(options);
    return encode(simulator.fly(job.level, job.run + 1, m_options.seed + job.run, nullptr, false));
}

std::string Sweep::encode(const MissionStats& s) {
    std::ostringstream out;
    // Nine significant digits bring a float back exactly.
    out << std::setprecision(9) << s.outcome << ' ' << s.stars << ' ' << s.destruction << ' ' << s.score << ' '
        << s.livesUsed << ' ' << s.hitsTaken << ' ' << s.battleTime << ' ' << s.damageTaken << ' ' << s.bombsUsed << ' '
        << (s.bossKill ? *s.bossKill : -1.0f) << ' '
        << (s.killedBy.empty() ? "-" : s.killedBy.front());
    return out.str();
}

std::optional<SweepRun> Sweep::decode(const std::string& answer) {
    std::istringstream in(answer);
    SweepRun run;
    if (!(in >> run.outcome >> run.stars >> run.destruction >> run.score >> run.livesUsed >> run.hitsTaken >>
          run.battleTime >> run.damageTaken >> run.bombsUsed >> run.bossKill >> run.killedBy))
        return std::nullopt;
    std::string rest;
    if (in >> rest) return std::nullopt;
    return run;
}

bool Sweep::cells(const std::vector<std::string>& answers, int side, std::vector<SweepCell>& out,
                  std::string& error) const {
    out.clear();
    const auto missions = static_cast<size_t>(m_options.missions());
    const size_t first = static_cast<size_t>(side) * missions;
    if (answers.size() < first + missions) {
        error = "the answers of side " + std::to_string(side) + " are not all there";
        return false;
    }
    for (size_t k = first; k < first + missions; ++k) {
        const Job job = jobOf(static_cast<int>(k));
        if (job.run == 0) out.push_back({job.level, job.plane, job.refit, {}, job.reaction});
        const std::optional<SweepRun> run = decode(answers[k]);
        if (!run) {
            error = "the answer of job " + std::to_string(k) + " cannot be read: '" + answers[k] + "'";
            return false;
        }
        out.back().runs.push_back(*run);
    }
    return true;
}

std::vector<std::string> Sweep::outputs() const {
    const std::string& prefix = m_options.out;
    if (m_options.shards > 0) return {prefix + ".shard.json"};
    if (m_options.comparing()) return {prefix + ".csv", prefix + ".json"};
    return {prefix + ".csv", prefix + ".json", prefix + ".html", prefix + ".png"};
}

bool Sweep::writeShard(const std::vector<std::string>& answers, std::string& error) const {
    SweepShard shard;
    shard.shard = m_options.shard;
    shard.shards = m_options.shards;
    shard.options = m_options;
    shard.sides = m_sides;
    shard.answers = answers;
    return writeText(outputs().front(), shard.json(), error);
}

bool Sweep::fly(int shard, int shards, std::vector<std::string>& answers, std::FILE* err, std::string& error) const {
    const bool progress = ::isatty(::fileno(err));
    const double start = wallSeconds();
    auto report = [&](int done, int count) {
        if (!progress) return;
        const double spent = wallSeconds() - start;
        const double rate = spent > 0 ? done / spent : 0.0;
        std::fprintf(err, "\rsweep: %d/%d missions, %.1f missions/s, %s left   ", done, count, rate,
                     minutesAndSeconds(rate > 0 ? (count - done) / rate : 0.0).c_str());
        std::fflush(err);
    };
    const int total = shardSize(shard, shards, m_options.jobCount());
    auto work = [this, shard, shards](int i) { return flyJob(shardJob(shard, shards, i)); };
    const bool flown = WorkerPool::run(m_options.jobs, total, work, report, answers, error);
    if (progress) std::fputc('\n', err);
    if (!flown) return false;
    const double spent = wallSeconds() - start;
    std::fprintf(err, "sweep: %d missions in %.1f s with %d workers (%.2f missions/s)\n", total, spent,
                 m_options.jobs, spent > 0 ? total / spent : 0.0);
    return true;
}

int Sweep::run(std::FILE* out, std::FILE* err) {
    std::string error;
    if (auto problem = OutputCheck::problem(outputs())) {
        std::fprintf(err, "tessaro sim: %s (--out)\n", problem->c_str());
        return 1;
    }
    const int all = m_options.jobCount();
    const int shard = m_options.shards > 0 ? m_options.shard : 1;
    const int shards = std::max(m_options.shards, 1);
    std::vector<std::string> answers;
    if (!prepare(error) || (!m_options.check && !fly(shard, shards, answers, err, error))) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    if (m_options.check) {
        std::fprintf(out, "sweep: %d of %d missions ready to fly\n", shardSize(shard, shards, all), all);
        return 0;
    }
    if (m_options.shards == 0) return finish(answers, out, err);
    if (!writeShard(answers, error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(out, "shard %d of %d: %zu of %d missions, from mission %d in steps of %d; wrote %s\n", shard, shards,
                 answers.size(), all, shard, shards, outputs().front().c_str());
    return 0;
}

int Sweep::finish(const std::vector<std::string>& answers, std::FILE* out, std::FILE* err) const {
    std::string error;
    std::vector<std::vector<SweepCell>> grids(static_cast<size_t>(m_options.sides()));
    for (int side = 0; side < m_options.sides(); ++side) {
        if (!cells(answers, side, grids[static_cast<size_t>(side)], error)) {
            std::fprintf(err, "tessaro sim: %s\n", error.c_str());
            return 1;
        }
    }
    const std::vector<std::string> files = outputs();
    std::vector<std::string> texts;
    if (m_options.comparing()) {
        const SweepComparison comparison = SweepComparison::of(m_sides.at(0), grids[0], m_sides.at(1), grids[1]);
        std::fputs(CompareReport::table(m_options, comparison).c_str(), out);
        texts = {CompareReport::csv(comparison), CompareReport::json(m_options, comparison)};
    } else {
        std::fputs(SweepReport::table(m_options, grids[0]).c_str(), out);
        texts = {SweepReport::csv(grids[0]), SweepReport::json(m_options, grids[0]), SweepReport::html(m_options, grids[0])};
    }
    std::fflush(out);
    // Each file on its own: one that cannot be written keeps none of the others from being.
    std::vector<std::string> written;
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const bool done = i < texts.size() ? writeText(files[i], texts[i], error)
                                           : HeatMap::write(SweepReport::heatMap(m_options, grids[0]), files[i], error);
        if (done)
            written.push_back(files[i]);
        else
            std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        ok = ok && done;
    }
    if (!written.empty()) {
        std::string list;
        for (size_t i = 0; i < written.size(); ++i)
            list += (i == 0 ? "" : i + 1 == written.size() ? " and " : ", ") + written[i];
        std::fprintf(out, "wrote %s\n", list.c_str());
    }
    return ok ? 0 : 1;
}

} // namespace platform::sim
