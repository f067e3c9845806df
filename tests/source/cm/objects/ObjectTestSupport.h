#pragma once
// What the object tests share: a started game with a current level (a grid
// of 10 × 8 cells of 10 units when asked for), objects made from Lua
// descriptions in the game layer (each also the Lua global of its name), and
// a recorder of the sounds the game asks for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"

namespace CmTest {

// Records every sound name asked for while it lives; nothing plays. Each
// sound is missing, or with `existing` there without anything to play. The
// other sound services (the sound manager among them) stay as they were.
class SoundRecorder {
public:
    explicit SoundRecorder(bool existing = false) : m_Saved(KX::GetSoundServices()) {
        KX::SoundServices services = m_Saved;
        services.getSound = [this, existing](KX::Application*, const KX::utf8string& name) {
            asked.push_back(name.c_str());
            return existing ? std::make_shared<KX::Sound>(nullptr, 1.0f, 0.0f, 1.0f) : std::shared_ptr<KX::Sound>();
        };
        KX::SetSoundServices(services);
    }
    ~SoundRecorder() { KX::SetSoundServices(m_Saved); }

    std::vector<std::string> asked;

private:
    KX::SoundServices m_Saved;
};

// The game's headless start with a sound manager, so samples are asked for.
inline const std::string kScriptWithSound = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

// ... and with a particle manager, so that effect libraries load.
inline const std::string kScriptWithEffects = kScriptWithSound + "{ name = 'ParticleManager' },\n";

// The demo's effects as the game's library "effects:particles"; the world's
// start script must name a particle manager (kScriptWithEffects).
inline bool LoadDemoEffects(LevelTest::LevelWorld& world) {
    const char* source = std::getenv("KX_SOURCE_DIR");
    world.Content().Write("effects/particles.pyro", GameTest::ReadWholeFile(std::string(source ? source : ".") +
                                                                            "/content/effects/particles.pyro"));
    world.Content().Write("script/DemoEffects.lua", R"(resourceList = {
        { class = "Pyro", id = "effects", file = "effects/particles.pyro", sections = "particles" },
    })");
    KX::ResourceManager* resources = world.App().GetResourceManager().get();
    if (!resources) return false;
    resources->AddResourceListFile("script/DemoEffects.lua");
    resources->LoadResourceLists();
    return resources->GetParticleLibrary("effects:particles") != nullptr;
}

class ObjectFixture : public ::testing::Test {
protected:
    explicit ObjectFixture(const char* levelClass = "Level", const std::string& commandScript = kScriptWithSound)
        : world(commandScript.c_str()) {
        world.Run(std::string("root:addChild({ class = '") + levelClass + "' })");
        Adopt(GetCurrentLevel());
    }

    // Makes the level (current since its construction) the one the test
    // builds in, with its layers.
    void Adopt(Level* current) {
        if (current->GetParent() == nullptr) world.Root()->AddChild(current);
        level = current;
        if (level->GetLayerCount() == 0) {
            level->CreateLayers(Level::kLayerCount);
            level->SetGameLayer(level->GetLayer(0));
            level->SetGroundLayer(level->GetLayer(1));
        }
        world.State()->GetGlobals()["level"] = level->GetTable();
    }

    bool UseDemoEffects() { return LoadDemoEffects(world); }

    Grid* MakeGrid() {
        return level
            ->CreateGrid(world.Run("return { class = 'Grid', gridWidth = 10, gridHeight = 8, "
                                   "cellWidth = 10, cellHeight = 10 }"))
            .Get();
    }
    int Blocks(int x, int y) { return level->GetGrid()->GetNode(x, y)->GetBlockLockCount(); }

    // An object made from the description (Lua table text) in the game layer.
    Object* Add(const std::string& description) {
        KX::GameNode* node = level->GetGameLayer()->AddChildFromDescription(world.Run("return " + description));
        Object* object = dynamic_cast<Object*>(node);
        if (object && !object->GetName().IsEmpty()) world.State()->GetGlobals()[object->GetName()] = object->GetTable();
        return object;
    }

    LevelTest::LevelWorld world;
    Level* level = nullptr;
};

}  // namespace CmTest
