#include "platform/sim/CompareReport.h"

#include <cstdio>

#include "game/data/GameKinds.h"
#include "platform/sim/JsonPut.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"

namespace platform::sim {

namespace {

std::string fixed(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// A change with its sign, "+0.00" and "-5.00" alike.
std::string signedFixed(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.*f", places, value == 0 ? 0.0 : value);
    return text;
}

std::string column(const std::string& text, size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// Won % on both sides, its change in points, and the runs it gained and lost.
std::string rateColumns(const FigurePair& rate, int gained, int lost) {
    return column(fixed(rate.a * 100, 1), 8) + column(fixed(rate.b * 100, 1), 8) +
           column(signedFixed((rate.b - rate.a) * 100, 1), 8) + column(std::to_string(gained), 8) +
           column(std::to_string(lost), 6);
}

template <class Writer>
void putPair(Writer& w, const char* key, const FigurePair& pair) {
    w.Key(key);
    w.StartObject();
    put(w, "a", hundredths(pair.a));
    put(w, "b", hundredths(pair.b));
    put(w, "change", hundredths(pair.change()));
    w.EndObject();
}

template <class Writer>
void putSide(Writer& w, const char* key, const SweepSide& side) {
    w.Key(key);
    w.StartObject();
    w.Key("config");
    if (side.config.empty())
        w.Null();
    else
        w.String(side.config.c_str());
    put(w, "rules", side.rules.c_str());
    w.EndObject();
}

} // namespace

std::string CompareReport::sideName(const SweepSide& side) {
    return (side.config.empty() ? std::string("the game's ConfigData") : "'" + side.config + "'") + " (rules " +
           side.rules + ")";
}

std::string CompareReport::table(const SweepOptions& options, const SweepComparison& c) {
    std::string out = "A: " + sideName(c.a) + "\nB: " + sideName(c.b) + "\n" + std::to_string(options.runs) +
                      " runs a cell from seed " + std::to_string(options.seed) +
                      ", the same seeds on both sides; gained/lost: runs won only on B/only on A\n";
    const bool delays = options.reactionAxis().size() > 1;
    out += "pilot " + options.pilot.describe() + (delays ? "" : ", reaction " + std::to_string(options.reactionAxis().front()) + " ms") + "\n";
    out += std::string("  level  plane  refit") + (delays ? "     ms" : "") + "  won% A  won% B  change  gained  lost";
    for (const SweepFigure& f : kSweepFigures) out += column(f.heading, 12);
    out += "\n";
    for (const CellDifference& d : c.cells) {
        out += column(d.level == Sweep::kEndlessLevel ? "8*" : std::to_string(d.level), 7) +
               column(std::to_string(d.plane), 7) + column(std::to_string(d.refit), 7) +
               (delays ? column(std::to_string(d.reaction), 7) : "") + rateColumns(d.successRate, d.gained, d.lost);
        for (const FigurePair& p : d.means) out += column(signedFixed(p.change(), 2), 12);
        out += "\n";
    }
    out += "    all" + std::string(delays ? 21 : 14, ' ') + rateColumns(c.successRate, c.gained, c.lost) + "\n";
    out += "the figures after the runs are the change of each mean from A to B\n";
    return out;
}

std::string CompareReport::csv(const SweepComparison& c) {
    std::string out = "level,plane,plane_name,refit,runs,success_rate_a,success_rate_b,gained,lost";
    for (const SweepFigure& f : kSweepFigures) {
        for (const char* side : {"_a", "_b"}) {
            out += ',';
            out += f.csv;
            out += side;
        }
    }
    out += ",reaction_ms\n";
    for (const CellDifference& d : c.cells) {
        out += std::to_string(d.level) + "," + std::to_string(d.plane) + "," + playerKindName(d.plane) + "," +
               std::to_string(d.refit) + "," + std::to_string(d.runs) + "," + fixed(d.successRate.a, 4) + "," +
               fixed(d.successRate.b, 4) + "," + std::to_string(d.gained) + "," + std::to_string(d.lost);
        for (const FigurePair& p : d.means) {
            out += ',';
            out += fixed(p.a, 2);
            out += ',';
            out += fixed(p.b, 2);
        }
        out += ',';
        out += std::to_string(d.reaction);
        out += "\n";
    }
    return out;
}

std::string CompareReport::json(const SweepOptions& options, const SweepComparison& c) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    put(w, "levels", options.levels);
    put(w, "planes", options.planes);
    put(w, "refits", options.refits);
    put(w, "runs", options.runs);
    put(w, "seed", options.seed);
    put(w, "reactionsMs", options.reactionAxis());
    put(w, "pilot", options.pilot.describe().c_str());
    put(w, "endlessBosses", Sweep::kEndlessBosses);
    putSide(w, "a", c.a);
    putSide(w, "b", c.b);
    putPair(w, "successRate", c.successRate);
    put(w, "gained", c.gained);
    put(w, "lost", c.lost);
    w.Key("cells");
    w.StartArray();
    for (const CellDifference& d : c.cells) {
        w.StartObject();
        put(w, "level", d.level);
        put(w, "plane", d.plane);
        put(w, "refit", d.refit);
        put(w, "reactionMs", d.reaction);
        put(w, "runs", d.runs);
        putPair(w, "successRate", d.successRate);
        for (size_t i = 0; i < kSweepFigureCount; ++i) putPair(w, kSweepFigures[i].json, d.means[i]);
        put(w, "gained", d.gained);
        put(w, "lost", d.lost);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

} // namespace platform::sim
