#pragma once
// A challenge bar built the way the level's GUI builds it: the six named
// children, then the bar's own setup and layout, with the slide and ring
// fields of a small HUD.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/io/ResourceManager.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ImageFixtures.h"

#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/challenges/ChallengeBar.h"

namespace ChallengeBarTest {

constexpr float kOpenX = -300.0f;
constexpr float kClosedX = -40.0f;
constexpr float kRadius = 40.0f;
constexpr float kArc = 5.0f;

template <class T>
T* Named(KX::GameNode* parent, const char* name) {
    KX::SmartPtr<T> child(new T());
    child->SetName(KX::utf8string(name));
    parent->AddChild(child.Get());
    return child.Get();
}

inline KX::SmartPtr<ChallengeBar> MakeBar(KX::LuaState* state) {
    KX::SmartPtr<ChallengeBar> bar(new ChallengeBar());
    auto* slider = Named<KX::Button>(bar.Get(), "slider");
    Named<KX::Label>(slider, "text");
    Named<KX::Sprite>(slider, "icon");
    auto* circle = Named<KX::Button>(bar.Get(), "circle");
    circle->SetSize(100.0f, 100.0f);
    Named<KX::Sprite>(circle, "gutter");
    Named<ThresholdSprite>(circle, "bar");
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    description["openX"] = kOpenX;
    description["closedX"] = kClosedX;
    description["radius"] = kRadius;
    description["arc"] = kArc;
    bar->Setup(description);
    bar->Layout();
    return bar;
}

// The emitter names of the effects played on the circle, in order.
inline std::vector<KX::utf8string> PlayedEffects(const ChallengeBar& bar) {
    std::vector<KX::utf8string> names;
    if (!bar.GetCircle()) return names;
    for (KX::GameNode* child = bar.GetCircle()->GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* effect = dynamic_cast<KX::ParticleEffect*>(child)) names.push_back(effect->GetName());
    return names;
}

// How often the effect of that name was played on the circle.
inline int TimesPlayed(const ChallengeBar& bar, const char* effect) {
    int count = 0;
    for (const KX::utf8string& name : PlayedEffects(bar)) count += name == effect;
    return count;
}

inline bool IsOpen(const ChallengeBar& bar) { return bar.GetTable().Get("isOpen").ToBoolean(); }

// The level controller with a given challenge manager and bar.
class ChallengeLevel : public MazLevel {
public:
    void Give(const std::shared_ptr<ChallengeManager>& manager, ChallengeBar* bar) {
        m_ChallengeManager = manager;
        m_ChallengeBar = bar;
    }
};

// A started game with a shown scene, a current level controller, its bar
// shown and a manager; the rule is the test's.
class LevelFixture : public ::testing::Test {
protected:
    explicit LevelFixture(const char* commandScript = GameTest::kHeadlessScript) : world(commandScript) {}
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(world.ShowProbeScene());
        tree = KX::AnimTree::GetGlobal();
        level = new ChallengeLevel();
        bar = MakeBar(world.State());
        world.Root()->AddChild(bar.Get());
        bar->Show(false);
        level->Give(manager, bar.Get());
    }
    // Steps of stepMs for the animations and the bar's own tick.
    void Advance(int ms, int stepMs = 10) {
        for (int done = 0; done < ms; done += stepMs) {
            tree->Advance(stepMs);
            bar->Tick(stepMs);
        }
    }

    LevelTest::LevelWorld world;
    std::shared_ptr<KX::AnimTree> tree;
    KX::SmartPtr<ChallengeLevel> level;
    std::shared_ptr<ChallengeManager> manager = std::make_shared<ChallengeManager>();
    KX::SmartPtr<ChallengeBar> bar;
};

// A game that draws, so that its pictures load.
inline const std::string kDrawingGame = std::string(GameTest::kHeadlessScript) +
                                        "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, "
                                        "unitHeight = 768 },\n{ name = 'Renderer' },\n";

// Each a small picture of its own, filed in its section: the shifts'
// challenge icons in the rooms of the test episodes, a rule's own icon, a
// level sprite's picture and the ring's two bracket marks.
inline const char* const kBarPictures[][2] = {
    {"challenge-icon1", "lab"},         {"challenge-icon2", "ward"},
    {"challenge-icon4", "ward"},        {"challenge-icon2-red", "ward"},
    {"own_icon", "gamescene"},          {"badge", "gamescene"},
    {"challenge_bracket", "gamescene"}, {"challenge_bracket_full", "gamescene"},
};

struct DisplayFirst {
    KX::Test::DisplayTurn turn;
};

class DrawingFixture : private DisplayFirst, public LevelFixture {
protected:
    DrawingFixture() : LevelFixture(kDrawingGame.c_str()) {}
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_TRUE(world.App().GetRenderer()) << "no OpenGL window";
        std::filesystem::create_directories("art");
        std::string list = "resourceList = {\n";
        for (const auto& picture : kBarPictures) {
            const std::string file = std::string("art/") + picture[0] + ".png";
            const KX::TestSupport::PngLayout layout(4, 4, 2, 8, false, std::vector<uint8_t>(4 * 4 * 3, 90));
            ASSERT_TRUE(KX::TestSupport::WriteFile(file, KX::TestSupport::EncodePng(layout)));
            list += std::string("{ class = 'Image', id = '") + picture[0] + "', file = '" + file + "', sections = '" +
                    picture[1] + "' },\n";
        }
        GameTest::WriteWholeFile("script/Resources.lua", list + "}\n");
        world.App().GetResourceManager()->Reload();
    }
    std::shared_ptr<KX::Image> Picture(const char* name) {
        return world.App().GetResourceManager()->GetImage(KX::utf8string(name));
    }
};

}  // namespace ChallengeBarTest
