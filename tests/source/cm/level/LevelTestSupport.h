#pragma once
// What the level tests share: the game started headless (with its profile
// "Velmira", its object factory and every wired class), a root node that
// holds what a test adds, and level building by script.

#include <memory>
#include <string>

#include "engine/framework/GameNode.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/app/MazApp.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace LevelTest {

class LevelWorld {
public:
    explicit LevelWorld(const char* commandScript = GameTest::kHeadlessScript) {
        m_Content.WriteScript(commandScript);
        m_App = std::make_unique<MazApp>(KX::utf8string("script/Application.lua"));
        SetApp(m_App.get());
        m_Started = m_App->Init();
        m_Root = new KX::GameNode(KX::utf8string("root"));
        State()->GetGlobals()["root"] = m_Root->GetTable();
    }
    ~LevelWorld() {
        m_Root = nullptr;
        m_App.reset();
        SetApp(nullptr);
    }

    bool Started() const { return m_Started; }
    MazApp& App() { return *m_App; }
    KX::LuaState* State() { return m_App->GetLuaState().get(); }
    KX::GameNode* Root() { return m_Root.Get(); }
    const GameTest::GameContentFolder& Content() const { return m_Content; }
    KX::LuaVar Run(const std::string& code) { return State()->DoString(KX::utf8string(code)); }
    void Tick(int ms) { KX::TaskTickUpdate::TickTree(m_Root.Get(), ms); }

    // A plain scene named "probe" made active and shown, so that level
    // animations run on its tree; null when it does not come up.
    KX::Scene* ShowProbeScene() {
        KX::SceneManager* scenes = m_App->GetSceneManager().get();
        if (!scenes) return nullptr;
        Run("scenes = scenes or {} scenes.probe = { class = 'Scene' }");
        scenes->GotoScene("probe", 0, 0);
        for (int frame = 0; frame < 5 && !scenes->GetActiveScene(); ++frame) scenes->Update(16);
        return scenes->GetActiveScene().Get();
    }

    // A level made by the factory under the root, with its twelve layers in
    // their fields as the level controller sets them.
    Level* MakeLevel() {
        Run("root:addChild({ class = 'Level' })");
        Level* level = GetCurrentLevel();
        if (!level) return nullptr;
        level->CreateLayers(Level::kLayerCount);
        level->SetGameLayer(level->GetLayer(0));
        level->SetGroundLayer(level->GetLayer(1));
        level->SetSystemLayer(level->GetLayer(4));
        level->SetTopLayer(level->GetLayer(8));
        return level;
    }

private:
    GameTest::GameContentFolder m_Content;
    std::unique_ptr<MazApp> m_App;
    bool m_Started = false;
    KX::SmartPtr<KX::GameNode> m_Root;
};

}  // namespace LevelTest
