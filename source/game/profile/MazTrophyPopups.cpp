// The trophy manager's two celebration popups, built in code over the whole
// game: the trophy popup and the product-unlock popup. They share one queue,
// so a popup waits until the one before it has ended; both take their nodes
// out of the tree at their end.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameTree.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/DialogSteps.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/profile/Player.h"

namespace {

constexpr const char* kPopupSound = "trophy_unlocked:sound";
constexpr const char* kPopupSparkle = "map_star_unlock";
// The width the trophy panel opens from and closes back to; the open width is worked out from the
// texts.
constexpr float kClosedWidth = 246.0f;
constexpr float kPanelHeight = 235.0f;
constexpr float kTrophyPanelY = 135.0f;
constexpr float kProductPanelY = 160.0f;
constexpr int kTurnMs = 300;
constexpr int kTextFadeMs = 200;
constexpr int kTrophyHoldMs = 2500;
constexpr int kSlideMs = 2000;
constexpr int kProductHoldMs = 2000;
// Follows only the product popup, as the last step of its group.
constexpr int kQueuePauseMs = 250;
const KX::Color kGold(1.0f, 255 / 255.0f, 227 / 255.0f, 76 / 255.0f);
const KX::Color kDarkRed(1.0f, 122 / 255.0f, 22 / 255.0f, 22 / 255.0f);
const KX::Color kBlue(1.0f, 45 / 255.0f, 156 / 255.0f, 225 / 255.0f);

KX::Application* PopupApp() { return KX::Application::GetMain(); }

// Without an application or a data manager the text is empty, and the popup is built all the same.
KX::utf8string PopupText(const KX::utf8string& id) {
    KX::Application* application = PopupApp();
    const auto& data = application ? application->GetDataManager() : nullptr;
    return data ? data->GetText(id) : KX::utf8string();
}

bool PopupHasText(const KX::utf8string& id) {
    KX::Application* application = PopupApp();
    const auto& data = application ? application->GetDataManager() : nullptr;
    return data && data->HasText(id);
}

// Stands in the middle of the window's width. The panel is anchored at its centre, so y is the
// height of its middle, and children placed at 0 sit at that middle.
KX::SmartPtr<KX::BorderSprite> Panel(const char* image, float y) {
    KX::SmartPtr<KX::BorderSprite> panel(new KX::BorderSprite(KX::GetGameWindowUnitWidth(PopupApp()) / 2.0f, y,
                                                              KX::GetImageResource(KX::utf8string(image))));
    panel->SetAnchorKind(KX::AnchorPoint::Center);
    panel->SetBorders(112.0f, 108.0f, 96.0f, 128.0f);
    return panel;
}

// Layer 0 takes the letters and layer 1 the outline; with a null outline, layer 1 keeps the colour
// it has.
KX::SmartPtr<KX::Label> PopupLabel(const char* font, const KX::Color& letters, const KX::Color* outline) {
    KX::SmartPtr<KX::Label> label(new KX::Label(KX::utf8string(font)));
    label->SetAnchorKind(KX::AnchorPoint::Center);
    label->SetLayerColor(letters, 0);
    if (outline) label->SetLayerColor(*outline, 1);
    return label;
}

std::shared_ptr<KX::Modifier> Turn(KX::Sprite* icon, float from, float to, const KX::Easing& easing) {
    auto turn = std::make_shared<KX::ModifierRotation>(from, to, kTurnMs, easing);
    turn->SetTargetSettings(icon);
    return turn;
}

// The panel's width from one value to the other; its height stays.
std::shared_ptr<KX::Modifier> Widen(KX::Sprite* panel, float from, float to, const KX::Easing& easing) {
    // A location modifier put to another use: with the size setter its x drives the width instead
    // of the position. Switching setY off leaves the height alone, so kPanelHeight at both ends
    // moves nothing.
    auto widen = std::make_shared<KX::ModifierLocationLine>(from, kPanelHeight, to, kPanelHeight, kTurnMs, easing);
    widen->setY = false;
    widen->SetClient(panel);
    KX::ModifierLocation::UseSizeSetter(widen);
    return widen;
}

std::shared_ptr<KX::Modifier> Squash(KX::Sprite* panel, float x, float y, int ms) {
    auto squash = std::make_shared<KX::ModifierScale>(x, y, ms, false, KX::Easing(), 1);
    squash->SetTargetSettings(panel);
    return squash;
}

// Always gives back a modifier, an empty function when there is no effects library.
// ShowTrophyPopup hangs its next step on the end of this one, so a null here would break the
// chain.
std::shared_ptr<KX::Modifier> Sparkle(KX::GameNode* in) {
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    if (!library) return KX::CreateFunctionModifier([] {});
    return KX::CreateParticlesModifierAt(in, library, KX::utf8string(kPopupSparkle), 2.0f);
}

// Holds the node only weakly: if it is already gone when the step runs, for example with its
// parent, the step does nothing.
std::shared_ptr<KX::Modifier> RemoveNode(KX::GameNode* node) {
    KX::WeakPtr<KX::GameNode> weak(node);
    return KX::CreateFunctionModifier([weak] {
        if (KX::SmartPtr<KX::GameNode> gone = weak.Lock()) gone->SetObsolete(true);
    });
}

// Every "%g" and "%p" of the text as the goal and the progress, grouped.
KX::utf8string WithGoalAndProgress(KX::utf8string text, int goal, int progress) {
    // With a comma as the grouping symbol, a goal of 40000 appears as 40,000.
    const KX::utf8string separator = KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL"));
    text.Replace(KX::utf8string("%g"), KX::FormatGroupedInteger(goal, separator));
    text.Replace(KX::utf8string("%p"), KX::FormatGroupedInteger(progress, separator));
    return text;
}

// Prefers the text written for a trophy already won: "TROPHY3_TITLE" becomes
// "TROPHY3_TITLE_ACHIEVED" if that text exists, and stays as it is otherwise.
KX::utf8string AchievedOr(const std::string& id) {
    const KX::utf8string achieved((id + "_ACHIEVED").c_str());
    return PopupHasText(achieved) ? achieved : KX::utf8string(id.c_str());
}

KX::GameNode* OrTreeRoot(KX::GameNode* parent) {
    if (parent) return parent;
    KX::Application* application = PopupApp();
    return application ? application->GetTreeRoot().Get() : nullptr;
}

}  // namespace

// m_PopupGroup is always the group handed out last, so a third popup queues behind the second and
// not beside it. Callers should make their checks first and fill the group at once: an empty group
// counts as ended, and the next popup would start on the tree while an earlier one still runs.
std::shared_ptr<KX::ModifierGroup> MazTrophyManager::NextPopupGroup() {
    std::shared_ptr<KX::ModifierGroup> group;
    if (m_PopupGroup && m_PopupGroup->HasContents()) {
        group = m_PopupGroup->AtEndGroup(KX::utf8string());
    } else {
        KX::Application* application = PopupApp();
        // The conditional makes a temporary pointer, which the const reference keeps alive until
        // the end of this block.
        const std::shared_ptr<KX::AnimTree>& tree = application ? application->GetAnimTree() : nullptr;
        if (!tree) return nullptr;
        group = tree->AddGroup(KX::utf8string());
    }
    m_PopupGroup = group;
    return group;
}

// Builds the nodes at once but leaves them invisible, then hangs the whole animation on the group,
// so a queued popup waits unseen in the tree until its turn.
void MazTrophyManager::ShowTrophyPopup(int index, KX::GameNode* parent) {
    parent = OrTreeRoot(parent);
    if (!parent || !IsListed(index, "ShowTrophyPopup")) return;
    std::shared_ptr<KX::ModifierGroup> group = NextPopupGroup();
    if (!group) return;
    // Read when the popup is ordered, so one that waits in the queue shows the figures of that
    // moment.
    const int goal = GetGoal(index);
    const int progress = GetProgress(index);
    const std::string number = std::to_string(index + 1);

    KX::SmartPtr<KX::BorderSprite> panel = Panel("trophee_prompt:ui", kTrophyPanelY);
    KX::SmartPtr<KX::Sprite> icon(new KX::Sprite(
        0.0f, 0.0f, KX::GetImageResource(KX::utf8string(("trophy_icon_" + number + ":trophies_ui").c_str()))));
    icon->SetAnchorKind(KX::AnchorPoint::Center);
    icon->SetUniformScale(0.4f);
    KX::SmartPtr<KX::Label> title = PopupLabel("main_stroke_font:fonts@60", kGold, &kDarkRed);
    KX::SmartPtr<KX::Label> description = PopupLabel("main_stroke_font:fonts@40", kBlue, nullptr);
    panel->AddChild(icon.Get());
    panel->AddChild(title.Get());
    panel->AddChild(description.Get());
    parent->AddChild(panel.Get());
    title->SetText(WithGoalAndProgress(PopupText(AchievedOr("TROPHY" + number + "_TITLE")), goal, progress));
    description->SetText(
        WithGoalAndProgress(PopupText(AchievedOr("TROPHY" + number + "_DESCRIPTION")), goal, progress));

    // The widths can only be measured once the texts are set. Positions count from the panel's
    // middle: with an icon 100 wide and texts 400 wide the panel opens to 580, the icon rests at
    // -240 and both labels are centred at 25.
    const float w = std::max(title->GetWidth(), description->GetWidth());
    const float i = icon->GetWidth();
    const float width = i + 80.0f + w;
    const float restX = i / 2.0f - width / 2.0f;
    for (KX::Label* label : {title.Get(), description.Get()}) label->SetX(i / 4.0f + restX + w / 2.0f + 40.0f);
    title->SetY(-42.0f);
    description->SetY(20.0f);
    // The icon is missing from this list because no step fades it by itself; it is left to the
    // panel's fade.
    for (KX::Sprite* node : {static_cast<KX::Sprite*>(panel.Get()), static_cast<KX::Sprite*>(title.Get()),
                             static_cast<KX::Sprite*>(description.Get())})
        node->SetAlpha(0.0f);

    // AtEnd starts a step when the one it is called on ends, Also starts one beside it, and both
    // give back the step just added. Steps that later ones hang on are therefore kept in
    // variables. Apart from the time the sparkle takes, the chain lasts 300 + 300 + 430 + 2500 +
    // 200 + 300 + 300 = 4330 ms.
    const KX::Easing easeIn = DialogSteps::EaseIn();
    const KX::Easing easeOut = DialogSteps::EaseOut();
    // 1: the panel fades in while the icon turns.
    std::shared_ptr<KX::Modifier> turnIn = Turn(icon.Get(), -180.0f, -90.0f, easeOut);
    group->AtEnd(DialogSteps::Alpha(panel.Get(), 1.0f, kTurnMs))->Also(turnIn);
    // 2: the sound and the sparkle.
    std::shared_ptr<KX::Modifier> sparkle = Sparkle(panel.Get());
    turnIn->AtEnd(DialogSteps::Sound(KX::utf8string(kPopupSound)))->Also(sparkle);
    // 3: the panel opens while the icon turns to rest at its place.
    std::shared_ptr<KX::Modifier> iconOut = DialogSteps::MoveXTo(icon.Get(), restX, kTurnMs, easeOut);
    // Opening waits for the end of the sparkle, not of the sound.
    sparkle->AtEnd(Widen(panel.Get(), kClosedWidth, width, easeOut))
        ->Also(Turn(icon.Get(), -90.0f, 0.0f, easeIn))
        ->Also(iconOut);
    // 4: the texts appear while the panel squashes.
    std::shared_ptr<KX::Modifier> textIn = DialogSteps::Alpha(title.Get(), 1.0f, kTextFadeMs);
    iconOut->AtEnd(textIn)->Also(DialogSteps::Alpha(description.Get(), 1.0f, kTextFadeMs));
    // The five squashes take 130 + 90 + 70 + 70 + 70 = 430 ms and outlast the 200 ms text fade,
    // which is why the hold hangs on the last of them. That last one brings the panel back to its
    // plain scale of 1.
    std::shared_ptr<KX::Modifier> squash = textIn->Also(Squash(panel.Get(), 1.2f, 0.8f, 130));
    squash = squash->AtEnd(Squash(panel.Get(), 0.8f, 1.2f, 90));
    squash = squash->AtEnd(Squash(panel.Get(), 1.1f, 0.9f, 70));
    squash = squash->AtEnd(Squash(panel.Get(), 0.9f, 1.1f, 70));
    squash = squash->AtEnd(Squash(panel.Get(), 1.0f, 1.0f, 70));
    // 5 and 6: the hold, then the texts go.
    std::shared_ptr<KX::Modifier> textOut = DialogSteps::Alpha(title.Get(), 0.0f, kTextFadeMs);
    squash->AtEnd(DialogSteps::Wait(kTrophyHoldMs))
        ->AtEnd(textOut)
        ->Also(DialogSteps::Alpha(description.Get(), 0.0f, kTextFadeMs));
    // 7: the panel closes while the icon turns back to the middle.
    std::shared_ptr<KX::Modifier> iconBack = DialogSteps::MoveXTo(icon.Get(), 0.0f, kTurnMs, easeIn);
    // Closing runs the opening backwards: the icon went from -180 over -90 to 0 degrees and now
    // returns the same way, and the panel goes back to kClosedWidth.
    textOut->AtEnd(Widen(panel.Get(), width, kClosedWidth, easeIn))
        ->Also(Turn(icon.Get(), 0.0f, -90.0f, easeOut))
        ->Also(iconBack);
    // 8: the panel fades out, and goes with its nodes.
    std::shared_ptr<KX::Modifier> fadeOut = DialogSteps::Alpha(panel.Get(), 0.0f, kTurnMs);
    iconBack->AtEnd(fadeOut)->Also(Turn(icon.Get(), -90.0f, -180.0f, easeIn));
    // Hung on the fade, so the panel is not taken away while it can still be seen.
    fadeOut->AtEnd(RemoveNode(panel.Get()));
}

void MazTrophyManager::ShowProductUnlockPopup(const KX::utf8string& product, int level, KX::GameNode* parent) {
    parent = OrTreeRoot(parent);
    if (!parent) return;
    // Levels map to the letters "a" to "z", so 1 and 26 are the limits. The check comes before
    // NextPopupGroup so that a refused popup leaves no empty group in the queue.
    if (level < 1 || level > 26) {
        KX_LOG_WARNING("ShowProductUnlockPopup: upgrade level %d of \"%s\" has no letter; no popup", level,
                       product.c_str());
        return;
    }
    std::shared_ptr<KX::ModifierGroup> group = NextPopupGroup();
    if (!group) return;
    // Level 2 of a product "x" gives "x-b". The sum of a letter and a number is an int, so it has
    // to be cast back to a character before it can be appended.
    const std::string upgrade = std::string(product.c_str()) + "-" + static_cast<char>('a' + level - 1);
    // The room picks both the picture and the description; without a profile it is the room of
    // episode 1.
    const MazPlayer* player = Profile();
    const std::string room = Player::GetEpisodeRoom(player ? player->GetEpisode() : 1).c_str();

    KX::SmartPtr<KX::BorderSprite> panel = Panel("hint_trophy_popup:ui", kProductPanelY);
    parent->AddChild(panel.Get());
    KX::SmartPtr<KX::Sprite> picture(
        new KX::Sprite(0.0f, -3.4f, KX::GetImageResource(KX::utf8string((upgrade + ":" + room + "_choices").c_str()))));
    picture->SetAnchorKind(KX::AnchorPoint::Center);
    picture->SetUniformScale(0.9f);
    KX::SmartPtr<KX::Label> title = PopupLabel("main_stroke_font:fonts@60", kGold, &kDarkRed);
    KX::SmartPtr<KX::Label> description = PopupLabel("main_stroke_font:fonts@40", kBlue, nullptr);
    // Wrapping has to be set before the width is measured below, or a long description would
    // stretch the panel past the 800 limit.
    description->SetWrapStyle(1);
    description->SetMaxWidth(800.0f);
    panel->AddChild(picture.Get());
    panel->AddChild(title.Get());
    panel->AddChild(description.Get());
    KX::utf8string heading = PopupText(KX::utf8string("PRODUCT_UNLOCKED"));
    // Line breaks become spaces so that the heading stays on one line above the description.
    heading.Replace(KX::utf8string("\n"), KX::utf8string(" "));
    title->SetText(heading);
    description->SetText(PopupText(KX::utf8string(("PRODUCT_" + room + "_" + upgrade).c_str())));
    panel->SetRoundPos(true);
    picture->SetRoundPos(true);

    // With a picture 100 wide and texts 400 wide, total is 520 and the panel 620. The picture then
    // stands at -210 and the labels are centred at about 46.7, which leaves a gap of about 6.7
    // between picture and text.
    const float w = std::max(title->GetWidth(), description->GetWidth());
    const float p = picture->GetWidth();
    const float total = p + 20.0f + w;
    panel->SetWidth(total + 100.0f);
    picture->SetX(p / 2.0f - total / 2.0f);
    for (KX::Label* label : {title.Get(), description.Get()})
        label->SetX(p / 2.0f + (p / 2.0f - total / 2.0f) + w / 2.0f + 20.0f / 3.0f);
    title->SetY(-44.0f);
    description->SetY(26.0f);
    // The panel is anchored at its centre, so at minus its full height its lower edge is still
    // half a height above 0. It waits there for its turn, and leaves to the same place.
    const float above = -panel->GetHeight();
    panel->SetY(above);

    // Sliding in, holding, sliding out and the closing pause take 2000 + 2000 + 2000 + 250 = 6250
    // ms.
    std::shared_ptr<KX::Modifier> in =
        group->AtEnd(DialogSteps::MoveTo(panel.Get(), panel->GetX(), kProductPanelY, kSlideMs, DialogSteps::EaseOut()));
    // Weak pointers, because the steps run later and must not keep the labels alive or touch them
    // once they are gone.
    const KX::WeakPtr<KX::Label> weakTitle(title.Get());
    const KX::WeakPtr<KX::Label> weakDescription(description.Get());
    // Position rounding of the labels is switched on when the panel comes to rest and off again
    // when it starts to leave.
    const auto rounding = [weakTitle, weakDescription](bool on) {
        return KX::CreateFunctionModifier([weakTitle, weakDescription, on] {
            for (const KX::WeakPtr<KX::Label>& weak : {weakTitle, weakDescription})
                if (KX::SmartPtr<KX::Label> label = weak.Lock()) label->SetRoundPos(on);
        });
    };
    // Kept in a variable because the way out hangs on this wait; the length of the sparkle or the
    // sound does not delay it.
    std::shared_ptr<KX::Modifier> hold = DialogSteps::Wait(kProductHoldMs);
    in->AtEnd(DialogSteps::Sound(KX::utf8string(kPopupSound)))
        ->Also(Sparkle(picture.Get()))
        ->Also(rounding(true))
        ->Also(hold);
    std::shared_ptr<KX::Modifier> out =
        DialogSteps::MoveTo(panel.Get(), panel->GetX(), above, kSlideMs, DialogSteps::EaseIn());
    hold->AtEnd(rounding(false))->Also(out);
    // The pause comes after the panel has been removed, as a short gap before the next popup in
    // the queue.
    out->AtEnd(RemoveNode(panel.Get()))->AtEnd(DialogSteps::Wait(kQueuePauseMs));
}
