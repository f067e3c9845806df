// Reading a cinematic's table into its task list: command names, the common
// keys of a task, the create descriptions queued for preloading, localized
// resource names, and the table left as written for the next play.

#include <gtest/gtest.h>

#include "engine/core/Language.h"
#include "engine/script/LuaState.h"
#include "tests/source/cm/cinematics/CinematicTestSupport.h"

namespace {

using CinematicTest::CinematicFixture;

TEST(CinematicCommandNames, EachNameGivesItsNumberAndAnyOtherGivesCreate) {
    // A name's position is its command number, so the order matters: moveScene is 7 and stopSound
    // is 11.
    const char* const names[] = {"create",   "setVisible", "destroy", "updateAnimation", "animate",   "blur",
                                 "showText", "moveScene",  "zoom",    "skipButton",      "playSound", "stopSound"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(CinematicManager::ParseCommand(KX::utf8string(names[i])), i) << names[i];
    // Matching is exact in case and spacing, and a failed match is indistinguishable from a real
    // "create", since both give 0.
    for (const char* other : {"Create", "", "movescene", "zoom ", "crate"})
        EXPECT_EQ(CinematicManager::ParseCommand(KX::utf8string(other)), 0) << other;
}

class CinematicTaskList : public CinematicFixture {
protected:
    // The language source is shared by the whole process, so it is cleared to keep one test's
    // language out of the next.
    ~CinematicTaskList() override { KX::SetLanguageSettingSource(nullptr); }
    // The settings' language code, named as the game's language table names it.
    void UseLanguage(const char* code) {
        // The code is the part before ".lproj"; the xx entry has nothing there, which exercises
        // the fallback to "en".
        world.Run("languageNameFromLCID = { de = 'de.lproj', xx = '.lproj' }");
        const KX::utf8string setting(code);
        // The lambda holds its own copy of the setting because it is called after this function
        // has returned.
        KX::SetLanguageSettingSource([setting] { return setting; });
    }
    void Load(const std::string& table) {
        // LoadTasks receives the name of a global, so the table has to be stored under that name
        // first.
        world.Run("cine = " + table);
        loader = new CinematicManager();
        loader->LoadTasks(KX::utf8string("cine"));
    }
    KX::SmartPtr<CinematicManager> loader;
};

TEST_F(CinematicTaskList, ReadsEachTasksKeysAndQueuesEveryCreateDescription) {
    Load(R"({ skipButton = { class = 'CinematicObject' }, animTask = {
        { id = 'a', type = 'Create', duration = 1500.9, waitToFinish = true, nextTask = 'b', canSkip = true,
          object = { name = 'one' } },
        { id = 'b', type = 'moveScene', duration = -1 },
        { id = 'a', object = { name = 'two' } },
        { id = 'c', type = 'stopSound' },
    } })");
    const auto& tasks = loader->GetTasks();
    // Tasks keep their written order and a repeated id does not replace the earlier task, so both
    // "a" entries are present.
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0]->GetId(), "a");
    EXPECT_EQ(tasks[0]->GetCommand(), 0);
    // The fraction is cut off, not rounded: 1500.9 becomes 1500.
    EXPECT_EQ(tasks[0]->GetDuration(), 1500);
    EXPECT_EQ(tasks[0]->GetNextTask(), "b");
    EXPECT_TRUE(tasks[0]->CanSkip());
    EXPECT_EQ(tasks[1]->GetCommand(), 7);
    EXPECT_EQ(tasks[1]->GetDuration(), CinematicTask::kEndless);
    EXPECT_FALSE(tasks[1]->CanSkip());
    EXPECT_EQ(tasks[3]->GetCommand(), 11);
    // Two of the four tasks are creates: "Create" with a capital matches no command and falls to
    // 0, and the third task has no type at all. Their object tables are queued in task order.
    ASSERT_EQ(loader->GetCreateDescriptions().size(), 2u);
    EXPECT_EQ(loader->GetCreateDescriptions()[0].Get("name").ToString(), "one");
    EXPECT_EQ(loader->GetCreateDescriptions()[1].Get("name").ToString(), "two");
    EXPECT_TRUE(loader->GetSkipDescription().IsTable());
    EXPECT_EQ(tasks[2]->GetDescription().Get("object").Get("name").ToString(), "two");
}

TEST_F(CinematicTaskList, ANameWithoutATableGivesNoTasksAndLeavesNoGlobalBehind) {
    loader = new CinematicManager();
    loader->LoadTasks(KX::utf8string("no_such_cinematic"));
    EXPECT_TRUE(loader->GetTasks().empty());
    // Looking up a missing cinematic must not create a global of that name as a side effect.
    EXPECT_TRUE(world.Run("return no_such_cinematic == nil").ToBoolean());
    Load("{ animTask = {} }");
    EXPECT_TRUE(loader->GetTasks().empty());
}

TEST_F(CinematicTaskList, ALocalizedNameDropsItsSectionAndEndsInTheLanguageCode) {
    UseLanguage("de");
    EXPECT_EQ(CinematicManager::LocalizeName(KX::utf8string("sign:cine_ward")), "sign_de");
    EXPECT_EQ(CinematicManager::LocalizeName(KX::utf8string("sign")), "sign_de");
    UseLanguage("xx");
    EXPECT_EQ(CinematicManager::LocalizeName(KX::utf8string("sign:cine_ward")), "sign_en");
}

TEST_F(CinematicTaskList, LocalizingHandsTheFactoryACopyAndLeavesTheTableAsWritten) {
    UseLanguage("de");
    const KX::LuaVar written = world.Run(
        "return { class = 'CinematicObject', isLocalized = true, "
        "baseAnimation = 'sign:cine_ward' }");
    // The second play shows that the first changed nothing: had "sign_de" been written back into
    // the table, localizing it again would give "sign_de_de".
    for (int play = 0; play < 2; ++play) {
        const KX::LuaVar handed = CinematicManager::ForFactory(written);
        EXPECT_EQ(handed.Get("baseAnimation").ToString(), "sign_de") << "play " << play;
        EXPECT_EQ(written.Get("baseAnimation").ToString(), "sign:cine_ward") << "play " << play;
    }
    // Without isLocalized the name passes through whole, section included, even though a language
    // is set.
    const KX::LuaVar plain = world.Run("return { baseAnimation = 'sign:cine_ward' }");
    EXPECT_EQ(CinematicManager::ForFactory(plain).Get("baseAnimation").ToString(), "sign:cine_ward");
}

}  // namespace
