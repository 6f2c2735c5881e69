#pragma once

// The boss kinds the battle layer hands to CBoss::createBoss; CBoss only stores it.
enum BOSS_KINDS : int {
    BK_BOSS01 = 1,
};
