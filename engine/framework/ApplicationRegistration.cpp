// The engine's classes that scripts, resource lists and layouts create by
// name. Rows 1 to 24 are registered when the object factory is made; the
// rest by the commands that make the object their factory needs.

#include "engine/framework/Application.h"

#include <type_traits>
#include <utility>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/Scene.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TheoraVideo.h"
#include "engine/io/ResourceFont.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceMask.h"
#include "engine/io/ResourceParticle.h"
#include "engine/io/ResourcePixelShader.h"
#include "engine/io/ResourceSound.h"
#include "engine/io/ResourceStream.h"
#include "engine/io/ResourceVertexShader.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundNode.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ButtonURL.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/InputLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Switch.h"
#include "engine/widgets/ToolTipLabel.h"
#include "engine/widgets/Tooltip.h"

namespace KX {

namespace {

// Holds a factory made with the arguments in a shared pointer and registers
// it under the name by its kind: shared factories for classes owned by
// shared pointers, node factories for the tree's reference-counted nodes.
template <class F, class... A>
void RegisterFactoryOf(ObjectFactory& objects, const char* name, A&&... arguments) {
    auto factory = std::make_shared<F>(std::forward<A>(arguments)...);
    if constexpr (std::is_base_of_v<SharedFactory, F>)
        objects.RegisterSharedFactory(name, std::move(factory));
    else
        objects.RegisterFactory(name, std::move(factory));
}

using RowFunction = void (*)(ObjectFactory& objects, LuaState* state, const char* name);

template <class F>
void Plain(ObjectFactory& objects, LuaState*, const char* name) {
    RegisterFactoryOf<F>(objects, name);
}

template <class F>
void WithState(ObjectFactory& objects, LuaState* state, const char* name) {
    RegisterFactoryOf<F>(objects, name, state);
}

struct RegistrationRow {
    const char* name;
    RowFunction registerRow;  // null while the class is not built
};

// Rows 1 to 24, in their order. "ModifierNumberSpinner" makes a plain
// fraction modifier, which is what content made with that name expects.
const RegistrationRow kEngineClasses[] = {
    {"AnimTree", &WithState<AnimTree::AnimTreeFactory>},
    {"Mask", &Plain<ResourceMask::ResourceMaskFactory>},
    {"Pyro", &Plain<ResourceParticle::ResourceParticleFactory>},
    {"Modifier", &Plain<Modifier::ModifierFactory>},
    {"ModifierGroup", &Plain<ModifierGroup::ModifierGroupFactory>},
    {"ModifierAlpha", &Plain<ModifierAlpha::ModifierAlphaFactory>},
    {"ModifierFraction", &Plain<ModifierFraction::ModifierFractionFactory>},
    {"ModifierFrame", &Plain<ModifierFrame::ModifierFrameFactory>},
    {"ModifierDelay", &Plain<ModifierDelay::ModifierDelayFactory>},
    {"ModifierNumberSpinner", &Plain<ModifierFraction::ModifierFractionFactory>},
    {"Layer", &Plain<Layer::LayerFactory>},
    {"GameNode", &Plain<GameNode::GameNodeFactory>},
    {"SoundNode", &Plain<SoundNode::SoundNodeFactory>},
    {"Sprite", &Plain<Sprite::SpriteFactory>},
    {"Button", &Plain<Button::ButtonFactory>},
    {"ButtonURL", &Plain<ButtonURL::ButtonURLFactory>},
    {"Label", &Plain<Label::LabelFactory>},
    {"InputLabel", &Plain<InputLabel::InputLabelFactory>},
    {"ParticleEffect", &Plain<ParticleEffect::ParticleEffectFactory>},
    {"ScrollPanel", &Plain<ScrollPanel::ScrollPanelFactory>},
    {"Slider", &Plain<Slider::SliderFactory>},
    {"Switch", &Plain<Switch::SwitchFactory>},
    {"ToolTipLabel", &Plain<ToolTipLabel::ToolTipLabelFactory>},
    {"TheoraVideo", &Plain<TheoraVideo::TheoraVideoFactory>},
};

}  // namespace

void Application::RegisterFactories() {
    if (!m_ObjectFactory) return;
    for (const RegistrationRow& row : kEngineClasses) {
        if (row.registerRow) row.registerRow(*m_ObjectFactory, m_LuaState.get(), row.name);
    }
}

void Application::RegisterTreeFactories() {
    if (!m_ObjectFactory) return;
    // New tooltips are attached to the tree root, held weakly.
    RegisterFactoryOf<Tooltip::TooltipFactory>(*m_ObjectFactory, "Tooltip", WeakPtr<GameNode>(m_TreeRoot.Get()));
}

void Application::RegisterSceneFactories() {
    if (!m_ObjectFactory) return;
    RegisterFactoryOf<Dialog::DialogFactory>(*m_ObjectFactory, "Dialog");
    RegisterFactoryOf<Scene::SceneFactory>(*m_ObjectFactory, "Scene", m_SceneManager.get());
    RegisterFactoryOf<Layer::LayerFactory>(*m_ObjectFactory, "Layer");
}

void Application::RegisterRendererFactories() {
    if (!m_ObjectFactory) return;
    Renderer* renderer = m_Renderer.get();
    RegisterFactoryOf<ResourceImage::ResourceImageFactory>(*m_ObjectFactory, "Image", renderer);
    RegisterFactoryOf<ResourceFont::ResourceFontFactory>(*m_ObjectFactory, "Font", renderer);
    RegisterFactoryOf<ResourcePixelShader::ResourcePixelShaderFactory>(*m_ObjectFactory, "PixelShader", renderer);
    RegisterFactoryOf<ResourceVertexShader::ResourceVertexShaderFactory>(*m_ObjectFactory, "VertexShader", renderer);
}

void Application::RegisterSoundFactories() {
    if (!m_ObjectFactory) return;
    SoundManager* sound = m_SoundManager.get();
    RegisterFactoryOf<ResourceStream::ResourceStreamFactory>(*m_ObjectFactory, "Stream", sound);
    RegisterFactoryOf<ResourceSound::ResourceSoundFactory>(*m_ObjectFactory, "Sound", sound);
}

}  // namespace KX
