/*
 * Shows one clickable box and keeps its state in step with the current player's profile. Setup
 * takes the pictures, the dialog names and the episode and index that form the box's key; Refresh
 * then needs that key to load the stored state, after building the question mark and binding the
 * click. A new state passes through SetState, which writes the profile if needed and has
 * UpdateImage redraw the box. A click hands the box's Lua table to a dialog, and setting `state`
 * on that table leads back to SetState.
 */
#include "source/scenes/SurpriseBoxSprite.h"

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/WidgetServices.h"
#include "source/scenes/MazScene.h"

namespace {

// Indexed by the State enum, so the order must match it: kAvailable is 1 and reads "available".
// These texts are also what the profile stores.
const char* const kBoxStateNames[] = {"closed", "available", "spent"};

}  // namespace

SurpriseBoxSprite::SurpriseBoxSprite() : KX::Button(0.0f, 0.0f, nullptr) {
    BindLuaClass("SurpriseBoxSprite");
    SetImage(KX::GetImageResource(m_CloseImage));
}

SurpriseBoxSprite::~SurpriseBoxSprite() {
    m_QuestionMark = nullptr;
    m_Dialog = nullptr;
}

// Takes over the values but does not redraw; a new picture shows at the next UpdateImage. An id
// that is not a number keeps its former value, 1 at first.
void SurpriseBoxSprite::Setup(const KX::LuaVar& description) {
    KX::Button::Setup(description);
    if (!description.IsTable()) return;
    description.TryGetString(KX::utf8string("openImage"), m_OpenImage);
    description.TryGetString(KX::utf8string("closeImage"), m_CloseImage);
    description.TryGetString(KX::utf8string("dialogSpent"), m_DialogSpent);
    description.TryGetString(KX::utf8string("dialogAvailable"), m_DialogAvailable);
    description.TryGetString(KX::utf8string("dialogClosed"), m_DialogClosed);
    const KX::LuaVar episode = description.Get("episodeId");
    if (episode.IsNumber()) m_EpisodeId = static_cast<int>(episode.ToNumber());
    const KX::LuaVar index = description.Get("indexId");
    if (index.IsNumber()) m_IndexId = static_cast<int>(index.ToNumber());
}

// Null when there is no player manager or it holds no box state; callers then work with m_State
// alone.
KX::SurpriseBoxState* SurpriseBoxSprite::States() {
    KX::PlayerManager* players = KX::PlayerManager::GetMain();
    return players ? players->GetSurpriseBoxState().get() : nullptr;
}

// The empty text for a missing entry equals none of the state names, so the first SetState of a
// box writes its entry even when the state is "closed".
KX::utf8string SurpriseBoxSprite::StoredState(const KX::SurpriseBoxState& states) const {
    for (const KX::SurpriseBoxState::Entry& entry : states.GetEntries())
        if (entry.episode == m_EpisodeId && entry.index == m_IndexId) return entry.state;
    return KX::utf8string();
}

KX::utf8string SurpriseBoxSprite::GetState() const { return KX::utf8string(kBoxStateNames[m_State]); }

void SurpriseBoxSprite::SetState(const KX::utf8string& state) {
    // Text that matches no name leaves m_State as it was, and the steps below still run with the
    // old state.
    for (int i = kClosed; i <= kSpent; ++i)
        if (state == kBoxStateNames[i]) m_State = i;
    // A state the profile already holds costs no write of the profiles file:
    // every showing of the map sets each box's stored state again.
    KX::SurpriseBoxState* states = States();
    if (states && StoredState(*states) != GetState()) states->SetState(m_EpisodeId, m_IndexId, GetState());
    UpdateImage();
}

void SurpriseBoxSprite::UpdateImage() {
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(this);
    // The mark is hidden first and comes back just for an available box. It is null until the
    // first Refresh, hence the checks.
    if (m_QuestionMark) m_QuestionMark->SetVisible(false);
    SetImage(KX::GetImageResource(m_State == kSpent ? m_OpenImage : m_CloseImage));
    if (m_State == kAvailable && m_QuestionMark) m_QuestionMark->SetVisible(true);
}

void SurpriseBoxSprite::Refresh() {
    if (!m_QuestionMark) {
        m_QuestionMark = KX::SmartPtr<KX::Sprite>(new KX::Sprite(0.0f, 0.0f, nullptr));
        m_QuestionMark->SetImage(KX::GetImageResource(KX::utf8string("icon_questionmark:map_scene")));
        AddChild(m_QuestionMark.Get());
        m_QuestionMark->SetAnchorKind(KX::AnchorPoint::Center);
    }
    // The bob needs a running scene to drive it; without one the mark still appears, but stands
    // still.
    if (KX::Scene* scene = KX::Application::GetMainActiveScene(); scene && scene->GetAnimRoot()) {
        auto bob = std::make_shared<KX::ModifierLocationLine>(0.0f, kBobBottom, 0.0f, kBobTop, kBobMs,
                                                              KX::Easing(KX::EaseQuad, KX::EaseQuad));
        // Lets the modifier move the mark's height alone, from kBobBottom to kBobTop and back
        // without end.
        bob->setX = false;
        bob->SetAlternate(true);
        bob->SetRepeatCount(-1);
        bob->SetClient(m_QuestionMark.Get());
        scene->GetAnimRoot()->AddGroup(KX::utf8string())->Also(bob);
    }
    UpdateImage();
    // The box owns this handler, so a strong pointer in it would keep the box alive for good. Lock
    // also holds the box while OnClick runs.
    KX::WeakPtr<SurpriseBoxSprite> self(this);
    GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<SurpriseBoxSprite> box = self.Lock()) box->OnClick();
    });
    KX::SurpriseBoxState* states = States();
    // Comes last because UpdateImage, called from SetState, needs the question mark. With no
    // profile at hand the box sets its own state again.
    SetState(states ? states->GetState(m_EpisodeId, m_IndexId) : GetState());
}

void SurpriseBoxSprite::OnClick() {
    const KX::utf8string& name = m_State == kClosed      ? m_DialogClosed
                                 : m_State == kAvailable ? m_DialogAvailable
                                                         : m_DialogSpent;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // A state without a dialog name clears m_Dialog, and the click does nothing more. Past the
    // next check the scene is known to exist.
    m_Dialog = scene && !name.IsEmpty() ? scene->CreateDialog(name) : KX::SmartPtr<KX::Dialog>();
    if (!m_Dialog) return;
    // Set before the dialog is shown, so that its scripts find the box from the start.
    m_Dialog->GetTable()["fromSurpriseBox"] = GetTable();
    scene->ShowDialog(m_Dialog);
}

// The texts and ids write straight to their members, without redrawing or reloading the state;
// `state` goes through SetState and so also saves and redraws.
void SurpriseBoxSprite::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Button>(state, "SurpriseBoxSprite", "Button");
    KX::LuaClassBinder<SurpriseBoxSprite> bind(state, classTable);
    struct Text {
        const char* name;
        KX::utf8string SurpriseBoxSprite::*member;
    };
    static const Text kTexts[] = {
        {"openImage", &SurpriseBoxSprite::m_OpenImage},
        {"closeImage", &SurpriseBoxSprite::m_CloseImage},
        {"dialogSpent", &SurpriseBoxSprite::m_DialogSpent},
        {"dialogAvailable", &SurpriseBoxSprite::m_DialogAvailable},
        {"dialogClosed", &SurpriseBoxSprite::m_DialogClosed},
    };
    for (const Text& text : kTexts) {
        KX::utf8string SurpriseBoxSprite::*member = text.member;
        bind.Getter(text.name, [member](SurpriseBoxSprite* box) { return box->*member; });
        bind.Setter(text.name, [member](SurpriseBoxSprite* box, const KX::utf8string& value) { box->*member = value; });
    }
    bind.Getter("episodeId", [](SurpriseBoxSprite* box) { return box->m_EpisodeId; });
    bind.Setter("episodeId", [](SurpriseBoxSprite* box, int value) { box->m_EpisodeId = value; });
    bind.Getter("indexId", [](SurpriseBoxSprite* box) { return box->m_IndexId; });
    bind.Setter("indexId", [](SurpriseBoxSprite* box, int value) { box->m_IndexId = value; });
    bind.Getter("state", [](SurpriseBoxSprite* box) { return box->GetState(); });
    bind.Setter("state", [](SurpriseBoxSprite* box, const KX::utf8string& value) { box->SetState(value); });
}
