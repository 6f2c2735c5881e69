#include "game/projectiles/BulletRun.h"

#include "game/bosses/BossBase.h"

void BulletRun::ask(BossBase& boss) {
    m_bossAnswer.hittable = boss.isCheck();
    m_bossAnswer.box = m_bossAnswer.hittable ? boss.getCurBoundbox() : engine::Rect{};
    m_boss = &boss;
}
