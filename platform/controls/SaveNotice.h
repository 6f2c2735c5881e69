#pragma once
#include <functional>
#include <string>

#include "engine/base/Device.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/store/KeyValueStore.h"

namespace platform {

// A small band at the foot of the screen, over every scene, while the store cannot keep the
// player's progress (a second copy on the data folder, failing saves, an unreadable file).
// The runtime calls update() before it draws; the band goes once a save succeeds again.
class SaveNotice {
public:
    static constexpr int kZOrder = (1 << 20) + 1;  // above the host's overlays too

    // Without a store it follows the process-wide one, looked up only when it updates (after
    // the runtime has set the data folder).
    explicit SaveNotice(const engine::KeyValueStore* store = nullptr) : m_store(store) {}
    // A runtime whose store has more ways to fail than the file (the page's browser storage)
    // says what is wrong itself.
    explicit SaveNotice(std::function<engine::KeyValueStore::SaveProblem()> problem)
        : m_store(nullptr), m_problem(std::move(problem)) {}
    ~SaveNotice();
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    void update();

    // The band shown now, or null.
    engine::Node* band() const { return m_band.get(); }
    static std::string text(engine::KeyValueStore::SaveProblem problem, engine::LanguageType language);

private:
    void show(engine::KeyValueStore::SaveProblem problem);
    void hide();

    const engine::KeyValueStore* m_store;
    std::function<engine::KeyValueStore::SaveProblem()> m_problem;
    engine::RefPtr<engine::Node> m_band;
    engine::KeyValueStore::SaveProblem m_shown = engine::KeyValueStore::SaveProblem::None;
};

} // namespace platform
