/*
 * Runs the title screen from its entrance to its exit. OnShow finds the buttons, arranges them and
 * creates the gradient, so the methods that animate those members rely on it having run. Commands
 * arrive as strings in HandleCommand, while the language button has its own bound handler. "play"
 * goes through the base's Close, which calls HideAnimated here when the overlay is shown and its
 * hide animation is on. HideAnimated starts the fades, switches input off, closes the side menu
 * and sends the scene "close_overlay". Nodes are looked up by name, and a missing one is skipped.
 */
#include "source/dialogs/MapOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppSwitches.h"
#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/Quad.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/platform/Internet.h"
#include "engine/platform/Shell.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/BrowserNotice.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/profile/MazPlayer.h"

namespace {

constexpr int kOverlayFadeMs = 300;
constexpr int kGradientInMs = 300;
constexpr int kGradientOutMs = 1000;
// The gradient's warm colour, clear at the top and 58 of 255 at the bottom.
constexpr float kGradientRed = 255.0f / 255.0f;
constexpr float kGradientGreen = 241.0f / 255.0f;
constexpr float kGradientBlue = 198.0f / 255.0f;
constexpr float kGradientBottomAlpha = 58.0f / 255.0f;

KX::Application* OverlayApp() { return KX::Application::GetMain(); }

// Without an application the result is an empty value, so type checks such as IsTable in the
// callers take their fallback path.
KX::LuaVar OverlayGlobal(const char* name) {
    KX::Application* application = OverlayApp();
    return application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

// Falls back to the dialog's own size when there is no window, so centring still has numbers to
// work with.
KX::Pointf UnitSize(const KX::Dialog& dialog) {
    KX::GameWindowAbstract* window = KX::Dialog::GetGameWindow();
    return window ? KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight())
                  : KX::Pointf(dialog.GetWidth(), dialog.GetHeight());
}

}  // namespace

MapOverlay::MapOverlay() { BindLuaClass("MapOverlay"); }

// Reads a field of the overlay's own Lua table and clamps it, so no animation gets a negative
// length: 750 stays 750, -20 becomes 0, and a missing or non-numeric field gives 0.
int MapOverlay::TransitionMs() const {
    const KX::LuaVar value = GetTable().IsTable() ? GetTable().Get("transitionDuration") : KX::LuaVar();
    return value.IsNumber() ? std::max(0, KX::TruncateToInt(value.ToNumber())) : 0;
}

void MapOverlay::AddPartnerLogos(KX::GameNode* node) {
    const KX::LuaVar logos = OverlayGlobal("partnerLogos");
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (!node || !logos.IsTable() || !factory) return;
    // The descriptions are gathered first and the objects created afterwards, so no factory call
    // runs while the iterator is walking the Lua table.
    KX::KXVector<KX::LuaVar> descriptions;
    for (KX::LuaTableIterator it(logos); !it.AtEnd(); it.Next()) descriptions.PushBack(it.Value());
    for (const KX::LuaVar& description : descriptions) {
        const KX::SmartPtr<KX::GameNode> logo =
            KX::SmartPtrCast<KX::GameNode>(factory->CreateObjectFromDescription(description));
        // A description that yields no game node is dropped, and the rest still follow.
        if (logo) node->AddChildShared(logo);
    }
}

// ---------------------------------------------------------------------------
// Showing

void MapOverlay::OnShow() {
    MazDialog::OnShow();
    m_MoreGamesButton = FindChild<KX::Button>(KX::utf8string("more_games"), true);
    if (m_MoreGamesButton) m_MoreGamesButton->SetVisible(false);
    auto* play = FindChild<KX::Button>(KX::utf8string("play"), true);

    // Selects one of the layouts below. It starts at 1, goes up when the more-games button is
    // shown and goes up again when the language pair is hidden. At 1 the positions from the
    // description stay as they are.
    int shown = 1;
    if (KX::IsMoreGamesEnabled() && m_MoreGamesButton) {
        m_MoreGamesButton->SetVisible(true);
        ++shown;
    }
    m_LanguageButton = FindChild<KX::Button>(KX::utf8string("language"), true);
    if (m_LanguageButton) {
        // The overlay holds the button and the button holds the handler, so a strong pointer
        // captured here would keep the overlay alive through its own child.
        KX::WeakPtr<MapOverlay> self(this);
        m_LanguageButton->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<MapOverlay> overlay = self.Lock()) overlay->OnLanguageClick();
        });
    }
    m_LanguageLabel = FindChild<KX::Label>(KX::utf8string("label_language"), true);
    const KX::LuaVar steam = OverlayGlobal("useSteam");
    // With one language or none there is nothing to choose, so the pair is hidden. It is also
    // hidden when useSteam is the boolean true; another type, such as the number 1, does not
    // count.
    if (OverlayGlobal("languageNameFromLCID").CountEntries() <= 1 || (steam.IsBoolean() && steam.ToBoolean())) {
        if (m_LanguageButton) m_LanguageButton->SetVisible(false);
        if (m_LanguageLabel) m_LanguageLabel->SetVisible(false);
        ++shown;
    }
    m_LoginButton = FindChild<KX::Button>(KX::utf8string("login"), true);
    m_LogoutButton = FindChild<KX::Button>(KX::utf8string("logout"), true);
    m_LoginHelpButton = FindChild<KX::Button>(KX::utf8string("login_help"), true);
    for (KX::Button* button : {m_LoginButton.Get(), m_LogoutButton.Get(), m_LoginHelpButton.Get()})
        if (button) button->SetVisible(false);

    if ((shown == 2 || shown == 3) && play) {
        // The offsets below are taken from the position after this move. With play at y 500 it
        // goes to 400. A count of 2 puts the login row and more games at 600; a count of 3 puts
        // the login row at 740, more games at 800 and the language button at 960.
        play->SetY(play->GetY() - 100.0f);
        const float loginY = play->GetY() + (shown == 2 ? 200.0f : 340.0f);
        if (m_MoreGamesButton) m_MoreGamesButton->SetY(play->GetY() + (shown == 2 ? 200.0f : 400.0f));
        for (KX::Button* button : {m_LoginButton.Get(), m_LogoutButton.Get(), m_LoginHelpButton.Get()})
            if (button) button->SetY(loginY);
        // More games must have its final position by now, since the language button is placed from
        // it and the label's x from the button's new x. More games at x 300 gives the button 500
        // and the label 400.
        if (m_LanguageButton && m_MoreGamesButton) {
            m_LanguageButton->SetX(m_MoreGamesButton->GetX() + 200.0f);
            m_LanguageButton->SetY(m_MoreGamesButton->GetY() + 160.0f);
        }
        if (m_LanguageLabel && m_LanguageButton && m_MoreGamesButton) {
            m_LanguageLabel->SetX(m_LanguageButton->GetX() - 100.0f);
            m_LanguageLabel->SetY(m_MoreGamesButton->GetY() + 160.0f);
        }
    }
    AddPartnerLogos(FindChild<KX::Sprite>(KX::utf8string("logo"), true));
    CenterPivot();

    m_Gradient = new KX::Sprite(0.0f, 0.0f, 2.0f * GetWidth(), GetHeight());
    m_Gradient->SetDrawKind(KX::eDrawColor);
    KX::Quad quad(KX::Rectf(0.0f, 0.0f, 2.0f * GetWidth(), GetHeight()));
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 and 1 are the top edge.
        const float alpha = corner < 2 ? 0.0f : kGradientBottomAlpha;
        // The colour takes alpha first, then red, green and blue.
        quad.EditVertex(corner).color = KX::Color(alpha, kGradientRed, kGradientGreen, kGradientBlue);
    }
    m_Gradient->SetClipShape(quad);
    // The corner colours hold the shading. The node's own alpha is separate and starts at 0, for
    // PlayIntro to raise and HideAnimated to lower again.
    m_Gradient->SetAlpha(0.0f);
    // The gradient becomes a sibling in front of the overlay in the child order, not a child of
    // it. It therefore does not leave the scene with the overlay, and HideAnimated gives it a
    // removal step of its own.
    KX::GameNode::InsertBefore(this, m_Gradient.Get());

    auto* name = FindChild<KX::Label>(KX::utf8string("player_name"), true);
    KX::Application* application = OverlayApp();
    KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr;
    // The label keeps its text from the description unless there is a player manager with a
    // current player.
    if (name && players && players->GetCurrentPlayer())
        name->SetText(
            KX::FormatText(KX::utf8string("WELCOME_BACK_FMT"), players->GetCurrentPlayer()->GetName().c_str()));
}

// Both steps read the window's unit size, so they have to be repeated with each layout.
void MapOverlay::Layout() {
    CenterPivot();
    FitBackground();
}

void MapOverlay::CenterPivot() {
    const KX::Pointf unit = UnitSize(*this);
    SetPivotPosition(unit.x / 2.0f, unit.y / 2.0f);
}

void MapOverlay::FitBackground() {
    auto* background = FindChild<KX::Sprite>(KX::utf8string("background"), true);
    // Either size may be a divisor of zero below, so such a sprite is left alone.
    if (!background || background->GetWidth() <= 0.0f || background->GetHeight() <= 0.0f) return;
    const KX::Pointf unit = UnitSize(*this);
    background->SetLocation(unit.x / 2.0f, unit.y / 2.0f);
    // Rounding up keeps the sprite from falling short of the window, and the larger factor serves
    // both axes so the picture is not distorted. A window of 1366 by 768 and a background of 1000
    // by 700 give 1.4 and 1.1, so the scale is 1.4 and the picture measures 1400 by 980.
    const float sx = std::ceil(unit.x / background->GetWidth() * 10.0f) / 10.0f;
    const float sy = std::ceil(unit.y / background->GetHeight() * 10.0f) / 10.0f;
    background->SetUniformScale(std::max(sx, sy));
}

void MapOverlay::PlayIntro() {
    const int transition = TransitionMs();
    // The overlay itself is opaque at once. The fade-in belongs to the background child, which
    // therefore has to start from 0.
    SetAlpha(1.0f);
    auto* background = FindChild<KX::Sprite>(KX::utf8string("background"), true);
    if (background) background->SetAlpha(0.0f);
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) return;
    // The step that the gradient's fade runs alongside. Without a background the gradient's fade
    // becomes the first step itself.
    std::shared_ptr<KX::Modifier> first;
    if (background) first = group->AtEnd(Effects::FadeTo(background, 1.0f, transition));
    if (m_Gradient) {
        auto fade = Effects::FadeTo(m_Gradient.Get(), 1.0f, kGradientInMs);
        if (first)
            first->Also(fade);
        else
            first = group->AtEnd(fade);
    }
    // Weak, because the step sits in the scene's animation tree and may come up after the overlay
    // is gone.
    KX::WeakPtr<MapOverlay> self(this);
    group->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
        if (KX::SmartPtr<MapOverlay> overlay = self.Lock()) {
            overlay->SetSelfInputActive(true);
            overlay->SetChildrenInputActive(true);
        }
    }));
}

// The base's Close has already set the hiding state when it calls this. The group is not stored in
// m_Animation, so the base destructor does not cancel it; that is why the removal step holds the
// overlay weakly.
void MapOverlay::HideAnimated() {
    const int transition = TransitionMs();
    auto* background = FindChild<KX::Sprite>(KX::utf8string("background"), true);
    auto* heroine = FindChild<KX::Sprite>(KX::utf8string("maren"), true);
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    KX::WeakPtr<MapOverlay> self(this);
    auto remove = KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
        if (KX::SmartPtr<MapOverlay> overlay = self.Lock()) overlay->RemoveFromScene();
    });
    if (group) {
        if (background) group->AtEnd(Effects::FadeTo(background, 0.0f, transition));
        // The gradient's removal waits for its own 1000 ms fade, not for the overlay's exit. With
        // a transition of 500 ms the fade lasts longer than the zoom, so the gradient can still be
        // fading after the overlay has gone.
        if (m_Gradient)
            group->AtEnd(Effects::FadeTo(m_Gradient.Get(), 0.0f, kGradientOutMs))
                ->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(m_Gradient.Get())));
        // The overlay leaves when the zoom ends. Without the heroine a delay of the same length
        // stands in for the zoom, so the timing stays the same.
        if (heroine)
            group
                ->AtEnd(KX::CreateScaleModifier(heroine, 2.0f, transition, false, KX::Easing::FromScriptName("easeIn")))
                ->AtEnd(remove);
        else
            group->AtEnd(KX::CreateDelayModifier(transition))->AtEnd(remove);
    }
    // The overlay stays in the scene while it animates, so input goes off now to keep further
    // clicks from starting commands during the exit.
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // Without a group the removal step was not queued, so the overlay is removed directly.
    if (!group) RemoveFromScene();
    if (!scene) return;
    if (const KX::SmartPtr<KX::Dialog> menu = scene->FindDialog(KX::utf8string(kMainMenuName))) menu->Close();
    // Sent as the exit begins. A receiver must not take it to mean that the overlay has already
    // left the scene.
    scene->HandleCommand(KX::utf8string("close_overlay"), this);
}

void MapOverlay::FadeButtons(bool hide) {
    // The fades change alpha and not visibility, so a button that OnShow hid stays hidden when the
    // others fade back in.
    const float alpha = hide ? 0.0f : 1.0f;
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) return;
    if (m_MoreGamesButton) group->AtEnd(Effects::FadeTo(m_MoreGamesButton.Get(), alpha, kOverlayFadeMs));
    for (const char* name : {"play", "player_name", "change_player", "language", "label_language", "login", "logout",
                             "login_help", "menu"}) {
        if (KX::GameNode* node = FindChild(KX::utf8string(name), true))
            group->AtEnd(Effects::FadeTo(node, alpha, kOverlayFadeMs));
    }
}

void MapOverlay::OnLanguageClick() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return;
    // The side menu goes first, so it does not stay open beside the language choice.
    if (const KX::SmartPtr<KX::Dialog> menu = scene->FindDialog(KX::utf8string(kMainMenuName)))
        scene->CloseDialog(menu);
    const KX::SmartPtr<KX::Dialog> language = scene->CreateDialog(KX::utf8string("languageDialog"));
    if (!language) {
        KX_LOG_ERROR("The language choice cannot open: no dialog \"languageDialog\" is made");
        return;
    }
    scene->ShowDialog(language);
    AddComponent(language.Get(), true);
    const KX::Pointf unit = UnitSize(*this);
    // Placed last, after showing and attaching, so that this position is the one that stands.
    language->SetLocation(unit.x / 2.0f, unit.y / 2.0f);
}

void MapOverlay::Tick(int) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<KX::Dialog> start = scene ? scene->FindDialog(KX::utf8string("levelStart")) : nullptr;
    // The state test matters because this runs on every tick: a second Close on a dialog that is
    // already hiding would skip its fade and remove it at once.
    if (start && start->GetState() != kStateHiding && start->GetState() != kStateClosed) start->Close();
}

KX::SmartPtr<YesNoDialog> MapOverlay::ShowMessage(const KX::utf8string& textId, KX::Scene* scene) {
    return YesNoDialog::CreateMessageDialog(textId, textId, KX::utf8string(), KX::utf8string("yes_no"), scene, false);
}

// ---------------------------------------------------------------------------
// Commands

void MapOverlay::HandleCommand(const KX::utf8string& command, KX::GameNode*) {
    // Keeps the overlay alive to the end of the command, since "play" can lead to its removal from
    // the scene.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (command == "play") {
        // The base's Close is named explicitly, but the HideAnimated it calls is virtual, so the
        // overlay's own exit runs.
        MazDialog::Close();
    } else if (command == "more_games") {
        // Only a web address is opened: anything else is refused and logged.
        // A page that cannot be opened is said to the player too, who would
        // otherwise see a button that does nothing.
        const int opened = KX::ShellOpen(GetGameWindow(), OverlayGlobal("moreGamesURL_PC").ToString());
        // Results up to and including OpenedAbove count as a failure to open.
        if (opened <= KX::ShellResult::OpenedAbove) ShowBrowserNotOpened(scene);
    } else if (command == "like") {
        OpenSitePage(scene, "redirectorURL", "like", KX::utf8string("marzola"));
    } else if (command == "change_player") {
        if (scene) {
            if (const KX::SmartPtr<KX::Dialog> select = scene->CreateDialog(KX::utf8string(kPlayerSelectName)))
                scene->ShowDialog(select);
        }
    } else if (command == "menu") {
        // Pressing the button again while the menu is in the scene does nothing.
        if (!scene || scene->HasDialog(KX::utf8string(kMainMenuName))) return;
        KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(scene, KX::utf8string(kMainMenuName));
        if (!menu) {
            KX_LOG_ERROR("The overlay's menu cannot open: \"%s\" makes no side menu", kMainMenuName);
            return;
        }
        // The buttons and the animation flag are set before ShowDialog, so the menu is complete
        // when it starts to show.
        menu->SetupMapButtons();
        if (m_SkipMenuShowAnimation) menu->skipShowAnimation = true;
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    } else if (command == "login" || command == "logout") {
        if (!KX::IsInternetConnected()) {
            // ShowMessage just builds the dialog; it appears through the ShowDialog call.
            if (KX::SmartPtr<YesNoDialog> message = ShowMessage(KX::utf8string("NO_INTERNET_SUBTITLE"), scene))
                scene->ShowDialog(KX::SmartPtr<KX::Dialog>(message.Get()));
        }
    } else if (command == "login_help") {
        OpenLoginHelp();
    }
}

void MapOverlay::OpenLoginHelp() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<KX::Dialog> help = scene ? scene->CreateDialog(KX::utf8string("login_help")) : nullptr;
    // A dialog can exist here only if there was a scene to create it, so this one test also covers
    // the use of the scene at the end.
    if (!help) return;
    // The dialog's own close button stores this in its handler, where a strong pointer would keep
    // the dialog alive through its child.
    KX::WeakPtr<KX::Dialog> weak(help.Get());
    if (auto* login = help->FindChild<KX::Button>(KX::utf8string("login"), true)) {
        // Captures nothing and looks the dialog up by name at the time of the click, so it does
        // nothing when no such dialog is open.
        login->GetClickHandler().BindFunction([] {
            KX::Scene* active = KX::Application::GetMainActiveScene();
            if (const KX::SmartPtr<KX::Dialog> open =
                    active ? active->FindDialog(KX::utf8string("login_help")) : nullptr)
                open->Close();
        });
        if (auto* diamonds = login->FindChild<KX::Sprite>(KX::utf8string("diamonds_x5"), true)) {
            KX::Application* application = OverlayApp();
            auto* player = dynamic_cast<MazPlayer*>(application && application->GetPlayerManager()
                                                        ? application->GetPlayerManager()->GetCurrentPlayer().get()
                                                        : nullptr);
            // Shown while the player's first-login value is still 0. With no current player, or
            // one that is not a MazPlayer, the cast gives null and the sprite is hidden.
            diamonds->SetVisible(player && player->GetFirstTimeFacebookLogin() == 0);
        }
    }
    if (auto* close = help->FindChild<KX::Button>(KX::utf8string("close"), true)) {
        close->GetClickHandler().BindFunction([weak] {
            if (KX::SmartPtr<KX::Dialog> dialog = weak.Lock()) dialog->Close();
        });
    }
    scene->ShowDialog(help);
}

void MapOverlay::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // No properties are bound here; the class just names MazDialog as its base.
    KX::DefineLuaClass<MazDialog>(state, "MapOverlay", "MazDialog");
}
