#pragma once
// A scene that writes down the commands it is sent, made by a factory of its
// own and shown by name, for tests of what a part of the game tells the
// active scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaState.h"

namespace KX::Test {

class CommandRecordingScene : public Scene {
public:
    using Scene::Scene;
    void HandleCommand(const utf8string& command, GameNode* sender) override {
        commands.push_back(command.Bytes());
        senders.push_back(sender);
    }
    std::vector<std::string> commands;
    std::vector<GameNode*> senders;
};

class CommandRecordingSceneFactory : public Factory {
public:
    explicit CommandRecordingSceneFactory(SceneManager* manager) : m_Manager(manager) {}
    void RegisterLuaClass(LuaState*) override {}
    SmartPtr<RefCount> Create(const LuaVar& description) override {
        SmartPtr<CommandRecordingScene> scene(new CommandRecordingScene(m_Manager));
        scene->Setup(LuaVar(description));
        scene->Layout();
        return scene;
    }

private:
    SceneManager* m_Manager;
};

// The recording scene made the active one (the scene "recorder"); null when
// it does not come up within a few frames.
inline CommandRecordingScene* ShowCommandRecordingScene(Application& app) {
    SceneManager* scenes = app.GetSceneManager().get();
    if (!scenes) return nullptr;
    app.GetObjectFactory()->RegisterFactory(utf8string("CommandRecordingScene"),
                                            std::make_shared<CommandRecordingSceneFactory>(scenes));
    app.GetLuaState()->DoString(utf8string(
        "scenes = scenes or {} scenes.recorder = { class = 'CommandRecordingScene' } gotoScene('recorder')"));
    for (int frame = 0; frame < 5 && !dynamic_cast<CommandRecordingScene*>(scenes->GetActiveScene().Get()); ++frame)
        scenes->Update(16);
    return dynamic_cast<CommandRecordingScene*>(scenes->GetActiveScene().Get());
}

}  // namespace KX::Test
