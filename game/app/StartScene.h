#pragma once
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Texture2D;
} // namespace engine

// The loading screen: requests the sprite sheets asynchronously and, once the last one has
// arrived, registers their frame lists and fades to the main menu.
class StartScene : public engine::Layer {
public:
    static constexpr int kSheetCount = 15;
    static constexpr float kFadeSeconds = 4.0f;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<StartScene> create();

    bool init() override;

    void LoadResource();
    void loadingCallBack(engine::Texture2D* texture);
    void actionFinished();

    int loadedCount() const { return m_nLoadedCount; }

    // The UI sheet of the device language: "UI/UI.png" for Chinese, "UI/UI_eng.png" otherwise.
    static std::string uiSheetPicture();
    static std::string uiSheetFrameList();
    // The frame lists of every sheet, in registration order (the UI's of the device language).
    static std::vector<std::string> frameLists();
    // Registers the frame list of every sheet over its already-loaded texture, in list order.
    static void registerFrameLists();
    // Loads every sheet at once and registers the frame lists (the jump straight into a battle).
    static void loadSheetsNow();

private:
    int m_nLoadedCount = 0;
};
