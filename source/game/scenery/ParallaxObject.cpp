#include "source/game/scenery/ParallaxObject.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/app/MazApp.h"
#include "source/game/scenery/ParallaxLayer.h"

namespace {

// Whole milliseconds toward zero, held within the int range.
int WholeMilliseconds(double ms) {
    if (!(ms == ms)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (ms <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(ms);
}

}  // namespace

ParallaxObject::ParallaxObject() { BindLuaClass("ParallaxObject"); }

ParallaxObject::~ParallaxObject() = default;

void ParallaxObject::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    const KX::LuaVar file = description.Get("settingsFile");
    LoadSettings(file.IsString() ? file.ToString() : KX::utf8string());
}

void ParallaxObject::LoadSettings(const KX::utf8string& name) {
    KX::Application* app = GetApp();
    if (!app || !app->GetLuaState()) return;
    if (name.IsEmpty()) {
        KX_LOG_WARNING("Parallax object '%s' names no settings file", GetName().c_str());
        return;
    }
    // The archive layer would read such a name only up to its NUL, which
    // makes it another file's name.
    if (name.Bytes().find('\0') != std::string::npos) {
        KX_LOG_WARNING("Parallax object '%s': a settings file name with a NUL is refused", GetName().c_str());
        return;
    }
    // Run through the application's state, which reads only the mounted
    // content; the archive layer refuses names that reach outside it.
    const KX::utf8string path = KX::utf8string(kSettingsFolder) + name;
    m_Settings = app->GetLuaState()->DoFile(path, -1.0f);
    if (!m_Settings.ToBoolean()) {
        KX_LOG_WARNING("Parallax object '%s': settings '%s' are missing or failed", GetName().c_str(), path.c_str());
        return;
    }

    // Collected first: making a layer runs scripts, which must not disturb the walk.
    KX::KXVector<KX::LuaVar> descriptions;
    const KX::LuaVar layers = m_Settings.Get("layers");
    if (layers.IsTable()) {
        for (KX::LuaTableIterator it(layers), end; it != end; it.Next()) descriptions.PushBack(it.Value());
    }
    KX::ObjectFactory* factory = app->GetObjectFactory().get();
    for (const KX::LuaVar& description : descriptions) {
        if (!factory) break;
        KX::SmartPtr<ParallaxLayer> layer =
            KX::SmartPtrCast<ParallaxLayer>(factory->CreateObjectFromDescription(description));
        if (!layer) continue;
        m_Layers.PushBack(layer);
        AddChild(layer.Get());
    }

    SetClipRect(KX::Rectf(GetX(), GetY(), static_cast<float>(m_Settings.Get("width").ToNumber()),
                          static_cast<float>(m_Settings.Get("height").ToNumber())));

    const KX::LuaVar init = m_Settings.Get("init");
    if (init.ToBoolean()) init.Call(GetLuaTable());

    const KX::LuaVar start = m_Settings.Get("start");
    if (start.IsNumber()) {
        const int steps = WholeMilliseconds(start.ToNumber()) / kStartStepMs;
        for (int step = 0; step < steps; ++step) Tick(kStartStepMs);
    }
}

void ParallaxObject::Tick(int elapsedMs) {
    // A trigger may remove the object or its layers while they move.
    KX::SmartPtr<ParallaxObject> self(this);
    Object::Tick(elapsedMs);
    const KX::KXVector<KX::SmartPtr<ParallaxLayer>> layers = m_Layers;
    for (const KX::SmartPtr<ParallaxLayer>& layer : layers) {
        if (!layer->Scroll(elapsedMs, m_Speed)) continue;
        const KX::LuaVar layerTable = layer->GetTable();
        const KX::LuaVar trigger = layerTable.Get("trigger");
        if (trigger.IsCallable()) trigger.Call(GetLuaTable(), layerTable);
    }
}

ParallaxLayer* ParallaxObject::GetLayer(int index) const {
    return index >= 0 && index < m_Layers.Count() ? m_Layers[index].Get() : nullptr;
}

// ---------------------------------------------------------------------------
// Lua

void ParallaxObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using P = ParallaxObject;
    KX::LuaClassBinder<ParallaxObject> bind(state, KX::DefineLuaClass<Object>(state, "ParallaxObject", "Object"));
    bind.Member("speed", &P::m_Speed).Method("getLayer", [](P* p, double index) -> KX::LuaObject* {
        // Truncated toward zero; anything outside the list (NaN included) finds nothing.
        if (!(index > -1.0 && index < static_cast<double>(p->GetLayerCount()))) return nullptr;
        return p->GetLayer(static_cast<int>(index));
    });
}
