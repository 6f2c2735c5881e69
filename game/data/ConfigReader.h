#pragma once
#include <string>
#include <vector>

#include "game/data/GameRecords.h"
#include "rapidjson/document.h"

// Reads the tuning tables of "ConfigData". The root passed in is the parsed document;
// a null root stands for a missing or unparsable document and yields no records.
class ConfigReader {
public:
    // One record per level 1..9 from "LEVEL_DATA"."Level<N>".
    static std::vector<LEVEL_DATA> readLevels(const rapidjson::Value& root);
    // One record per air kind from "ENEMY_KINDS"."<kind name>", in kind order.
    static std::vector<ENEMY_DATA> readEnemies(const rapidjson::Value& root);
    // One record per ground kind from "ARMY_DATA"."<kind name>", in kind order.
    static std::vector<ARMY_DATA> readArmies(const rapidjson::Value& root);

    // "LEVEL_DATA"."Level<level>", or a null value when it is absent.
    static const rapidjson::Value& levelMember(const rapidjson::Value& root, int level);
    // The same place as the log names it, with the member `array` ("PlaneData") if given.
    static std::string levelPlace(int level, const char* array = nullptr);
};
