// The patients' content as the build made it: every picture a patient asks
// for by look, facing, pose and mood lies in the loose content folder with
// the frames the resource list gives it, and every mood setting a group
// reads is given (a missing one would read as 0).

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string file;
    int frames = 1;
};

class PatientContent : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("KX_BINARY_DIR");
        loose = fs::path(binary ? binary : ".") / "loose-content";
        ASSERT_TRUE(fs::is_directory(loose));
        for (const char* script : {"content/script/Resources.lua", "content/script/Customers.lua"})
            lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
        const KX::LuaVar list = Global("resourceList");
        ASSERT_TRUE(list.IsTable()) << lua.DebugText();
        for (int i = 1; i <= list.GetLength(); ++i) {
            const KX::LuaVar entry = list.Get(i);
            const KX::LuaVar frames = entry.Get("frames");
            images[entry.Get("id").ToString().Bytes()] = {entry.Get("file").ToString().Bytes(),
                                                          frames.IsNumber() ? int(frames.ToNumber()) : 1};
        }
    }

    KX::LuaVar Global(const char* name) { return lua.State()->GetGlobals().Get(name); }

    KX::Test::ScriptTestState lua;
    fs::path loose;
    std::map<std::string, Entry> images;  // id -> file and frames
};

TEST_F(PatientContent, EveryPoseOfBothKindsHasItsFramesAndEveryMoodItsFace) {
    struct Kind {
        const char* name;
        int width, height;
    };
    const std::map<std::string, int> poses = {{"idle", 2}, {"walk", 4}, {"sit", 1}, {"eat", 2}};
    for (const Kind kind : {Kind{"adult", 48, 112}, Kind{"child", 36, 84}})
        for (const char* facing : {"down", "up", "right"}) {
            const std::string look = std::string("patient_") + kind.name + "_" + facing;
            // Standing without an animation shows the idle picture.
            ASSERT_EQ(images.count(look), 1u) << look;
            EXPECT_EQ(images[look].file, images[look + "_idle"].file) << look;
            for (const auto& [pose, frames] : poses) {
                const std::string id = look + "_" + pose;
                ASSERT_EQ(images.count(id), 1u) << id;
                EXPECT_EQ(images[id].frames, frames) << id;
                KX::Test::RgbPicture picture;
                ASSERT_TRUE(picture.Read(loose / images[id].file)) << id;
                EXPECT_EQ(picture.width, kind.width * frames) << id;
                EXPECT_EQ(picture.height, kind.height) << id;
                // The mood layer of moodAppearances, and the mood poses a
                // patient plays by its mood word ("idle_dead", "sit_happy").
                for (const char* word : {"angry", "annoyed", "happy", "ecstatic"})
                    EXPECT_EQ(images.count(id + "_" + word), 1u) << id << " " << word;
                if (pose == "walk") continue;
                for (const char* suffix : {"_dead", "_sick", "_happy"})
                    EXPECT_EQ(images.count(id + suffix), 1u) << id << suffix;
            }
            // Seen from the front the faces differ; from behind they are one.
            const bool sameFace = images[look + "_idle_angry"].file == images[look + "_idle_happy"].file;
            EXPECT_EQ(sameFace, std::string(facing) == "up") << look;
        }
}

TEST_F(PatientContent, EveryMoodSettingAGroupReadsIsGiven) {
    for (const char* name : {"MoodStartDecreaseAnimRelative", "MoodStartShakeTimeMS", "MoodHeartsAppearLapse",
                             "MoodFillDuration", "HeartsEatingHideDelay", "HeartBreakDelayTime"}) {
        const KX::LuaVar value = Global(name);
        ASSERT_TRUE(value.IsNumber()) << name;
        EXPECT_GT(value.ToNumber(), 0.0) << name;
    }
    const KX::LuaVar heart = Global("HeartAnimationParameters");
    ASSERT_TRUE(heart.IsTable());
    for (const char* key :
         {"shakeRotation", "durationOfOneShake", "jumpDuration", "shakeDuration", "initialScale", "finalScale",
          "xShake", "changeShakeState", "xJump", "yJumpTop", "yJumpBottom", "bubbleYDisplacement"})
        EXPECT_TRUE(heart.Get(key).IsNumber()) << key;
    EXPECT_TRUE(heart.Get("loseHeartSound").IsString());

    // One face for each mood from 0 to 8, each a word with pictures or "normal".
    const KX::LuaVar faces = Global("moodAppearances");
    ASSERT_TRUE(faces.IsTable());
    EXPECT_EQ(faces.GetLength(), 9);
    for (int i = 1; i <= 9; ++i) {
        const std::string word = faces.Get(i).ToString().Bytes();
        EXPECT_TRUE(word == "normal" || images.count("patient_adult_down_" + word)) << i << " " << word;
    }
    // Both kinds look like themselves.
    const KX::LuaVar types = Global("characterTypes");
    for (const char* kind : {"adult", "child"})
        EXPECT_EQ(types.Get(kind).Get("baseAnimation").ToString().Bytes(), std::string("patient_") + kind) << kind;
}

}  // namespace
