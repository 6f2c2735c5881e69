#include "platform/sim/Sweep.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/sim/SimOptions.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/SweepReport.h"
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

Sweep::Job Sweep::jobOf(int index) const {
    const int runs = m_options.runs;
    const auto refits = static_cast<int>(m_options.refits.size());
    const auto planes = static_cast<int>(m_options.planes.size());
    const std::vector<int> reactionAxis = m_options.reactionAxis();
    const auto reactions = static_cast<int>(reactionAxis.size());
    const int combination = index / runs;
    const int refitIndex = combination / reactions;
    Job job;
    job.run = index % runs;
    job.reaction = reactionAxis[static_cast<size_t>(combination % reactions)];
    job.refit = m_options.refits[static_cast<size_t>(refitIndex % refits)];
    job.plane = m_options.planes[static_cast<size_t>(refitIndex / refits % planes)];
    job.level = m_options.levels[static_cast<size_t>(refitIndex / refits / planes)];
    return job;
}

std::string Sweep::flyJob(int index) const {
    const Job job = jobOf(index);
    SimOptions options;
    options.levels = {job.level};
    options.plane = job.plane;
    options.refit = Refit{job.refit, job.refit, job.refit};
    options.maxTime = m_options.maxTime;
    options.assetsDir = m_options.assetsDir;
    options.pilot = m_options.pilot;
    options.pilot.reaction = static_cast<float>(job.reaction) / 1000.0f;
    if (job.level == kEndlessLevel) options.bosses = kEndlessBosses;
    Simulator simulator(options);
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

bool Sweep::cells(const std::vector<std::string>& answers, std::vector<SweepCell>& out, std::string& error) const {
    out.clear();
    for (size_t k = 0; k < answers.size(); ++k) {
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

int Sweep::run(std::FILE* out, std::FILE* err) {
    SimOptions probe;
    probe.levels = m_options.levels;
    Simulator documents(probe);
    std::string error;
    if (!documents.prepareDocuments(error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    const bool progress = ::isatty(::fileno(err));
    const int total = m_options.missions();
    const double start = wallSeconds();
    auto report = [&](int done, int count) {
        if (!progress) return;
        const double spent = wallSeconds() - start;
        const double rate = spent > 0 ? done / spent : 0.0;
        std::fprintf(err, "\rsweep: %d/%d missions, %.1f missions/s, %s left   ", done, count, rate,
                     minutesAndSeconds(rate > 0 ? (count - done) / rate : 0.0).c_str());
        std::fflush(err);
    };
    std::vector<std::string> answers;
    const bool flown = WorkerPool::run(m_options.jobs, total, [this](int job) { return flyJob(job); }, report, answers, error);
    if (progress) std::fputc('\n', err);
    std::vector<SweepCell> grid;
    if (!flown || !cells(answers, grid, error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    const double spent = wallSeconds() - start;
    std::fprintf(err, "sweep: %d missions in %.1f s with %d workers (%.2f missions/s)\n", total, spent,
                 m_options.jobs, spent > 0 ? total / spent : 0.0);

    const std::string& prefix = m_options.out;
    if (!writeText(prefix + ".csv", SweepReport::csv(grid), error) ||
        !writeText(prefix + ".json", SweepReport::json(m_options, grid), error) ||
        !writeText(prefix + ".html", SweepReport::html(m_options, grid), error) ||
        !HeatMap::write(SweepReport::heatMap(m_options, grid), prefix + ".png", error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    std::fputs(SweepReport::table(m_options, grid).c_str(), out);
    std::fprintf(out, "wrote %s.csv, %s.json, %s.html and %s.png\n", prefix.c_str(), prefix.c_str(), prefix.c_str(),
                 prefix.c_str());
    return 0;
}

} // namespace platform::sim
