#include "platform/sim/ConfigCheck.h"

#include <vector>

#include "game/data/GameKinds.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

namespace platform::sim {

namespace {

using Value = rapidjson::Value;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

const Value* member(const Value& object, const std::string& key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key.c_str());
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The object at `key`, or the reason there is none.
std::optional<std::string> needObject(const Value& parent, const std::string& key, const std::string& where,
                                      const Value*& out) {
    out = member(parent, key);
    const std::string name = where.empty() ? quoted(key) : where + "." + quoted(key);
    if (!out) return name + " is missing";
    if (!out->IsObject()) return name + " must be an object";
    return std::nullopt;
}

std::optional<std::string> checkKindTable(const Value& root, const char* table, int count,
                                          const char* (*kindName)(int)) {
    const Value* kinds = nullptr;
    if (auto problem = needObject(root, table, "", kinds)) return problem;
    for (int kind = 0; kind < count; ++kind) {
        const Value* entry = nullptr;
        if (auto problem = needObject(*kinds, kindName(kind), quoted(table), entry)) return problem;
        const Value* hp = member(*entry, "mHealthPoint");
        if (!hp || !hp->IsInt() || hp->GetInt() <= 0)
            return quoted(table) + "." + quoted(kindName(kind)) + ".\"mHealthPoint\" must be a whole number above 0";
    }
    return std::nullopt;
}

bool flagOn(const Value& root, const char* key) {
    const Value* v = member(root, key);
    return v && v->IsBool() && v->GetBool();
}

std::optional<std::string> checkLevel(const Value& root, const Value& levels, int level) {
    const std::string name = "Level" + std::to_string(level);
    const std::string where = "\"LEVEL_DATA\"." + quoted(name);
    const Value* entry = nullptr;
    if (auto problem = needObject(levels, name, "\"LEVEL_DATA\"", entry)) return problem;
    const Value* bossTime = member(*entry, "mBossTime");
    if (!bossTime || !bossTime->IsNumber() || !(bossTime->GetDouble() > 0))
        return where + ".\"mBossTime\" must be a number of seconds above 0";
    const Value* mapSpeed = member(*entry, "mMapSpeed");
    if (!mapSpeed || !mapSpeed->IsNumber() || mapSpeed->GetDouble() < 0)
        return where + ".\"mMapSpeed\" must be a number, 0 or more";
    if (flagOn(root, "isUseConfigPlaneData")) {
        const Value* planes = member(*entry, "PlaneData");
        if (!planes || !planes->IsArray() || planes->Empty())
            return where + ".\"PlaneData\" must be a non-empty array (\"isUseConfigPlaneData\" is true)";
    }
    if (flagOn(root, "isConfigLandData")) {
        const Value* land = member(*entry, "LandData");
        if (!land || !land->IsArray()) return where + ".\"LandData\" must be an array (\"isConfigLandData\" is true)";
    }
    return std::nullopt;
}

// The levels whose records a mission of `level` reads.
std::vector<int> levelsRead(int level) {
    if (level != 8) return {level};
    return {8, 2, 3, 4, 5, 6, 7};
}

} // namespace

void ConfigCheck::lineAndColumn(const std::string& text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

std::optional<std::string> ConfigCheck::problem(const std::string& text, int level) {
    if (text.empty()) return std::string("the document is empty or missing");
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        int line = 0, column = 0;
        lineAndColumn(text, doc.GetErrorOffset(), line, column);
        return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               rapidjson::GetParseError_En(doc.GetParseError());
    }
    if (!doc.IsObject()) return std::string("the document must be a JSON object");
    if (auto problem = checkKindTable(doc, "ENEMY_KINDS", kEnemyKindCount, enemyKindName)) return problem;
    if (auto problem = checkKindTable(doc, "ARMY_DATA", kArmyKindCount, armyKindName)) return problem;
    const Value* levels = nullptr;
    if (auto problem = needObject(doc, "LEVEL_DATA", "", levels)) return problem;
    for (int n : levelsRead(level))
        if (auto problem = checkLevel(doc, *levels, n)) return problem;
    return std::nullopt;
}

} // namespace platform::sim
