#pragma once
// VTMetagameScene: the story room as the decoration book's scene. It shows
// the story room's level, as the decoratable room does, but none of that
// room's menu, HUD, hints or camera: on every show it builds the level anew,
// dresses the room's items as the player has them and opens the book the
// level itself carries, its object "MetagameMenu".
// The scene's description holds what the book needs of a scene (its page
// buttons, "back" and the token counter). Created as the class
// "VTMetagameScene" (base "MazScene").
//
// It is no MetagameScene: a photo taken in it is a plain one, without the
// room's watermark or a bought item's name.

#include "engine/core/Factory.h"
#include "source/scenes/MazScene.h"

class VTMetagameScene : public MazScene {
public:
    static constexpr const char* kRoomLevelFile = "script/levels/story_metagameroom_1.lua";
    static constexpr const char* kRoomAnimationsFile = "script/animations/story_metagameroom_1_animations.lua";
    static constexpr const char* kBookName = "MetagameMenu";

    VTMetagameScene();

    // Builds the level anew and opens its book, then the scene's own show.
    void OnShow() override;
    // The story room's level when the player has a level to play (else
    // whatever `levelDesc` holds), then its book opened; a level without a
    // book is reported once and shown without one.
    void LoadLevel() override;

    class VTMetagameSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_ReportedNoBook = false;
};

// Registered under "VTMetagameScene".
class VTMetagameScene::VTMetagameSceneFactory : public KX::FactoryFor<VTMetagameScene> {};
