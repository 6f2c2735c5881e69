#include "platform/controls/SaveNotice.h"

#include "engine/scene/Scene.h"
#include "platform/controls/NoticeBand.h"
#include "platform/host/HostOverlay.h"

namespace platform {

namespace {

using Problem = engine::KeyValueStore::SaveProblem;

constexpr engine::Color4B kBand{90, 20, 20, 210};
constexpr engine::Color3B kTextColor{255, 235, 160};

struct NoticeText {
    Problem problem;
    const char* english;
    const char* chinese;
};

constexpr NoticeText kTexts[] = {
    {Problem::SecondCopy, "Another copy of the game is running: progress is not saved here",
     "另一个游戏窗口正在运行：本窗口不保存进度"},
    {Problem::Unlocked, "The data folder cannot be locked: progress is not saved", "数据文件夹无法锁定：进度不会保存"},
    {Problem::WriteFailed, "Progress is not being saved", "游戏进度未能保存"},
    {Problem::Unreadable, "Saved progress cannot be read: progress is not saved", "存档无法读取：进度不会保存"},
};

} // namespace

SaveNotice::~SaveNotice() { hide(); }

std::string SaveNotice::text(Problem problem, engine::LanguageType language) {
    for (const NoticeText& t : kTexts)
        if (t.problem == problem) return language == engine::LanguageType::Chinese ? t.chinese : t.english;
    return "";
}

void SaveNotice::update() {
    const Problem problem =
        m_problem ? m_problem() : (m_store ? *m_store : engine::KeyValueStore::shared()).saveProblem();
    if (problem == Problem::None) {
        hide();
        return;
    }
    engine::Scene* scene = HostOverlay::targetScene();
    if (!m_band || problem != m_shown || m_band->getParent() != scene) show(problem);
}

void SaveNotice::show(Problem problem) {
    hide();
    engine::Scene* scene = HostOverlay::targetScene();
    if (!scene) return;
    auto band = NoticeBand::create(text(problem, engine::Device::getLanguage()), kBand, kTextColor, 0.0f);
    scene->addChild(band, kZOrder);
    m_band = band;
    m_shown = problem;
}

void SaveNotice::hide() {
    if (m_band) m_band->removeFromParent();
    m_band.reset();
    m_shown = Problem::None;
}

} // namespace platform
