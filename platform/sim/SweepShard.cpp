#include "platform/sim/SweepShard.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "platform/sim/FlagTable.h"
#include "platform/sim/JsonPut.h"
#include "platform/sim/RulesDigest.h"
#include "rapidjson/document.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace platform::sim {

namespace {

using Limits = FlagTable<SweepOptions>;

template <class Writer>
void writeSweep(Writer& w, const SweepShard& s) {
    w.StartObject();
    put(w, "levels", s.options.levels);
    put(w, "planes", s.options.planes);
    put(w, "refits", s.options.refits);
    put(w, "runs", s.options.runs);
    put(w, "seed", s.options.seed);
    put(w, "maxTime", s.options.maxTime);
    put(w, "withoutArt", s.options.withoutArt);
    put(w, "pilot", s.options.pilot.exactText().c_str());
    put(w, "reactionsMs", s.options.reactionAxis());
    w.Key("sides");
    w.StartArray();
    for (const SweepSide& side : s.sides) {
        w.StartObject();
        put(w, "config", side.config.c_str());
        put(w, "rules", side.rules.c_str());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Reads a document's fields, remembering the first that does not fit.
class Reader {
public:
    explicit Reader(std::string& error) : m_error(error) {}

    bool ok() const { return m_ok; }
    bool fail(const std::string& what) {
        if (m_ok) m_error = what;
        m_ok = false;
        return false;
    }
    const rapidjson::Value* member(const rapidjson::Value& v, const char* key) {
        if (!v.IsObject() || !v.HasMember(key)) {
            fail(std::string("no \"") + key + "\"");
            return nullptr;
        }
        return &v[key];
    }
    int64_t whole(const rapidjson::Value& v, const char* key, int64_t lo, int64_t hi) {
        const rapidjson::Value* m = member(v, key);
        if (!m) return lo;
        if (!m->IsInt64() || m->GetInt64() < lo || m->GetInt64() > hi) {
            fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
            return lo;
        }
        return m->GetInt64();
    }
    int small(const rapidjson::Value& v, const char* key, int lo, int hi) {
        return static_cast<int>(whole(v, key, lo, hi));
    }
    // Numbers from lo to hi, each once, at least one.
    std::vector<int> list(const rapidjson::Value& v, const char* key, int lo, int hi) {
        std::vector<int> out;
        const rapidjson::Value* m = member(v, key);
        if (!m) return out;
        if (!m->IsArray() || m->Empty()) fail(std::string("\"") + key + "\" must be a list of numbers");
        for (rapidjson::SizeType i = 0; m_ok && i < m->Size(); ++i) {
            const rapidjson::Value& n = (*m)[i];
            if (!n.IsInt() || n.GetInt() < lo || n.GetInt() > hi ||
                std::find(out.begin(), out.end(), n.GetInt()) != out.end())
                fail(std::string("\"") + key + "\" takes numbers from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", each once");
            else
                out.push_back(n.GetInt());
        }
        return out;
    }
    std::string text(const rapidjson::Value& v, const char* key) {
        const rapidjson::Value* m = member(v, key);
        if (!m) return "";
        if (!m->IsString()) fail(std::string("\"") + key + "\" must be text");
        return m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : "";
    }

private:
    std::string& m_error;
    bool m_ok = true;
};

void readSweep(Reader& in, const rapidjson::Value& v, SweepShard& s) {
    SweepOptions& o = s.options;
    o.levels = in.list(v, "levels", 1, 9);
    o.planes = in.list(v, "planes", 0, 7);
    o.refits = in.list(v, "refits", 0, 20);
    o.runs = in.small(v, "runs", 1, Limits::kMostRuns);
    o.seed = in.whole(v, "seed", -Limits::kMostSeed, Limits::kMostSeed);
    if (const rapidjson::Value* t = in.member(v, "maxTime")) {
        if (!t->IsNumber() || !(t->GetDouble() > 0 && t->GetDouble() <= 86400))
            in.fail("\"maxTime\" must be seconds above 0 and at most 86400");
        else
            o.maxTime = t->GetDouble();
    }
    if (const rapidjson::Value* art = in.member(v, "withoutArt")) {
        if (!art->IsBool()) in.fail("\"withoutArt\" must be true or false");
        o.withoutArt = art->IsBool() && art->GetBool();
    }
    // The pilot and the delays it flies with: two sweeps that differ in either are not the same.
    const std::string pilot = in.text(v, "pilot");
    std::string problem;
    if (std::optional<PilotSkill> skill = in.ok() ? PilotSkill::parse(pilot, problem) : std::nullopt)
        o.pilot = *skill;
    else if (in.ok())
        in.fail("\"pilot\": " + problem);
    o.reactions = in.list(v, "reactionsMs", 0, 2000);
    if (in.ok() && !std::is_sorted(o.reactions.begin(), o.reactions.end()))
        in.fail("\"reactionsMs\" must rise");
    const rapidjson::Value* sides = in.member(v, "sides");
    if (!in.ok()) return;
    if (!sides->IsArray() || sides->Size() < 1 || sides->Size() > 2) {
        in.fail("\"sides\" must list one or two ConfigData documents");
        return;
    }
    for (const rapidjson::Value& side : sides->GetArray()) {
        SweepSide read{in.text(side, "config"), in.text(side, "rules")};
        if (in.ok() && !RulesDigest::isDigest(read.rules)) in.fail("\"rules\" must be a digest of 16 hex digits");
        s.sides.push_back(read);
    }
    if (!in.ok()) return;
    o.config = s.sides[0].config;
    // The side compared is known by being there; an empty name would read as none.
    if (s.sides.size() == 2) o.compare = s.sides[1].config.empty() ? std::string("-") : s.sides[1].config;
}

} // namespace

std::string SweepShard::json() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 1);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();
    put(w, "shard", shard);
    put(w, "shards", shards);
    w.Key("sweep");
    writeSweep(w, *this);
    w.Key("answers");
    w.StartArray();
    for (const std::string& a : answers) w.String(a.c_str(), static_cast<rapidjson::SizeType>(a.size()));
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string SweepShard::sweepKey() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    writeSweep(w, *this);
    return std::string(buffer.GetString(), buffer.GetSize()) + " in " + std::to_string(shards) + " shards";
}

std::optional<SweepShard> SweepShard::parse(const std::string& text, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON document of a shard";
        return std::nullopt;
    }
    SweepShard s;
    Reader in(error);
    s.shards = in.small(doc, "shards", 1, SweepOptions::kMostShards);
    s.shard = in.small(doc, "shard", 1, s.shards);
    if (const rapidjson::Value* sweep = in.member(doc, "sweep")) readSweep(in, *sweep, s);
    if (!in.ok()) return std::nullopt;
    const int64_t jobs = static_cast<int64_t>(s.options.combinations()) * s.options.runs * s.options.sides();
    if (jobs > SweepOptions::kMostMissions || jobs < s.shards) {
        error = "the sweep's " + std::to_string(jobs) + " missions do not split into " + std::to_string(s.shards) +
                " shards";
        return std::nullopt;
    }
    const int size = Sweep::shardSize(s.shard, s.shards, static_cast<int>(jobs));
    const rapidjson::Value* answers = in.member(doc, "answers");
    if (!in.ok()) return std::nullopt;
    if (!answers->IsArray() || answers->Size() != static_cast<rapidjson::SizeType>(size)) {
        error = "shard " + std::to_string(s.shard) + " of " + std::to_string(s.shards) + " must hold the answers of " +
                std::to_string(size) + " missions";
        return std::nullopt;
    }
    for (const rapidjson::Value& a : answers->GetArray()) {
        if (!a.IsString() || !Sweep::decode(a.GetString())) {
            error = "the answer of mission " +
                    std::to_string(Sweep::shardJob(s.shard, s.shards, static_cast<int>(s.answers.size())) + 1) +
                    " cannot be read";
            return std::nullopt;
        }
        s.answers.emplace_back(a.GetString(), a.GetStringLength());
    }
    return s;
}

std::optional<SweepShard> SweepShard::read(const std::string& path, std::string& error) {
    std::string text, failure;
    if (!engine::FileUtils::readFile(path, kMostBytes, text, failure)) {
        error = "cannot read the shard '" + path + "': " + failure;
        return std::nullopt;
    }
    std::optional<SweepShard> shard = parse(text, error);
    if (!shard) error = path + ": " + error;
    return shard;
}

} // namespace platform::sim
