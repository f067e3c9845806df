/*
 * Turns named buttons into a sliding menu: each button is renamed to a command, and its click
 * comes back to HandleCommand, which opens a sub-dialog, a question, a web page or the credits, or
 * leaves. Setup has to run first because it fills the button pointers; SetupLevelButtons or
 * SetupMapButtons then fills the column that Layout spaces out, and OnShow starts the slide.
 * targetX records where the menu is heading, not where it is, and SlideTo and StartCredits depend
 * on that. Movements and fades run as groups on the active scene's animation tree, with removals
 * chained behind them.
 */
#include "source/dialogs/MenuDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppSwitches.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Switch.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/BrowserNotice.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/scenes/GameScene.h"

namespace {

// Shared by the fades in this menu and by its slide out; the slides made by SlideTo take their
// time from MenuSlideMs instead.
constexpr int kMenuFadeMs = 300;
constexpr const char* kChallengeBarName = "challenge_bar";

// The duration of the game's dialog fades, whole ms; 0 for anything but a
// number.
int MenuSlideMs() {
    // Read afresh for each slide, so a script may change the global while the game runs. Fractions
    // are cut and negative values become 0: 250.9 gives 250, -5 gives 0.
    KX::Application* application = KX::Application::GetMain();
    const KX::LuaVar value(application ? application->GetLuaGlobal(KX::utf8string("dialogFadeTime")) : KX::LuaVar());
    return value.IsNumber() ? std::max(0, KX::TruncateToInt(value.ToNumber())) : 0;
}

// Null without an active scene or without a bar in it, so callers test the result before use.
ChallengeBar* ActiveChallengeBar() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    return scene ? scene->FindChild<ChallengeBar>(KX::utf8string(kChallengeBarName), true) : nullptr;
}

}  // namespace

// The menu is not modal. When the map overlay is in the active scene it also becomes a pop-up,
// which blocks input only where the menu itself lies and leaves the rest of the map usable. The
// backdrop stays undarkened until SetupLevelButtons asks for it.
MenuDialog::MenuDialog() {
    BindLuaClass("MenuDialog");
    doDarkenBackground = false;
    SetModal(false);
    if (KX::Scene* scene = KX::Application::GetMainActiveScene();
        scene && scene->HasDialog(KX::utf8string(kMapOverlayName)))
        popup = true;
}

void MenuDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // A description need not hold all of these nodes: a name that is not found leaves its pointer
    // null, and the later code tests for that. The lookups use the description's names, so they
    // must come before AddButton renames the buttons to their commands.
    m_SideBar = FindChild<KX::Sprite>(KX::utf8string("sideBar_Sprite"), true);
    m_CloseButton = FindChild<KX::Button>(KX::utf8string("close_Button"), true);
    m_HowToSwitch = FindChild<KX::Switch>(KX::utf8string("howTo_Switch"), true);
    m_SettingsSwitch = FindChild<KX::Switch>(KX::utf8string("settings_Switch"), true);
    m_CreditsButton = FindChild<KX::Button>(KX::utf8string("credits_Button"), true);
    m_MoreGamesSwitch = FindChild<KX::Switch>(KX::utf8string("moreGames_Switch"), true);
    m_CustomerSupportButton = FindChild<KX::Button>(KX::utf8string("customerSupport_Button"), true);
    m_ExitButton = FindChild<KX::Button>(KX::utf8string("exit_Button"), true);
    m_MapButton = FindChild<KX::Button>(KX::utf8string("map_Button"), true);
    m_TryAgainButton = FindChild<KX::Button>(KX::utf8string("tryAgain_Button"), true);
    m_FacebookButton = FindChild<KX::Button>(KX::utf8string("facebook_Button"), true);
    if (m_CloseButton && m_CloseButton->GetTable().IsTable()) {
        // The menu owns this button and the button owns the handler, so a strong pointer here
        // would form a cycle that keeps the menu alive for good.
        KX::WeakPtr<MenuDialog> self(this);
        // Calls Close directly and does not pass through HandleCommand, unlike the buttons that
        // AddButton binds.
        m_CloseButton->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<MenuDialog> menu = self.Lock()) menu->Close();
        });
    }
}

// ---------------------------------------------------------------------------
// The two places

void MenuDialog::SetupLevelButtons() {
    // The order of the calls is the order in the column, from the top down. Entries are appended
    // and the list is not cleared, so a menu takes one of the two button sets, once.
    AddButton(m_MapButton.Get(), KX::utf8string("map"));
    AddButton(m_TryAgainButton.Get(), KX::utf8string("try_again"));
    AddButton(m_HowToSwitch.Get(), KX::utf8string("howtoplay"));
    AddButton(m_SettingsSwitch.Get(), KX::utf8string("settings"));
    if (KX::IsFacebookEnabled()) AddButton(m_FacebookButton.Get(), KX::utf8string("facebook"));
    // To be set before the menu is shown, because the darkening happens in MazDialog::OnShow.
    doDarkenBackground = true;
}

void MenuDialog::SetupMapButtons() {
    AddButton(m_HowToSwitch.Get(), KX::utf8string("howtoplay"));
    AddButton(m_SettingsSwitch.Get(), KX::utf8string("settings"));
    AddButton(m_CreditsButton.Get(), KX::utf8string("credits"));
    // Named apart from "more_games" so that HandleCommand opens the same page without touching the
    // challenge bar.
    AddButton(m_MoreGamesSwitch.Get(), KX::utf8string("more_games_map"));
    AddButton(m_ExitButton.Get(), KX::utf8string("exit"));
    doDarkenBackground = false;
}

// Accepts null, so a button that the description lacks simply takes no slot. Add a button once
// only: Layout gives one slot to each entry of m_Buttons, so a repeated entry would widen the
// column.
void MenuDialog::AddButton(KX::Button* button, const KX::utf8string& command) {
    if (!button) return;
    button->SetVisible(true);
    // The name is the command itself: the click hands over the button, and its name decides the
    // branch in HandleCommand.
    button->SetName(command);
    KX::WeakPtr<MenuDialog> self(this);
    // Weak for the same reason as the menu pointer: the handler belongs to this very button, and a
    // strong pointer would make the button own itself.
    KX::WeakPtr<KX::Button> clicked(button);
    button->GetClickHandler().BindFunction([self, clicked] {
        KX::SmartPtr<MenuDialog> menu = self.Lock();
        KX::SmartPtr<KX::Button> node = clicked.Lock();
        if (menu && node) menu->HandleChildCommand(node.Get());
    });
    m_Buttons.PushBack(KX::SmartPtr<KX::Button>(button));
}

// ---------------------------------------------------------------------------
// Showing, sliding, closing

void MenuDialog::OnShow() {
    MazDialog::OnShow();
    if (auto sound = KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string("pause")))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    if (m_SideBar) {
        // Puts the bar's right edge on the dialog's right edge, counted from the anchor. With a
        // width of 2048, an anchor at 0 and a bar 480 wide, x is 1568. The bar then becomes the
        // first component, ahead of the buttons.
        m_SideBar->SetX(GetWidth() - GetAnchor().x - m_SideBar->GetWidth());
        KX::GameNode::PrependChild(GetComponents(), m_SideBar.Get());
    }
    // Opens at the final place without a modifier, so OnShowAnimationFinished is not called on
    // this path.
    if (skipShowAnimation) {
        targetX = openWidth - GetWidth();
        SetX(targetX);
        return;
    }
    // Resets the target along with the position. On a second show targetX could still hold the
    // open position, and SlideTo would then return without moving the menu.
    targetX = -GetWidth();
    SetX(-GetWidth());
    SlideToOpen();
}

// The target is stored before the slide starts, so a repeated request for the same place is
// ignored even while the menu is still moving, and other code can already reckon with the final
// position.
void MenuDialog::SlideTo(float x) {
    if (x == targetX) return;
    targetX = x;
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) return;
    auto move = std::make_shared<KX::ModifierLocationLine>(x, GetY(), MenuSlideMs(), false,
                                                           KX::Easing::FromScriptName("easeOut"));
    move->SetClient(this);
    // Each slide ends by switching input on again, those that make room for a sub-dialog as well
    // as the entrance.
    group->AtEnd(move)->AtEnd(
        KX::CreateFunctionModifier(static_cast<MazDialog*>(this), &MazDialog::OnShowAnimationFinished));
}

// Leaves openWidth units of the dialog inside the window: with a width of 2048 and openWidth 480,
// x becomes -1568 and the right edge stands at 480.
void MenuDialog::SlideToOpen() { SlideTo(openWidth - GetWidth()); }

// Replaces the fade of MazDialog with a slide past the left edge. Input goes off first, so that no
// button can be pressed on the way out.
void MenuDialog::HideAnimated() {
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // Without a group nothing would ever run the removal step, so the menu leaves the scene at
    // once.
    if (!group) {
        RemoveFromScene();
        return;
    }
    auto move = std::make_shared<KX::ModifierLocationLine>(-GetWidth(), GetY(), kMenuFadeMs, false,
                                                           KX::Easing::FromScriptName("easeIn"));
    move->SetClient(this);
    // The menu may be taken out of its scene by other means before the slide ends; the step then
    // finds nothing to do.
    KX::WeakPtr<MenuDialog> self(this);
    group->AtEnd(move)->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
        if (KX::SmartPtr<MenuDialog> menu = self.Lock()) menu->RemoveFromScene();
    }));
}

void MenuDialog::Close() {
    // MazDialog::Close can take the menu out of its scene at once, which may release the last
    // reference. This one keeps the object alive for the lines below, which still use its members.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    MazDialog::Close();
    CloseSubDialog();
    if (auto sound = KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string("unpause")))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    // Fades the bar back in if a sub-dialog had hidden it; a bar that is already visible is left
    // as it is.
    ShowChallengeBar(true);
    if (ChallengeBar* bar = ActiveChallengeBar()) {
        // A bar that faded itself out for the rest of the shift stays out.
        if (!bar->IsDismissed()) bar->SetVisible(true);
        KX::Scene* scene = KX::Application::GetMainActiveScene();
        bar->SlideOpen(scene ? scene->GetAnimRoot() : nullptr, false, 0, false);
    }
    if (KX::GameWindowAbstract* window = GetGameWindow()) window->SetActive(true);
}

void MenuDialog::Layout() {
    // Goes straight to the engine's dialog and skips MazDialog::Layout, because the menu places
    // its own close button at the foot of the column.
    KX::Dialog::Layout();
    const int n = m_Buttons.Count();
    KX::GameWindowAbstract* window = GetGameWindow();
    // The spacing follows the window's height, not the dialog's, so the column fits windows of
    // different heights.
    const float available = (window ? window->GetUnitHeight() : GetHeight()) - buttonsBottomMargin;
    for (int i = 0; i < n; ++i) {
        KX::Button* button = m_Buttons[i].Get();
        // The middle of the strip that stays visible when the menu is open: with a width of 2048,
        // openWidth 480 and no right margin, 2048 - 240 = 1808.
        const float x = GetWidth() - backgroundRightMargin - openWidth / 2.0f;
        // Splits the available height into n equal steps. With a window height of 1536 and the
        // default margins, 1436 units are available; four buttons of height 100 are 359 apart, at
        // y = 150, 509, 868 and 1227. A single button takes the middle of the available height
        // instead of its top.
        const float y = (n > 1 ? available / static_cast<float>(n) * static_cast<float>(i) : available / 2.0f) -
                        button->GetHeight() / 2.0f + buttonsTopMargin;
        button->SetLocation(x, y);
    }
    // "Resume" closes the column one step below the last button, so that the
    // steps stay even in a window of any height.
    if (n > 1 && m_CloseButton && m_CloseButton->IsVisible()) {
        const float step = available / static_cast<float>(n);
        m_CloseButton->SetLocation(GetWidth() - backgroundRightMargin - openWidth / 2.0f,
                                   step * static_cast<float>(n) - m_CloseButton->GetHeight() / 2.0f + buttonsTopMargin);
    }
}

void MenuDialog::Tick(int) {
    // While a page is open its switch stays checked. Without one the switches are cleared on every
    // tick, so a click that failed to open a page does not leave its switch pressed.
    if (m_SubDialog) return;
    for (const KX::SmartPtr<KX::Button>& button : m_Buttons)
        if (auto* toggle = dynamic_cast<KX::Switch*>(button.Get())) toggle->SetChecked(false);
}

// ---------------------------------------------------------------------------
// Sub-dialogs and the challenge bar

void MenuDialog::FadeCallout() {
    auto* callout = FindChild<KX::Sprite>(KX::utf8string("fb_callout"), true);
    // The tag marks a callout that has been dealt with: 0 before the fade, 1 after, so later calls
    // return here.
    if (!callout || callout->GetTag() != 0) return;
    if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) {
        auto fade = Effects::FadeTo(callout, 0.0f, kMenuFadeMs);
        group->AtEnd(fade);
    }
    callout->SetTag(1);
}

void MenuDialog::OpenSubDialog(const KX::utf8string& name) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // A page that is already in the scene is not opened twice. That includes one still fading out
    // after CloseSubDialog, since it leaves the scene only when its fade ends.
    if (!scene || scene->HasDialog(name)) return;
    FadeCallout();
    // Must come before the new page is stored, as it works on m_SubDialog and clears it.
    CloseSubDialog();
    m_SubDialog = scene->CreateDialog(name);
    if (!m_SubDialog) {
        KX_LOG_ERROR("The menu cannot open \"%s\": no dialog of that name is made", name.c_str());
        return;
    }
    scene->ShowDialog(m_SubDialog);
    // As a component of the menu the page moves with it, so the one slide below brings both into
    // place.
    AddComponent(m_SubDialog.Get(), true);
    KX::GameWindowAbstract* window = GetGameWindow();
    const float unitHeight = window ? window->GetUnitHeight() : GetHeight();
    // Its edges are placed: the page stands beside the bar and in the middle
    // of the screen whatever its anchor, which is where its location lies,
    // and it is placed from the menu's own anchor.
    const float left = GetWidth() - GetAnchor().x - openWidth - m_SubDialog->GetWidth();
    const float top = (unitHeight - m_SubDialog->GetHeight()) / 2.0f - GetAnchor().y;
    m_SubDialog->SetLocation(left + m_SubDialog->GetAnchor().x, top + m_SubDialog->GetAnchor().y);
    // Brings the page's left edge to x = 0 of the window: with left at 368 the menu goes to -368,
    // the page covers 0 to 1200 and the bar 1200 to 1680.
    SlideTo(-left);
}

void MenuDialog::CloseSubDialog() {
    if (!m_SubDialog) return;
    const KX::SmartPtr<KX::Dialog> sub = m_SubDialog;
    // Cleared before the fade starts, so that Tick releases the switches at once, a new page can
    // be stored while the old one fades, and a second call does nothing. The menu's own position
    // is not changed here.
    m_SubDialog = nullptr;
    sub->SetSelfInputActive(false);
    sub->SetChildrenInputActive(false);
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) {
        sub->RemoveFromScene();
        return;
    }
    // The step holds a strong pointer on purpose: m_SubDialog has let go of the page, which must
    // live until it is removed.
    group->AtEnd(Effects::FadeTo(sub.Get(), 0.0f, kMenuFadeMs))
        ->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(sub.Get()), [sub] { sub->RemoveFromScene(); }));
}

void MenuDialog::ShowChallengeBar(bool show) {
    ChallengeBar* bar = ActiveChallengeBar();
    // A dismissed bar is neither shown nor hidden from here.
    if (!bar || bar->IsDismissed()) return;
    std::shared_ptr<KX::ModifierGroup> group;
    if (!show) {
        group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
        if (!group) return;
        auto fade = Effects::FadeTo(bar, 0.0f, kMenuFadeMs);
        // Hidden only after the fade, since hiding it first would cut the fade short. The visible
        // flag is also what the showing branch tests.
        group->AtEnd(fade)->AtEnd(KX::CreateVisibleModifier(KX::SmartPtr<KX::GameNode>(bar), false));
        return;
    }
    if (bar->IsVisible()) return;
    group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // Made transparent before it becomes visible, so the bar does not flash at full strength
    // before its fade in.
    bar->SetAlpha(0.0f);
    bar->SetVisible(true);
    if (!group) return;
    auto fade = Effects::FadeTo(bar, 1.0f, kMenuFadeMs);
    group->AtEnd(fade);
}

// ---------------------------------------------------------------------------
// Commands

KX::SmartPtr<YesNoDialog> MenuDialog::AskQuestion(const KX::utf8string& textId, const KX::utf8string& titleId,
                                                  KX::Scene* scene) {
    return YesNoDialog::Create(textId, textId, titleId, KX::utf8string("yes_no"), scene, false);
}

void MenuDialog::GoToMap(GameScene* scene) {
    if (scene) scene->GoToMap(0);
}

// The action is a plain function pointer, so the lambdas passed in cannot capture anything; they
// get the scene as their argument when the answer is yes.
void MenuDialog::AskThenRun(const char* textId, const char* titleId, void (*yes)(GameScene*)) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<YesNoDialog> question = AskQuestion(KX::utf8string(textId), KX::utf8string(titleId), scene);
    if (!question) return;
    if (KX::Button* button = question->GetYesButton()) {
        // Empty when the active scene is not a GameScene, and emptied when that scene goes away
        // while the question is open; in both cases a yes does nothing.
        KX::WeakPtr<GameScene> asked(dynamic_cast<GameScene*>(scene));
        button->GetClickHandler().BindFunction([asked, yes] {
            if (KX::SmartPtr<GameScene> game = asked.Lock()) yes(game.Get());
        });
    }
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(question.Get()));
}

void MenuDialog::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    // Closing may release the last reference to the menu, yet the loop at the end still reads its
    // switches.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    KX::Application* application = KX::Application::GetMain();
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (command == "close") {
        Close();
        CloseSubDialog();
    } else if (command == "settings" || command == "howtoplay" || command == "more_games") {
        // The bar fades out to make way for the page and comes back in Close.
        ShowChallengeBar(false);
        OpenSubDialog(command);
    } else if (command == "more_games_map") {
        OpenSubDialog(KX::utf8string("more_games"));
    } else if (command == "map") {
        AskThenRun("GOTO_MAP", "GOTO_MAP_HEADER", [](GameScene* game) { game->GoToMap(0); });
    } else if (command == "try_again") {
        // The retry, like the way to the map, waits for a yes in the question.
        AskThenRun("RETRY_LEVEL", "RETRY_LEVEL_HEADER", [](GameScene* game) { game->RetryShift(); });
    } else if (command == "facebook") {
        if (application) {
            OpenSitePage(scene, "redirectorURL", "like", KX::utf8string("marzola"));
            KX::PlayerManager* players = application->GetPlayerManager().get();
            // The page opens with or without a player; the click is noted only when there is a
            // current player whose properties are a table.
            if (players && players->GetCurrentPlayer()) {
                KX::LuaVar properties = players->GetCurrentPlayer()->GetProperties();
                if (properties.IsTable()) properties["hasClickedFacebook"] = true;
            }
        }
        FadeCallout();
    } else if (command == "moregames") {
        // Not to be confused with "more_games", which opens a sub-dialog: this command opens a web
        // page.
        OpenSitePage(scene, "redirectorURL", "cross_sell");
    } else if (command == "endgame") {
        if (scene) {
            if (const KX::SmartPtr<KX::Dialog> ending = scene->CreateDialog(KX::utf8string("endgame"))) {
                KX::GameWindowAbstract* window = GetGameWindow();
                // Moved down by a full window height before it is shown, so it does not first
                // appear at its usual place.
                ending->SetY(window ? window->GetUnitHeight() : GetHeight());
                scene->ShowDialog(ending);
            }
        }
    } else if (command == "credits") {
        StartCredits();
    } else if (command == "credits_end") {
        EndCredits();
    } else if (command == "exit") {
        if (auto* game = dynamic_cast<MazApp*>(application)) game->ShowQuitMessage();
    }
    // Makes the switches exclusive: the one that sent the command keeps its state and the others
    // are released. For "credits_end" the sender is the menu itself, so all three are released.
    for (KX::Switch* toggle : {m_HowToSwitch.Get(), m_SettingsSwitch.Get(), m_MoreGamesSwitch.Get()})
        if (toggle && toggle != sender) toggle->SetChecked(false);
}

// ---------------------------------------------------------------------------
// Credits

void MenuDialog::StartCredits() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<MapOverlay> overlay =
        scene ? KX::SmartPtrCast<MapOverlay>(scene->FindDialog(KX::utf8string(kMapOverlayName))) : nullptr;
    // The credits borrow the overlay's logo and fade its buttons, so without the map overlay the
    // command does nothing.
    if (!overlay) return;
    overlay->FadeButtons(true);
    const KX::SmartPtr<KX::Dialog> credits = scene->CreateDialog(KX::utf8string("credits"));
    SlideTo(-GetWidth());
    if (!credits) {
        KX_LOG_ERROR("The credits cannot start: no dialog \"credits\" is made");
        return;
    }
    KX::GameWindowAbstract* window = GetGameWindow();
    const float unitWidth = window ? window->GetUnitWidth() : GetWidth();
    const float unitHeight = window ? window->GetUnitHeight() : GetHeight();
    // Centres the credits in the space that the menu leaves free. Uses targetX because the slide
    // has only just begun: with the target at -2048 and a width of 2048 the menu takes up 0, so a
    // window 2048 wide gives 1024. A menu still open at 480 would give 1264.
    credits->SetX((unitWidth + std::max(0.0f, GetWidth() + targetX)) / 2.0f);
    scene->ShowDialog(credits);

    auto* logo = overlay->FindChild<KX::Sprite>(KX::utf8string("logo"), true);
    auto* scroll = credits->FindChild<KX::GameNode>(KX::utf8string("scroll_Panel"), true);
    if (logo && logo->GetParent()) {
        // A copy travels with the credits while the original stays in the overlay, merely
        // transparent, so that EndCredits can bring it back by its alpha alone.
        KX::SmartPtr<KX::Sprite> copy(new KX::Sprite(*logo));
        // The copy needs the original's parent first, so that it has the same place on the screen
        // when it is moved over to the credits.
        logo->GetParent()->AddChild(copy.Get());
        MapOverlay::AddPartnerLogos(copy.Get());
        // The logo scrolls away with the credits: it goes into the panel's
        // scroll area.
        if (auto* panel = dynamic_cast<KX::ScrollPanel*>(scroll)) scroll = panel->GetScrollArea();
        // A scroll area that is itself a dialog keeps its content in its components, so the copy
        // goes one level deeper.
        if (auto* panel = dynamic_cast<KX::Dialog*>(scroll)) scroll = panel->GetComponents();
        if (scroll) KX::GameNode::MoveToParentAtScreenPosition(scroll, copy.Get(), false);
        logo->SetAlpha(0.0f);
        if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) {
            std::shared_ptr<KX::Modifier> shrink =
                KX::CreateScaleModifier(copy.Get(), 0.7f, 1500, false, KX::Easing::FromScriptName("easeIn"));
            group->AtEnd(shrink);
            // The goal is given in the coordinates of the copy's parent, which by now is the
            // credits' scroll area if one was found. For a window height of 1536 it is y = 998.4.
            auto move = std::make_shared<KX::ModifierLocationLine>(0.0f, 0.65f * unitHeight, 2000, false,
                                                                   KX::Easing::FromScriptName("easeInOut"));
            move->SetClient(copy.Get());
            shrink->Also(move);
        }
    }
    KX::WeakPtr<MenuDialog> self(this);
    KX::LuaVar table = credits->GetTable();
    if (table.IsTable()) {
        // The way back: closing the credits runs onClose, which sends "credits_end" and so reaches
        // EndCredits. The weak pointer covers a menu that has gone before the credits end.
        table["onClose"].BindFunction([self] {
            if (KX::SmartPtr<MenuDialog> menu = self.Lock())
                menu->HandleCommand(KX::utf8string("credits_end"), menu.Get());
        });
    }
    if (auto* menuButton = scene->FindChild<KX::Button>(KX::utf8string("menu"), true)) menuButton->SetAlpha(0.0f);
}

void MenuDialog::EndCredits() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return;
    if (KX::SmartPtr<MapOverlay> overlay =
            KX::SmartPtrCast<MapOverlay>(scene->FindDialog(KX::utf8string(kMapOverlayName)))) {
        // Undoes the transparency that StartCredits gave to the original logo.
        if (auto* logo = overlay->FindChild<KX::Sprite>(KX::utf8string("logo"), true)) logo->SetAlpha(1.0f);
        if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) {
            group->AtEnd(Effects::FadeTo(overlay->GetComponents(), 1.0f, kMenuFadeMs));
        }
        // Moves the menu because StartCredits left targetX at minus the width, which differs from
        // the open position.
        SlideToOpen();
        overlay->PlayIntro();
    }
    if (auto* black = scene->FindChild<KX::Sprite>(KX::utf8string("black_credits"), true)) {
        if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) {
            auto fade = Effects::FadeTo(black, 0.0f, kMenuFadeMs);
            // Marked obsolete only behind the fade, so the black sprite stays in place until it
            // has become transparent.
            group->AtEnd(fade)->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(black)));
        }
    }
    CloseSubDialog();
}

// ---------------------------------------------------------------------------
// Lua

void MenuDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "MenuDialog", "MazDialog");
    KX::LuaClassBinder<MenuDialog> bind(state, classTable);
    // One row for each float that scripts may set, naming the method, the property and the member
    // they share. A further float needs only a new row.
    struct Number {
        const char* method;
        const char* property;
        float MenuDialog::*member;
    };
    // Setting targetX from a script does not move the menu. It changes the value that SlideTo
    // compares with, so a following slide to that same x is skipped.
    static constexpr Number kNumbers[] = {
        {"setOpenWidth", "openWidth", &MenuDialog::openWidth},
        {"setTargetX", "targetX", &MenuDialog::targetX},
        {"setButtonsTopMargin", "buttonsTopMargin", &MenuDialog::buttonsTopMargin},
        {"setButtonsBottomMargin", "buttonsBottomMargin", &MenuDialog::buttonsBottomMargin},
        {"setBackgroundRightMargin", "backgroundRightMargin", &MenuDialog::backgroundRightMargin},
    };
    for (const Number& number : kNumbers) {
        // Copied into a local so that the lambdas can capture it by value; they are called long
        // after this loop has ended.
        float MenuDialog::*member = number.member;
        bind.Method(number.method,
                    [member](MenuDialog* menu, double value) { menu->*member = static_cast<float>(value); });
        bind.Setter(number.property,
                    [member](MenuDialog* menu, double value) { menu->*member = static_cast<float>(value); });
    }
    bind.Setter("skipShowAnimation", [](MenuDialog* menu, bool on) { menu->skipShowAnimation = on; });
    bind.Method("setDarkenBackground", [](MenuDialog* menu, bool on) { menu->darkenBackground = on; });
    bind.Setter("darkenBackground", [](MenuDialog* menu, bool on) { menu->darkenBackground = on; });
}
