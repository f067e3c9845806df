/*
 * Lays a dark backdrop and two large buttons over the scene and turns the player's click into one
 * of two animations. Setup builds the children, and each button's handler leads through OnChoice1
 * or OnChoice2 to Choose, which accepts a single choice, starts the fade-out and asks the level's
 * task system for the animation. The caption ids must be set before Setup, which reads them once,
 * while the animation names are read at the click. A running shift ends the chooser from Tick,
 * with no fade and no animation.
 */
#include "source/game/metagame/OptionChooseDialog.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/graphics/Color.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kButtonImage = "button:ui";
constexpr const char* kLabelFont = "main_font:fonts@100";
constexpr int kCentre = KX::AnchorPoint::Center;
// The button picture's rounded ends, kept at their size however large the
// button is drawn.
constexpr float kButtonBorder = 52.0f;

// Gives (0, 0) when there is no application or window, so the layout collapses to zero size
// instead of reading through null.
KX::Pointf ChooserWindow() {
    KX::Application* application = KX::Application::GetMain();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    return window ? KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight()) : KX::Pointf(0.0f, 0.0f);
}

// Looks the id up in the data manager's texts; without one the caption stays empty.
KX::utf8string OptionText(const KX::utf8string& id) {
    KX::Application* application = KX::Application::GetMain();
    KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
    return data ? data->GetText(id) : KX::utf8string();
}

}  // namespace

OptionChooseDialog::OptionChooseDialog() { BindLuaClass("OptionChooseDialog"); }

OptionChooseDialog::~OptionChooseDialog() = default;

void OptionChooseDialog::Setup(const KX::LuaVar& description) {
    SpriteExt::Setup(description);
    SetAnchorKind(kCentre);
    const KX::Pointf window = ChooserWindow();

    // The chooser hangs in the scene: its backdrop starts at the window's
    // corner wherever the scene stands.
    KX::Pointf scene(0.0f, 0.0f);
    // The scene's offset is cancelled out: a scene at x = -100 puts the backdrop at x = 100.
    if (KX::Scene* active = KX::Application::GetMainActiveScene()) scene = active->GetLocation();
    KX::SmartPtr<KX::Sprite> backdrop(new KX::Sprite(-scene.x, -scene.y));
    backdrop->SetSize(window.x, window.y);
    backdrop->SetDrawKind(KX::eDrawColor);
    backdrop->SetColor(KX::Color::Black);
    backdrop->SetAlpha(kBackdropAlpha);
    AddChild(backdrop.Get());

    m_Buttons[0] = AddOption(1, window.x * 0.25f, firstOptionText, &OptionChooseDialog::OnChoice1);
    m_Buttons[1] = AddOption(2, window.x * 0.25f * 3.0f, secondOptionText, &OptionChooseDialog::OnChoice2);
}

KX::SmartPtr<KX::Button> OptionChooseDialog::AddOption(int value, float x, const KX::utf8string& textId,
                                                       void (OptionChooseDialog::*handler)()) {
    const KX::Pointf window = ChooserWindow();
    KX::SmartPtr<KX::Button> button(new KX::Button(0.0f, 0.0f, KX::GetImageResource(KX::utf8string(kButtonImage))));
    // No listener is given, only the option's value; the click is answered by the function bound
    // below.
    button->SetClickListener(nullptr, value);
    button->SetAnchorKind(kCentre);
    button->SetBorders(kButtonBorder, kButtonBorder, kButtonBorder, kButtonBorder);
    // The size is the chooser's, not the picture's: a new frame under the
    // pointer keeps it.
    button->SetAutoSize(false);
    // In a window 1600 wide each button is 600 wide. Centred at 400 and 1200 they span 100 to 700
    // and 900 to 1500, leaving a gap of 200 between them.
    button->SetSize(window.x * 0.125f * 3.0f, window.y / 5.0f * 3.0f);
    button->SetLocation(x, window.y * 0.5f);
    // The chooser holds its buttons, so a strong pointer in the handler would form a cycle and
    // keep both alive. Locking it for the call keeps the chooser alive until the handler returns.
    const KX::WeakPtr<OptionChooseDialog> self(this);
    button->GetClickHandler().BindFunction([self, handler]() {
        if (KX::SmartPtr<OptionChooseDialog> chooser = self.Lock()) (chooser.Get()->*handler)();
    });
    AddChild(button.Get());

    KX::SmartPtr<KX::Label> label(new KX::Label());
    label->SetFontByName(KX::utf8string(kLabelFont));
    label->SetLocation(0.0f, 0.0f);
    label->SetAnchorKind(kCentre);
    label->SetText(OptionText(textId));
    label->SetLayerColor(KX::Color::White, 0);
    label->SetLayerColor(KX::Color::Black, 1);
    button->AddChild(label.Get());
    return button;
}

// Null for an index other than 0 or 1, and for both until Setup has made the buttons.
KX::Button* OptionChooseDialog::GetButton(int index) const {
    return index == 0 || index == 1 ? m_Buttons[index].Get() : nullptr;
}

void OptionChooseDialog::Tick(int) {
    // Only a shift controller's level has a shift; without one the chooser
    // waits for its click.
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    if (level && level->IsShiftRunning()) SetObsolete(true);
}

void OptionChooseDialog::Dismiss(bool animated) {
    std::shared_ptr<KX::ModifierGroup> group =
        animated ? KX::AnimTree::AddGroupToActiveScene(KX::utf8string()) : nullptr;
    if (!group) {
        // Not animated, or nothing would run the fade: gone at once.
        SetObsolete(true);
        return;
    }
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kFadeMs, false, KX::Easing());
    fade->SetClient(this);
    // The two modifiers run in sequence: the node becomes obsolete only after its alpha has
    // reached 0, otherwise the fade would never be seen.
    group->AtEnd(fade)->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(this)));
}

void OptionChooseDialog::OnChoice1() { Choose(firstAnimation); }

void OptionChooseDialog::OnChoice2() { Choose(secondAnimation); }

void OptionChooseDialog::Choose(const KX::utf8string& animation) {
    // The buttons are still there during the fade, so a second click on either one would start
    // another animation.
    if (m_Chosen) return;
    m_Chosen = true;
    // Dismiss can make the chooser obsolete at once, yet its name and `animation`, a reference to
    // one of its own members, are read afterwards.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Dismissal comes before the task system is looked up, so the chooser closes even when the
    // animation cannot be started.
    Dismiss(true);
    // The current level's own task system, shift controller or not.
    TaskSystem* tasks = GetLevelTaskSystem();
    if (!tasks) {
        KX_LOG_ERROR("The option chooser %s has no level task system to start the animation \"%s\"", GetName().c_str(),
                     animation.c_str());
        return;
    }
    tasks->CreateAnimation(animation, KX::LuaVar(), KX::LuaVar());
}

void OptionChooseDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<OptionChooseDialog> binder(
        state, KX::DefineLuaClass<SpriteExt>(state, "OptionChooseDialog", "SpriteExt"));
    // Scripts must use these exact spellings. The first two hold text ids for the captions, not
    // pictures.
    binder.Member("photo_choise_1", &OptionChooseDialog::firstOptionText)
        .Member("photo_choise_2", &OptionChooseDialog::secondOptionText)
        .Member("anim_name_1", &OptionChooseDialog::firstAnimation)
        .Member("anim_name_2", &OptionChooseDialog::secondAnimation);
}
