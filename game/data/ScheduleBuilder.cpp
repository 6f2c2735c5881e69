#include "game/data/ScheduleBuilder.h"

#include <array>

#include "engine/base/Random.h"
#include "game/data/ConfigField.h"
#include "game/data/JsonFields.h"

namespace {

using engine::Vec2;

// Fixed entry positions of the ordinary attitudes 1..14 (0 has a random x).
constexpr std::array<Vec2, kOrdinaryAttitudeCount> kEntryPositions{{
    {0, 730},    // 0 FA_TOP_DIVE: x is drawn
    {-100, 565}, // 1 FA_LEFT_CROSS
    {580, 565},  // 2 FA_RIGHT_CROSS
    {0, 730},    // 3 FA_TOPLEFT_DIAGONAL
    {480, 730},  // 4 FA_TOPRIGHT_DIAGONAL
    {-100, 365}, // 5 FA_LEFT_ARC1
    {580, 365},  // 6 FA_RIGHT_ARC1
    {-100, 365}, // 7 FA_LEFT_ARC2
    {580, 365},  // 8 FA_RIGHT_ARC2
    {240, 730},  // 9 FA_TOP_ARC1
    {240, 730},  // 10 FA_TOP_ARC2
    {-100, 0},   // 11 FA_BOTTOMLEFT_ARC
    {580, 0},    // 12 FA_BOTTOMRIGHT_ARC
    {580, 730},  // 13 FA_TOPRIGHT_ARC
    {-100, 730}, // 14 FA_TOPLEFT_ARC
}};

constexpr float kTopDiveMinX = 120.0f;
constexpr float kTopDiveRangeX = 240.0f;

// One row of the built-in air schedule: a formation (random attitude shared by the whole
// run, entries 0.5 s apart) or a single with its own attitude and position.
struct AirRow {
    float time;
    ENEMY_KINDS kind;
    int count;
    FLYING_ATTITUDE attitude; // FA_RANDOM: a formation
    Vec2 pos;
};

constexpr float kFormationSpacing = 0.5f;

constexpr AirRow formation(float time, ENEMY_KINDS kind, int count) {
    return {time, kind, count, FA_RANDOM, {}};
}
constexpr AirRow single(float time, ENEMY_KINDS kind, FLYING_ATTITUDE attitude, Vec2 pos) {
    return {time, kind, 1, attitude, pos};
}

constexpr Vec2 kHeliLeft{160, 800};
constexpr Vec2 kHeliRight{320, 800};
constexpr Vec2 kMineLayerEntry{530, 600};
constexpr Vec2 kArmorEntry{240, 900};

constexpr AirRow kBuiltInAir[] = {
    formation(4, EK_DEFAULT, 5),
    formation(7, EK_DEFAULT, 5),
    single(10, EK_HELI02, FA_HELICOPTER, kHeliLeft),
    formation(11, EK_PLANE02, 3),
    formation(13, EK_PLANE02, 3),
    single(14, EK_AIRMINE, FA_MINELAYER, kMineLayerEntry),
    formation(15, EK_PLANE03, 4),
    formation(17.5f, EK_PLANE03, 4),
    single(20, EK_ARMOR, FA_ARMORED, kArmorEntry),
    formation(21, EK_PLANE04, 5),
    formation(24, EK_PLANE04, 5),
    single(26, EK_HELI01, FA_HELICOPTER, kHeliRight),
    formation(27, EK_DEFAULT, 5),
    formation(30, EK_DEFAULT, 5),
    single(33, EK_HELI02, FA_HELICOPTER, kHeliLeft),
    formation(34, EK_PLANE02, 4),
    formation(36.5f, EK_PLANE02, 4),
    single(38, EK_AIRMINE, FA_MINELAYER, kMineLayerEntry),
    formation(39, EK_PLANE03, 5),
    single(41, EK_ARMOR, FA_ARMORED, kArmorEntry),
    formation(42, EK_PLANE03, 5),
    single(45, EK_HELI01, FA_HELICOPTER, kHeliLeft),
    formation(46, EK_PLANE04, 5),
    formation(49, EK_PLANE04, 5),
    single(52, EK_HELI01, FA_HELICOPTER, kHeliRight),
    formation(53, EK_PLANE02, 3),
    formation(55, EK_PLANE02, 3),
    single(56, EK_HELI02, FA_HELICOPTER, kHeliRight),
    formation(57, EK_PLANE03, 4),
    formation(59.5f, EK_PLANE03, 4),
    single(61, EK_AIRMINE, FA_MINELAYER, kMineLayerEntry),
    formation(62, EK_DEFAULT, 5),
    formation(65, EK_DEFAULT, 5),
    single(68, EK_HELI01, FA_HELICOPTER, kHeliLeft),
    formation(69, EK_PLANE04, 5),
    formation(72, EK_PLANE04, 5),
    single(75, EK_HELI02, FA_HELICOPTER, kHeliLeft),
    formation(76, EK_PLANE03, 5),
    formation(79, EK_PLANE02, 5),
    single(81, EK_HELI02, FA_HELICOPTER, kHeliRight),
    formation(82, EK_PLANE03, 5),
    single(84, EK_AIRMINE, FA_MINELAYER, kMineLayerEntry),
    formation(85, EK_PLANE03, 5),
    formation(88, EK_PLANE02, 3),
    single(89, EK_ARMOR, FA_ARMORED, kArmorEntry),
    formation(90, EK_PLANE02, 3),
    formation(92, EK_PLANE04, 5),
    single(94, EK_HELI01, FA_HELICOPTER, kHeliRight),
    formation(95, EK_PLANE04, 5),
    formation(98, EK_PLANE02, 5),
    single(100, EK_HELI01, FA_HELICOPTER, kHeliRight),
    formation(101, EK_PLANE03, 5),
    single(103, EK_ARMOR, FA_ARMORED, kArmorEntry),
    formation(104, EK_PLANE04, 5),
    formation(107, EK_PLANE03, 5),
    formation(110, EK_PLANE03, 5),
    single(113, EK_ARMOR, FA_ARMORED, kArmorEntry),
    formation(114, EK_PLANE04, 5),
};

// The built-in ground schedule: rows of one or two units sharing one random kind.
struct LandRow {
    int count;
    std::array<float, 2> times;
    std::array<float, 2> xs;
};

constexpr LandRow kBuiltInLand[] = {
    {2, {10, 11}, {240, 360}},  {2, {20, 21}, {360, 240}}, {1, {30, 0}, {320, 0}},
    {1, {40, 0}, {320, 0}},     {2, {50, 51}, {240, 360}}, {2, {60, 61}, {240, 360}},
    {2, {70, 71}, {240, 360}},  {2, {90, 91}, {240, 360}}, {2, {100, 101}, {240, 360}},
};
constexpr float kBuiltInLandY = 730.0f;
constexpr int kLevelWithoutGround = 4;

FLYING_ATTITUDE randomOrdinaryAttitude(engine::Random& random) {
    return static_cast<FLYING_ATTITUDE>(static_cast<int>(random.uniform() * kOrdinaryAttitudeCount));
}

// Time of a configured element: added to the running time or taken as it stands.
float elementTime(const rapidjson::Value& element, float previous, const ConfigField::Place& place) {
    const float t = ConfigField::readNumber(element, "m_fTime", place);
    return JsonFields::getBool(element, "isAddUpTime") ? previous + t : t;
}

} // namespace

Vec2 ScheduleBuilder::posByFlyAttitude(int attitude, engine::Random& random) {
    if (attitude == FA_TOP_DIVE) return {kTopDiveMinX + random.uniform() * kTopDiveRangeX, kEntryPositions[0].y};
    if (attitude > FA_TOP_DIVE && attitude < kOrdinaryAttitudeCount) return kEntryPositions[attitude];
    return {};
}

std::vector<FLY_DATA> ScheduleBuilder::builtInPlaneSchedule(engine::Random& random) {
    std::vector<FLY_DATA> schedule;
    for (const AirRow& row : kBuiltInAir) {
        FLY_DATA entry;
        entry.mKind = row.kind;
        entry.mAttitude = row.attitude;
        Vec2 pos = row.pos;
        if (row.attitude == FA_RANDOM) {
            entry.mAttitude = randomOrdinaryAttitude(random);
            pos = posByFlyAttitude(entry.mAttitude, random);
        }
        entry.x = pos.x;
        entry.y = pos.y;
        for (int i = 0; i < row.count; ++i) {
            entry.m_fTime = row.time + kFormationSpacing * static_cast<float>(i);
            schedule.push_back(entry);
        }
    }
    return schedule;
}

std::vector<LAND_DATA> ScheduleBuilder::builtInLandSchedule(int level, engine::Random& random) {
    std::vector<LAND_DATA> schedule;
    if (level == kLevelWithoutGround) return schedule;
    for (const LandRow& row : kBuiltInLand) {
        const auto kind = static_cast<ARMY_KINDS>(static_cast<int>(random.uniform() * kArmyKindCount));
        for (int i = 0; i < row.count; ++i) {
            LAND_DATA entry;
            entry.mKind = kind;
            entry.m_fTime = row.times[i];
            entry.x = row.xs[i];
            entry.y = kBuiltInLandY;
            schedule.push_back(entry);
        }
    }
    return schedule;
}

std::vector<FLY_DATA> ScheduleBuilder::configuredPlaneSchedule(const rapidjson::Value* array, engine::Random& random,
                                                               std::string_view place) {
    std::vector<FLY_DATA> schedule;
    if (array == nullptr || !array->IsArray()) return schedule;
    FLY_DATA working;
    for (const rapidjson::Value& element : array->GetArray()) {
        if (element.IsNull()) break;
        const ConfigField::Place at{place, static_cast<int>(schedule.size())};
        working.mKind = static_cast<ENEMY_KINDS>(ConfigField::readInt(element, "mKind", at));
        working.m_fTime = elementTime(element, working.m_fTime, at);
        Vec2 pos;
        if (JsonFields::getBool(element, "isAttitudeFllowePrevious")) {
            pos = posByFlyAttitude(working.mAttitude, random);
        } else {
            working.mAttitude = static_cast<FLYING_ATTITUDE>(ConfigField::readInt(element, "mAttitude", at));
            if (working.mAttitude == FA_RANDOM) {
                working.mAttitude = randomOrdinaryAttitude(random);
                pos = posByFlyAttitude(working.mAttitude, random);
            } else {
                pos = {static_cast<float>(ConfigField::readInt(element, "x", at)),
                       static_cast<float>(ConfigField::readInt(element, "y", at))};
            }
        }
        working.x = pos.x;
        working.y = pos.y;
        schedule.push_back(working);
    }
    return schedule;
}

std::vector<LAND_DATA> ScheduleBuilder::configuredLandSchedule(const rapidjson::Value* array, std::string_view place) {
    std::vector<LAND_DATA> schedule;
    if (array == nullptr || !array->IsArray()) return schedule;
    LAND_DATA working;
    for (const rapidjson::Value& element : array->GetArray()) {
        if (element.IsNull()) break;
        const ConfigField::Place at{place, static_cast<int>(schedule.size())};
        working.mKind = static_cast<ARMY_KINDS>(ConfigField::readInt(element, "mKind", at));
        working.m_fTime = elementTime(element, working.m_fTime, at);
        working.x = static_cast<float>(ConfigField::readInt(element, "x", at));
        working.y = static_cast<float>(ConfigField::readInt(element, "y", at)) - kLandYOffset;
        schedule.push_back(working);
    }
    return schedule;
}
