#include "platform/sim/SweepReport.h"

#include <cmath>
#include <cstdio>

#include "game/data/GameKinds.h"
#include "platform/sim/JsonPut.h"
#include "platform/sim/SweepFigures.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"

namespace platform::sim {

namespace {

std::string fixed(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string levelLabel(int level) {
    return level == Sweep::kEndlessLevel ? "8*" : std::to_string(level);
}

const SweepCell* find(const std::vector<SweepCell>& cells, int level, int plane, int refit) {
    for (const SweepCell& c : cells)
        if (c.level == level && c.plane == plane && c.refit == refit) return &c;
    return nullptr;
}

} // namespace

std::string SweepReport::csv(const std::vector<SweepCell>& cells) {
    std::string out = "level,plane,plane_name,refit,runs,won,lost,timeout,stopped,success_rate";
    for (const SweepFigure& f : kSweepFigures) out += std::string(",") + f.csv;
    out += "\n";
    for (const SweepCell& cell : cells) {
        out += std::to_string(cell.level) + "," + std::to_string(cell.plane) + "," + playerKindName(cell.plane) + "," +
               std::to_string(cell.refit) + "," + std::to_string(cell.runs.size()) + "," +
               std::to_string(cell.count("won")) + "," + std::to_string(cell.count("lost")) + "," +
               std::to_string(cell.count("timeout")) + "," + std::to_string(cell.count("stopped")) + "," +
               fixed(cell.successRate(), 4);
        // Appended, not "," + string: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal
        // put before a temporary string.
        for (const SweepFigure& f : kSweepFigures) {
            out += ',';
            out += fixed(cell.mean(f.of), 2);
        }
        out += "\n";
    }
    return out;
}

std::string SweepReport::json(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    auto ints = [&w](const char* key, const std::vector<int>& values) {
        w.Key(key);
        w.StartArray();
        for (int v : values) w.Int(v);
        w.EndArray();
    };
    w.StartObject();
    ints("levels", options.levels);
    ints("planes", options.planes);
    ints("refits", options.refits);
    w.Key("runs");
    w.Int(options.runs);
    w.Key("seed");
    w.Int64(options.seed);
    w.Key("endlessBosses");
    w.Int(Sweep::kEndlessBosses);
    w.Key("cells");
    w.StartArray();
    for (const SweepCell& cell : cells) {
        w.StartObject();
        w.Key("level");
        w.Int(cell.level);
        w.Key("plane");
        w.Int(cell.plane);
        w.Key("refit");
        w.Int(cell.refit);
        w.Key("successRate");
        w.Double(hundredths(cell.successRate()));
        for (const SweepFigure& f : kSweepFigures) {
            w.Key(f.json);
            w.Double(hundredths(cell.mean(f.of)));
        }
        w.Key("outcomes");
        w.StartArray();
        for (const SweepRun& r : cell.runs) w.String(r.outcome.c_str());
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

std::string SweepReport::table(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    std::string out = "won % by level (rows) and plane/refit (columns); 8* = the endless mission, " +
                      std::to_string(Sweep::kEndlessBosses) + " bosses beaten\n  level";
    for (int plane : options.planes)
        for (int refit : options.refits) {
            const std::string head = std::to_string(plane) + "/" + std::to_string(refit);
            out += std::string(head.size() < 6 ? 6 - head.size() : 1, ' ') + head;
        }
    out += "\n";
    for (int level : options.levels) {
        const std::string label = levelLabel(level);
        out += std::string(7 - label.size(), ' ') + label;
        for (int plane : options.planes)
            for (int refit : options.refits) {
                const SweepCell* cell = find(cells, level, plane, refit);
                const std::string figure = cell ? std::to_string(std::lround(cell->successRate() * 100)) : "-";
                out += std::string(6 - figure.size(), ' ') + figure;
            }
        out += "\n";
    }
    return out;
}

HeatMap::Table SweepReport::heatMap(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    HeatMap::Table t;
    t.title = "Autopilot win rate (%) by level and plane x refit, " + std::to_string(options.runs) +
              " runs each from seed " + std::to_string(options.seed);
    t.rowHeading = "level";
    for (int level : options.levels) t.rowLabels.push_back(levelLabel(level));
    for (int plane : options.planes) t.groupLabels.push_back(std::to_string(plane) + " " + playerKindName(plane));
    for (int refit : options.refits) t.columnLabels.push_back(std::string("+").append(std::to_string(refit)));  // see csv()
    for (int level : options.levels) {
        std::vector<std::optional<double>> row;
        for (int plane : options.planes)
            for (int refit : options.refits) {
                const SweepCell* cell = find(cells, level, plane, refit);
                row.push_back(cell ? std::optional<double>(cell->successRate()) : std::nullopt);
            }
        t.values.push_back(row);
    }
    return t;
}

} // namespace platform::sim
