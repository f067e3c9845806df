#pragma once
// ParallaxObject: a level object that shows a background of horizontally
// scrolling layers, each moving at the object's speed times its own
// multiplier. The level description names a settings script under
// "script/parallax/" that lists the layers (each made by the object factory),
// the visible width and height, an optional "init" hook and a pre-roll
// ("start", in milliseconds). Whenever a layer wraps, the layer's script
// function "trigger" is called with the object's and the layer's tables.

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/Object.h"

class ParallaxLayer;

class ParallaxObject : public Object {
public:
    static constexpr const char* kSettingsFolder = "script/parallax/";
    // The pre-roll of "start" runs in ticks of this length.
    static constexpr int kStartStepMs = 100;

    ParallaxObject();
    ~ParallaxObject() override;

    // The object's setup, then the settings named by "settingsFile".
    void Setup(const KX::LuaVar& description) override;
    // Runs the settings script and builds the layers, the clip rectangle,
    // the "init" call and the pre-roll from its result. A missing, refused
    // or failing script leaves the object without layers.
    void LoadSettings(const KX::utf8string& name);
    void Tick(int elapsedMs) override;

    // Null outside 0..count-1.
    ParallaxLayer* GetLayer(int index) const;
    int GetLayerCount() const { return m_Layers.Count(); }
    float GetSpeed() const { return m_Speed; }
    const KX::LuaVar& GetSettings() const { return m_Settings; }

    class ParallaxObjectFactory;
    // "ParallaxObject" with base "Object", then speed and getLayer.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Units per second.
    float m_Speed = 100.0f;
    KX::LuaVar m_Settings;
    KX::KXVector<KX::SmartPtr<ParallaxLayer>> m_Layers;
};

// Registered under "ParallaxObject": an object set up from the description, then laid out.
class ParallaxObject::ParallaxObjectFactory : public KX::FactoryFor<ParallaxObject> {};
