// The band that tells the player progress is not being kept: on whichever scene is shown,
// in the player's language, and gone after the next good save.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "WriteFailure.h"
#include "engine/base/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelTTF.h"
#include "platform/controls/SaveNotice.h"

namespace {

namespace fs = std::filesystem;
using Problem = engine::KeyValueStore::SaveProblem;
using platform::SaveNotice;

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-notice-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Director::shared().reset();
        engine::Director::shared().runWithScene(engine::Scene::create());
        engine::Director::shared().step(1.0f / 60.0f);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::Device::clearLanguageOverride();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string bandText(const SaveNotice& notice) {
        if (!notice.band() || notice.band()->getChildren().empty()) return "";
        auto* label = dynamic_cast<engine::LabelTTF*>(notice.band()->getChildren().front().get());
        return label ? label->getString() : "";
    }
    std::string dir;
};

TEST_F(SaveNoticeTest, ShowsWhileSavesFailAndGoesWithTheFirstGoodSave) {
    engine::Device::setLanguageOverride(engine::LanguageType::English);
    engine::KeyValueStore store(dir + "/data");
    SaveNotice notice(&store);
    notice.update();
    EXPECT_EQ(notice.band(), nullptr) << "nothing to say while saving works";

    {
        WriteFailure full;
        EXPECT_FALSE(store.flush());
    }
    notice.update();
    ASSERT_NE(notice.band(), nullptr);
    EXPECT_EQ(notice.band()->getParent(), engine::Director::shared().getRunningScene());
    EXPECT_EQ(bandText(notice), "Progress is not being saved");

    // A new screen gets the band too.
    engine::Director::shared().replaceScene(engine::Scene::create());
    engine::Director::shared().step(1.0f / 60.0f);
    notice.update();
    ASSERT_NE(notice.band(), nullptr);
    EXPECT_EQ(notice.band()->getParent(), engine::Director::shared().getRunningScene());

    ASSERT_TRUE(store.flush());
    notice.update();
    EXPECT_EQ(notice.band(), nullptr);
}

TEST_F(SaveNoticeTest, EveryProblemHasItsTextInBothLanguages) {
    for (Problem problem : {Problem::SecondCopy, Problem::Unlocked, Problem::WriteFailed, Problem::Unreadable}) {
        const std::string english = SaveNotice::text(problem, engine::LanguageType::English);
        const std::string chinese = SaveNotice::text(problem, engine::LanguageType::Chinese);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(chinese.empty());
        EXPECT_NE(english, chinese);
    }
    EXPECT_NE(SaveNotice::text(Problem::SecondCopy, engine::LanguageType::English),
              SaveNotice::text(Problem::WriteFailed, engine::LanguageType::English))
        << "a second copy says why it does not save";
    EXPECT_EQ(SaveNotice::text(Problem::None, engine::LanguageType::English), "");
}

TEST_F(SaveNoticeTest, ASecondCopyIsToldOnScreenInChinese) {
    engine::Device::setLanguageOverride(engine::LanguageType::Chinese);
    fs::create_directories(dir + "/data");
    // Another holder of the folder's lock, as a first copy of the game is.
    const int first = ::open((dir + "/data/UserDefault.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);
    engine::KeyValueStore second(dir + "/data");
    SaveNotice notice(&second);
    notice.update();
    EXPECT_EQ(bandText(notice), SaveNotice::text(Problem::SecondCopy, engine::LanguageType::Chinese));
    ::close(first);
}

TEST_F(SaveNoticeTest, ARuntimeThatKnowsMoreThanTheStoreSaysWhatIsWrongItself) {
    // The page: a tab that does not hold browser storage, then storage refusing a copy.
    engine::Device::setLanguageOverride(engine::LanguageType::English);
    Problem now = Problem::SecondCopy;
    SaveNotice notice([&now] { return now; });
    notice.update();
    EXPECT_EQ(bandText(notice), SaveNotice::text(Problem::SecondCopy, engine::LanguageType::English));
    now = Problem::WriteFailed;
    notice.update();
    EXPECT_EQ(bandText(notice), "Progress is not being saved") << "the band follows a new problem";
    now = Problem::None;
    notice.update();
    EXPECT_EQ(notice.band(), nullptr);
}

} // namespace
