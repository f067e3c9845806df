// The trophy room's interactive half: the hover look, the selection by a
// click with the selected trophy's texts, and the information box that drops
// in and grows when a locked trophy is chosen.

#include <algorithm>
#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/Object.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/scenes/TrophyScene.h"

namespace {

// Below this the box's description is no longer read comfortably.
constexpr float kSmallestFitTextSize = 8.0f;
// Sizes drop in whole steps of this, so the last one reached can lie a little above the floor.
constexpr float kFitStep = 2.0f;
// The box lands this far right on the window, and this far above its bottom.
constexpr float kLandingX = 0.65f;
constexpr float kLandingMargin = 12.0f;

std::shared_ptr<KX::Modifier> CreateSetEnabledModifier(KX::Button* button, bool enabled) {
    KX::WeakPtr<KX::Button> weak(button);
    // The button changes when the modifier's turn comes, not when it is created. The weak pointer
    // lets the button be gone by then.
    return KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(button), [weak, enabled] {
        if (KX::SmartPtr<KX::Button> alive = weak.Lock()) alive->SetEnabled(enabled);
    });
}

// Puts the node `distance` units above the point and lets it fall onto it.
std::shared_ptr<KX::Modifier> CreateDropInModifier(KX::GameNode* node, float distance, const KX::Pointf& target, int ms,
                                                   const KX::Easing& easing) {
    auto drop =
        std::make_shared<KX::ModifierLocationLine>(target.x, target.y - distance, target.x, target.y, ms, easing);
    drop->SetClient(node);
    return drop;
}

std::shared_ptr<KX::Modifier> MakeMoveXModifier(KX::GameNode* node, float from, float to, int ms) {
    auto move = std::make_shared<KX::ModifierLocationLine>(from, 0.0f, to, 0.0f, ms, KX::Easing());
    // Leaves the node's y alone; the zeros given for it are not applied.
    move->setY = false;
    move->SetClient(node);
    return move;
}

int ForcedLineCount(const KX::utf8string& text) {
    const std::string& bytes = text.Bytes();
    // An empty text counts as one line and "a\nb" as two. Counting bytes is enough, as a line feed
    // never occurs inside a longer UTF-8 character.
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

// The smaller of the two keeps every index inside m_Trophies: a script count of 12 with 10 objects
// found gives 10.
int TrophyScene::ExaminedCount() const { return std::min(CountTrophies(), m_Trophies.Count()); }

int TrophyScene::HitTrophy(const KX::MouseMessageData& mouse, bool refreshIcons) {
    // A count raised since the scene was made gives the later trophies no
    // priority of their own.
    const auto priority = [this](int i) { return i < m_TrophyPriority.Count() ? m_TrophyPriority[i] : -1; };
    int taken = -1;
    for (int i = 0, count = ExaminedCount(); i < count; ++i) {
        Object& trophy = *m_Trophies[i];
        // The comparison is strict, so among equal priorities the lowest index wins: with trophies
        // 2 and 5 both under the point, 2 is taken. The loop does not stop at a hit, since a later
        // trophy may have a lower priority and the icons still need refreshing.
        if (trophy.IsVisible() && trophy.IsInside(mouse.x, mouse.y) && (taken < 0 || priority(i) < priority(taken)))
            taken = i;
        if (refreshIcons) SetIcon(trophy, i);
    }
    return taken;
}

bool TrophyScene::OnMouseMove(const KX::MouseMessageData& mouse) {
    if (CountTrophies() <= 0) return false;
    for (int i = 0, count = ExaminedCount(); i < count; ++i) {
        // No record is kept of the trophy hovered last, so all are reset before one is enlarged.
        // The hit test below therefore meets each of them at scale 1.
        m_Trophies[i]->SetRGB(KX::Color::White);
        m_Trophies[i]->SetUniformScale(1.0f);
    }
    const int taken = HitTrophy(mouse, false);
    if (taken >= 0) m_Trophies[taken]->SetUniformScale(kHoverScale);
    return taken >= 0;
}

bool TrophyScene::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    // Gives the trophy its hover look even when no move came before the press, as with a touch.
    OnMouseMove(mouse);
    return false;
}

bool TrophyScene::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    SelectTrophyAt(mouse);
    return false;
}

bool TrophyScene::SelectTrophyAt(const KX::MouseMessageData& mouse) {
    OnMouseMove(mouse);
    Object* trophy = nullptr;
    if (CountTrophies() > 0) {
        // m_HitIndex holds the hit only during this call. Both branches below set it back to -1;
        // the lasting choice is m_SelectedIndex.
        m_HitIndex = HitTrophy(mouse, true);
        if (m_HitIndex >= 0) trophy = m_Trophies[m_HitIndex].Get();
    }
    if (trophy) {
        SetIcon(*trophy, m_HitIndex);
        PlaceSelectionFrame(*trophy);
    } else {
        m_SelectionFrame->SetVisible(false);
    }
    // The default texts go in first, so that a click beside all trophies leaves them standing.
    if (m_TitleLabel) m_TitleLabel->SetText(Text(KX::utf8string("TROPHY_HEADER_DEFAULT")));
    if (m_DescriptionLabel) m_DescriptionLabel->SetText(Text(KX::utf8string("TROPHY_TEXT_DEFAULT")));
    KX::utf8string counter;
    if (trophy) {
        // Must be set before the texts are fetched, because the three getters below take no
        // argument and read this member.
        m_SelectedIndex = m_HitIndex;
        m_HitIndex = -1;
        if (m_TitleLabel) m_TitleLabel->SetText(GetTitleText());
        if (m_DescriptionLabel) m_DescriptionLabel->SetText(GetDescriptionText());
        counter = GetCounterText();
        // Comes after the scene's own labels are filled; an achieved trophy leaves the box as it
        // is.
        if (!IsAchieved(m_SelectedIndex)) OpenTextBox();
    } else {
        m_HitIndex = -1;
        // A click that hits nothing also drops the earlier selection, after which the text getters
        // return empty strings.
        m_SelectedIndex = -1;
    }
    MoveDescriptionLabel(!counter.IsEmpty());
    if (m_CounterLabel) m_CounterLabel->SetText(counter);
    return trophy != nullptr;
}

void TrophyScene::PlaceSelectionFrame(Object& trophy) {
    const KX::Pointf& overhead = trophy.GetOverheadPosition();
    m_SelectionFrame->SetLocation(trophy.GetX() + overhead.x, trophy.GetY() + overhead.y);
    m_SelectionFrame->SetVisible(trophy.IsVisible());
    // Drawn over its trophy, the shine with it.
    KX::GameNode::InsertAfter(&trophy, m_SelectionFrame.Get());
}

void TrophyScene::MoveDescriptionLabel(bool withCounter) {
    if (!m_DescriptionLabel) return;
    // The label's own description supplies both heights: "y2" when a counter is shown with it,
    // "y1" when it stands alone. A missing number puts the label at 0.
    const KX::LuaVar y = m_DescriptionLabel->GetTable().Get(withCounter ? "y2" : "y1");
    m_DescriptionLabel->SetY(y.IsNumber() ? static_cast<float>(y.ToNumber()) : 0.0f);
}

// ---------------------------------------------------------------------------
// Texts

KX::utf8string TrophyScene::WithNumbers(KX::utf8string text, bool withProgress) const {
    MazPlayer* player = GetCurrentMazPlayer();
    MazTrophyManager* manager = player ? player->GetTrophyManager() : nullptr;
    // Without a manager the placeholders %g and %p stay in the text.
    if (!manager) return text;
    const int goal = manager->GetGoal(m_SelectedIndex);
    // Progress is asked for only where the text may show it; titles pass false and get the goal
    // alone.
    const int progress = withProgress ? manager->UpdateTrophy(m_SelectedIndex, false) : 0;
    const KX::utf8string separator = KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL"));
    // With a comma as the separator a goal of 1500 appears as "1,500".
    text.Replace(KX::utf8string("%g"), KX::FormatGroupedInteger(goal, separator));
    if (withProgress) text.Replace(KX::utf8string("%p"), KX::FormatGroupedInteger(progress, separator));
    return text;
}

KX::utf8string TrophyScene::GetTitleText() const {
    if (m_SelectedIndex < 0) return KX::utf8string();
    KX::utf8string id(("TROPHY" + std::to_string(m_SelectedIndex + 1) + "_TITLE").c_str());
    // The achieved title is optional: index 2 uses "TROPHY3_TITLE_ACHIEVED" if that text exists,
    // otherwise "TROPHY3_TITLE". GetDescriptionText makes no such check.
    if (IsAchieved(m_SelectedIndex) && HasText(id + "_ACHIEVED")) id = id + "_ACHIEVED";
    return WithNumbers(Text(id), false);
}

KX::utf8string TrophyScene::GetDescriptionText() const {
    if (m_SelectedIndex < 0) return KX::utf8string();
    const char* tail = IsAchieved(m_SelectedIndex) ? "_DESCRIPTION_ACHIEVED" : "_DESCRIPTION";
    return WithNumbers(Text(KX::utf8string(("TROPHY" + std::to_string(m_SelectedIndex + 1) + tail).c_str())), true);
}

KX::utf8string TrophyScene::GetCounterText() const {
    // An empty counter also tells SelectTrophyAt to place the description at its height without a
    // counter.
    if (m_SelectedIndex < 0 || IsAchieved(m_SelectedIndex)) return KX::utf8string();
    const KX::utf8string id(("TROPHY" + std::to_string(m_SelectedIndex + 1) + "_COUNTER").c_str());
    return HasText(id) ? WithNumbers(Text(id), true) : KX::utf8string();
}

// ---------------------------------------------------------------------------
// The information box

void TrophyScene::OnOpenerClicked(bool open) {
    if (open) OpenTextBox();
}

void TrophyScene::FitTextBoxDescription() {
    auto* box = FindRequiredChild<KX::Sprite>("text_box");
    auto* label = box ? box->FindChild<KX::Label>(KX::utf8string("description"), true) : nullptr;
    if (!label) return;
    // A line break of the text's own, or a word too wide at any size, would
    // keep the loop going for ever.
    const float floor = std::max(kSmallestFitTextSize, m_DescriptionTextSize / 2.0f);
    const int forcedLines = ForcedLineCount(label->GetText());
    // Aims at one line, or at as many as the text's own breaks force: a text with one break is
    // done at two lines.
    while (label->GetLineCount() > std::max(1, forcedLines) && label->GetTextSize() - kFitStep >= floor)
        label->SetTextSize(label->GetTextSize() - kFitStep);
}

void TrophyScene::OpenTextBox() {
    auto* box = FindRequiredChild<KX::Sprite>("text_box");
    if (!box) return;
    auto* icon = box->FindChild<KX::Sprite>(KX::utf8string("icon"), true);
    auto* info = box->FindChild<KX::Sprite>(KX::utf8string("infoParent"), true);
    auto* opener = FindRequiredChild<KX::Button>("opener");
    auto* opener2 = FindRequiredChild<KX::Button>("opener2");
    // Undoes the shrinking done for the trophy shown before; without it a short text would keep a
    // long one's small size.
    if (auto* description = box->FindChild<KX::Label>(KX::utf8string("description"), true))
        description->SetTextSize(m_DescriptionTextSize);
    FitTextBoxDescription();

    const KX::Pointf window = WindowSize();
    // In a window of 2048 by 1536 a box 235 high lands at x 1331.2 and y 1536 - 117.5 - 12 =
    // 1406.5.
    const KX::Pointf landing(kLandingX * window.x, window.y - box->GetHeight() / 2.0f - kLandingMargin);
    const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    // Must precede the attaching of the new group, which bears the same name and would be
    // cancelled with the old one.
    if (tree) tree->CancelAllAnimations(KX::utf8string("showtextbox"));
    auto group = std::make_shared<KX::ModifierGroup>(KX::utf8string("showtextbox"));
    // Only a box narrower than its full width is animated. For an open one the group stays empty,
    // and just the description is fitted anew.
    if (m_TextBoxWidth > box->GetWidth()) {
        std::shared_ptr<KX::Modifier> locked = group->AtEnd(CreateSetEnabledModifier(opener, false));
        group->AtEnd(CreateSetEnabledModifier(opener2, false));
        std::shared_ptr<KX::Modifier> drop = locked->AtEnd(
            CreateDropInModifier(box, kDropDistance, landing, kDropMs, KX::Easing(KX::EaseFlat, KX::EaseLinear)));
        auto grow = std::make_shared<KX::ModifierLocationLine>(kClosedBoxWidth, kClosedBoxHeight, m_TextBoxWidth,
                                                               m_TextBoxHeight, kGrowMs, KX::Easing());
        grow->SetClient(box);
        // Redirects the location modifier to the box's size: its x drives the width and its y the
        // height.
        KX::ModifierLocation::UseSizeSetter(grow);
        drop->AtEnd(grow);
        if (icon) grow->Also(MakeMoveXModifier(icon, 0.0f, m_TextBoxIconX, kGrowMs));
        auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, 1.0f, kInfoFadeMs);
        fade->SetClient(info);
        grow->Also(fade);
        // The slide hangs on the fade, not on the growth. Counted from the drop's start, growth
        // begins at 400 ms, the slide at 400 + 180 = 580 ms, and they end at 800 and 980 ms.
        // "opener2" is enabled as the slide begins.
        fade->AtEnd(MakeMoveXModifier(box, landing.x, m_TextBoxPosition.x, kSlideMs))
            ->Also(CreateSetEnabledModifier(opener2, true));
    }
    // A closing animation still running would work against the opening one.
    if (tree) tree->CancelAllAnimations(KX::utf8string("hidetextbox"));
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) root->Also(group);
}
