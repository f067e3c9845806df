/*
 * Shows a hint box beside a target sprite, with an arrow towards it, and decides which mouse input
 * still reaches the level. Setup finds the child nodes, SetDescription fills in the texts, OnShow
 * pauses the level and Layout chooses the place. The mouse handlers share two questions, whether
 * the input is blocked and whether a click here would close the hint, and both are answered from
 * the description's flags. Close records and reports the hint, and OnHidden releases the pause.
 * The description is shared state: placing the box can write the chosen pointer and anchor back
 * into it.
 */
#include "source/dialogs/HintDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/profile/Player.h"

namespace {

using Description = HintDialogDescription;

// Layout cancels under this name what AnimateArrow starts, so both have to use the same one.
constexpr const char* kArrowAnimation = "DiagonalArrow";
constexpr float kWaveAmplitude = 8.0f;
constexpr int kWavePeriodMs = 600;
constexpr float kFarAway = 99999.0f;
constexpr float kFullTurn = 6.2831855f;

// Pairs a child's name with the member that holds it, so that Setup can fill the four arrows in
// one loop.
struct ChildName {
    const char* name;
    KX::SmartPtr<KX::Sprite> HintDialog::*arrow;
};

// Clamp(v, max) of the placement: nothing when not positive, at most max.
float ClampExtent(float value, float max) { return value > 0.0f ? std::min(value, max) : 0.0f; }

// Relies on the four corner values being consecutive, from top left to bottom right; the centred
// and automatic pointers have to lie outside that range.
bool IsCorner(int pointerType) {
    return pointerType >= Description::PointerTopLeft && pointerType <= Description::PointerBottomRight;
}

// A subject the player can click: live, shown with every node above it, and,
// for a level object, taking clicks.
bool IsClickableSubject(const KX::SmartPtr<KX::Sprite>& subject) {
    if (!subject || subject->IsObsolete()) return false;
    for (const KX::GameNode* node = subject.Get(); node; node = node->GetParent())
        if (!node->IsVisible()) return false;
    auto* object = dynamic_cast<SpriteExt*>(subject.Get());
    // A subject that is not a SpriteExt has no click state to ask about, so being shown is enough
    // for it.
    return !object || (object->IsClickable() && object->IsInputActive());
}

// The top on screen of the level's head-up bar as it is drawn (its parts'
// tops), or `screenHeight` where no level shows one.
float HudTop(float screenHeight) {
    Level* level = GetCurrentLevel();
    KX::Sprite* bar = level ? level->GetGuiBar() : nullptr;
    if (!bar || bar->IsObsolete()) return screenHeight;
    // The walk starts at the bar itself, so a hidden bar and a hidden ancestor both count as no
    // bar.
    for (const KX::GameNode* node = bar; node; node = node->GetParent())
        if (!node->IsVisible()) return screenHeight;
    // Takes the highest visible direct child. Parts at 690 and 705 on a screen 768 high give 690;
    // with no usable part the screen height is returned and nothing gets cut off.
    float top = screenHeight;
    for (KX::GameNode* child = bar->GetFirstChild(); child; child = child->GetNextSibling()) {
        auto* part = dynamic_cast<KX::Sprite*>(child);
        if (!part || !part->IsVisible() || part->GetHeight() <= 0.0f) continue;
        top = std::min(top, part->GetGlobalTopLeft().y);
    }
    return std::max(top, 0.0f);
}

// The area without the part of it that lies over the head-up bar.
KX::Rectf AboveHud(const KX::Rectf& area, float hudTop) {
    KX::Rectf above = area;
    // Only an area that crosses the bar's top is shortened. With the bar at 700, an area from 0 to
    // 768 becomes 700 high, while one that starts at 720 stays as it is.
    if (above.y < hudTop && above.y + above.height > hudTop) above.height = hudTop - above.y;
    return above;
}

void AddNeverShow(const KX::utf8string& hintId) {
    // Without a current player nothing is recorded.
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(hintId);
}

}  // namespace

HintDialog::HintDialog()
    : m_TipHeaderLabel(new KX::Label()), m_TipTextLabel(new KX::Label()), m_OkButton(new KX::Button()) {
    BindLuaClass("HintDialog");
    playShowHideSound = false;
    doDarkenBackground = darkenBackground;
    // The dialog is not modal, so ShouldBlockInput decides event by event what the level may
    // receive.
    SetModal(false);
}

HintDialog::~HintDialog() = default;

KX::Sprite* HintDialog::GetArrow(int pointerType) const {
    // The pointer type names the corner of the box that carries the arrow: with a top-left pointer
    // the box stands below and to the right of its target. Centred and automatic pointers have no
    // arrow and give null.
    switch (pointerType) {
        case Description::PointerTopLeft: return m_ArrowTopLeft.Get();
        case Description::PointerTopRight: return m_ArrowTopRight.Get();
        case Description::PointerBottomLeft: return m_ArrowBotLeft.Get();
        case Description::PointerBottomRight: return m_ArrowBotRight.Get();
        default: return nullptr;
    }
}

KX::utf8string HintDialog::TextOf(const KX::utf8string& id) const {
    // The scene's texts come first, then the application's. With neither, the id itself is shown,
    // so the label is not left empty.
    KX::DataManager* data = nullptr;
    if (KX::Scene* scene = GetScene()) data = scene->GetDataManager();
    if (!data) {
        KX::Application* application = KX::Application::GetMain();
        data = application ? application->GetDataManager().get() : nullptr;
    }
    return data ? data->GetText(id) : id;
}

// ---------------------------------------------------------------------------
// Setup and description

void HintDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // A description without one of the children still shows the hint; the
    // steps that need the child are skipped.
    auto found = [this](const char* name) {
        KX::GameNode* node = FindChild(KX::utf8string(name), true);
        if (!node) KX_LOG_ERROR("The hint dialog \"%s\" has no \"%s\"; it goes without", GetName().c_str(), name);
        return node;
    };
    // These assignments replace the nodes made in the constructor, even with null when a child is
    // missing or has another type. That is why the later steps test each part before using it.
    m_TipHeaderLabel = dynamic_cast<KX::Label*>(found("tipHeader_Label"));
    m_TipTextLabel = dynamic_cast<KX::Label*>(found("tipText_Label"));
    m_OkButton = dynamic_cast<KX::Button*>(found("OK_Button"));
    static const ChildName kArrows[] = {{"arrow_topLeft", &HintDialog::m_ArrowTopLeft},
                                        {"arrow_topRight", &HintDialog::m_ArrowTopRight},
                                        {"arrow_botLeft", &HintDialog::m_ArrowBotLeft},
                                        {"arrow_botRight", &HintDialog::m_ArrowBotRight}};
    for (const ChildName& arrow : kArrows) this->*arrow.arrow = dynamic_cast<KX::Sprite*>(found(arrow.name));
    if (m_OkButton) {
        // The button belongs to the dialog's tree, so a strong reference in its handler would form
        // a cycle and keep the dialog alive.
        KX::WeakPtr<HintDialog> self(this);
        m_OkButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<HintDialog> dialog = self.Lock()) dialog->Close();
        });
    }
}

void HintDialog::SetDescription(const std::shared_ptr<HintDialogDescription>& description) {
    // Has to come after Setup, since the texts go into the labels found there. A null description
    // is accepted and leaves the hint without placement or input rules.
    m_Description = description;
    if (!description) return;
    // The header depends on the button: a hint with one is titled as a tip, a hint without one as
    // an instruction.
    const KX::utf8string& header =
        description->HasFlag(Description::ShowButton) ? hintTipTextId : hintInstructionTextId;
    if (m_TipHeaderLabel) m_TipHeaderLabel->SetText(TextOf(header));
    // The hint's id serves both as the id of its text and as the key under which the player's
    // record keeps it.
    if (m_TipTextLabel) m_TipTextLabel->SetText(TextOf(description->hintId));
    if (Level* level = GetCurrentLevel()) {
        for (const KX::WeakPtr<KX::Sprite>& subject : description->subjects) {
            const KX::SmartPtr<KX::Sprite> live = subject.Lock();
            // A subject may be the very object the player is holding down when the hint arrives,
            // and that press is dropped. The test for a live subject comes first, so an expired
            // one cannot match when nothing is pressed.
            if (live && live.Get() == static_cast<KX::Sprite*>(level->GetPressedObject())) level->CancelPress();
        }
    }
    if (description->HasFlag(Description::DoDarkenBackground)) DarkenBackground();
}

// ---------------------------------------------------------------------------
// Showing and closing

void HintDialog::OnShow() {
    MazDialog::OnShow();
    const bool withButton = m_Description && m_Description->HasFlag(Description::ShowButton);
    // This visibility steers later steps too: SizeAndPlace reserves height for a visible button,
    // and with a hidden one a click on the box closes the hint.
    if (m_OkButton) m_OkButton->SetVisible(withButton);
    // Recorded as soon as the hint is shown, so it counts even if Close does not run.
    if (m_Description) AddNeverShow(m_Description->hintId);
    // Paired with DecPaused in OnHidden; the two have to stay balanced or the level's pause count
    // drifts.
    if (Level* level = GetCurrentLevel()) level->IncPaused();
}

void HintDialog::Close() {
    // Held: the removal may drop the last reference, and the callbacks run after it.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // A copy of the pointer keeps the flags, the hook and the callback usable after the base's
    // close.
    const std::shared_ptr<HintDialogDescription> description = m_Description;
    // Guards against a stray click that would dismiss the hint as it appears. It holds for any
    // caller of Close, the button included, until Tick has counted past the limit.
    if (description && description->HasFlag(Description::CloseOnClickAnywhere) && m_ShownTime <= kCloseGuardMs) return;
    // A hint closes once: a close while it fades out only hurries its
    // removal, without saving or reporting it again.
    if (GetState() != kStateShown) {
        MazDialog::Close();
        return;
    }
    if (description) AddNeverShow(description->hintId);
    if (KX::Application* application = KX::Application::GetMain()) {
        if (KX::PlayerManager* players = application->GetPlayerManager().get()) players->SavePlayers(false);
    }
    // Inside a level the sound waits for OnHidden; elsewhere it plays here, because OnHidden plays
    // it only when there is a level.
    if (!GetCurrentLevel()) PlayCloseSound();
    MazDialog::Close();
    if (!description) return;
    // A hook set to the Lua value false counts as no hook; any other value that is present gets
    // called.
    if (description->closeHook.HasValue() &&
        !(description->closeHook.IsBoolean() && !description->closeHook.ToBoolean()))
        description->closeHook.Call();
    if (description->onClosed) description->onClosed(KX::utf8string(description->hintId));
}

void HintDialog::OnHidden() {
    MazDialog::OnHidden();
    // The pause taken in OnShow lasts through the fade-out and ends here, not in Close.
    if (Level* level = GetCurrentLevel()) {
        PlayCloseSound();
        level->DecPaused();
    }
}

void HintDialog::PlayCloseSound() {
    if (const std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(KX::Application::GetMain(), closeHintSoundId))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

void HintDialog::Tick(int elapsedMs) {
    MazDialog::Tick(elapsedMs);
    // This is the time the guard in Close compares against.
    m_ShownTime += elapsedMs;
    // Asked again on each tick, since the box or a subject can move under a mouse that rests.
    if (KX::GameWindowAbstract* window = GetGameWindow())
        m_CursorRequest.SetActive(WouldCloseAt(window->GetMousePosition()));
    // OnShow has paused the level; with this flag the hint itself passes time on to its subjects.
    if (!m_Description || !m_Description->HasFlag(Description::DoSubjectTick)) return;
    // Copied: a subject's tick may change the description's list.
    const KX::KXVector<KX::WeakPtr<KX::Sprite>> subjects = m_Description->subjects;
    for (const KX::WeakPtr<KX::Sprite>& subject : subjects)
        if (const KX::SmartPtr<KX::Sprite> live = subject.Lock()) live->TickNode(elapsedMs);
}

// ---------------------------------------------------------------------------
// Input

bool HintDialog::IsInside(float x, float y) {
    if (!m_Description) return false;
    // The box and the subjects count separately, each by its own flag. The base's test is named
    // explicitly because it covers the box alone, while this override may also cover the subjects.
    if (m_Description->HasFlag(Description::SelfCountsForIsInside) && KX::Sprite::IsInside(x, y)) return true;
    if (!m_Description->HasFlag(Description::SubjectCountsForIsInside)) return false;
    for (const KX::WeakPtr<KX::Sprite>& subject : m_Description->subjects)
        if (const KX::SmartPtr<KX::Sprite> live = subject.Lock(); live && live->IsInside(x, y)) return true;
    return false;
}

bool HintDialog::ShouldBlockInput(const KX::MouseMessageData& mouse) {
    if (!m_Description || !m_Description->HasFlag(Description::BlockInputToLevel)) return false;
    // Without the exception for subjects the whole level is blocked, wherever the mouse is.
    if (!m_Description->HasFlag(Description::UnblockInputToSubject)) return true;
    bool blocked = true;
    // Copied because a subject's mouse handler may change the list during the loop.
    const KX::KXVector<KX::WeakPtr<KX::Sprite>> subjects = m_Description->subjects;
    for (const KX::WeakPtr<KX::Sprite>& subject : subjects) {
        const KX::SmartPtr<KX::Sprite> live = subject.Lock();
        if (!live) continue;
        // Subjects are told of the mouse from here, even on a press or a release, so they can
        // react while the level is blocked. The loop does not stop at the first hit, so the
        // remaining subjects hear of it as well.
        if (auto* listener = dynamic_cast<KX::iInputListener*>(live.Get())) listener->OnMouseMove(mouse);
        if (live->IsInside(mouse.x, mouse.y)) blocked = false;
    }
    return blocked;
}

bool HintDialog::OffersAWayOut() {
    // Needs a description; WouldCloseAt checks for one before calling. It also tests for a close
    // on any click beforehand, so that flag is not looked at here.
    if (m_OkButton && m_OkButton->IsVisible()) return true;
    if (m_Description->HasFlag(Description::CloseOnClickInside)) return true;
    if (!m_Description->HasFlag(Description::CloseOnClickSubject)) return false;
    for (const KX::WeakPtr<KX::Sprite>& subject : m_Description->subjects)
        if (IsClickableSubject(subject.Lock())) return true;
    return false;
}

bool HintDialog::IsOverButtonlessBox(const KX::Pointf& point) {
    return !(m_OkButton && m_OkButton->IsVisible()) && KX::Sprite::IsInside(point.x, point.y);
}

bool HintDialog::WouldCloseAt(const KX::Pointf& point) {
    // Used for the cursor and for the actual click, so the cursor changes exactly where a release
    // would ask the hint to close.
    if (!m_Description) return false;
    if (m_Description->HasFlag(Description::CloseOnClickAnywhere)) return true;
    // Keeps the player from getting stuck. If the level is blocked and the hint closes only on a
    // click on its subject, but that subject is hidden, any click closes it.
    if (m_Description->HasFlag(Description::BlockInputToLevel) && !OffersAWayOut()) return true;
    if (IsOverButtonlessBox(point)) return true;
    // Inside follows the flags in IsInside, so it can include the subjects as well as the box.
    if (m_Description->HasFlag(Description::CloseOnClickInside) && IsInside(point.x, point.y)) return true;
    if (!m_Description->HasFlag(Description::CloseOnClickSubject)) return false;
    for (const KX::WeakPtr<KX::Sprite>& subject : m_Description->subjects)
        if (const KX::SmartPtr<KX::Sprite> live = subject.Lock(); live && live->IsInside(point.x, point.y)) return true;
    return false;
}

bool HintDialog::OnMouseMove(const KX::MouseMessageData& mouse) {
    // Comes first because it also forwards the move to the subjects.
    const bool blocked = ShouldBlockInput(mouse);
    m_CursorRequest.SetActive(WouldCloseAt(KX::Pointf(mouse.x, mouse.y)));
    if (blocked) {
        // The level finds nothing under a mouse this far away.
        if (Level* level = GetCurrentLevel()) level->OnMouseMove(KX::MouseMessageData(kFarAway, kFarAway, 0));
    }
    return blocked;
}

bool HintDialog::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    // A press on a box that closes with a click is the hint's, not the level's.
    const bool blocked = ShouldBlockInput(mouse) || IsOverButtonlessBox(KX::Pointf(mouse.x, mouse.y));
    m_CursorRequest.SetActive(WouldCloseAt(KX::Pointf(mouse.x, mouse.y)));
    return blocked;
}

bool HintDialog::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    // Close may drop the last reference to the dialog, and its members are still used afterwards.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Worked out before Close, whose callbacks may change the description or the subjects; the
    // answer has to match the hint the player clicked on.
    const bool blocked = ShouldBlockInput(mouse) || IsOverButtonlessBox(KX::Pointf(mouse.x, mouse.y));
    if (WouldCloseAt(KX::Pointf(mouse.x, mouse.y))) Close();
    m_CursorRequest.SetActive(false);
    return blocked;
}

void HintDialog::ResetInputState() { m_CursorRequest.Clear(); }

// ---------------------------------------------------------------------------
// Layout

KX::Rectf HintDialog::ChoosePlacementArea(float W, float H) {
    const KX::Rectf screen(0.0f, 0.0f, W, H);
    // A reference, not a copy: the pointer and anchor chosen below are stored in the description,
    // where SizeAndPlace and Layout read the pointer.
    Description& description = *m_Description;
    const KX::SmartPtr<KX::GameNode> target = description.target.Lock();
    auto* sprite = dynamic_cast<KX::Sprite*>(target.Get());
    // No live sprite to point at, or a centred hint without a point on it:
    // the whole screen.
    if (!sprite || (!description.HasAnchor() && description.pointerType == Description::PointerCentered)) return screen;

    const KX::Pointf topLeft = sprite->GetGlobalTopLeft();
    // A mirrored sprite has a negative scale and so a negative extent; the code below has to cope
    // with both signs.
    const float sw = sprite->GetWidth() * sprite->GetScaleX();
    const float sh = sprite->GetHeight() * sprite->GetScaleY();
    const KX::Pointf offset = description.targetOffset;

    if (!description.HasAnchor()) {
        // The margin takes the sign of the extent so that it widens the target outwards. With x at
        // 300, an extent of -100 and a margin of 10, L is 310 and R is 190.
        const float mx = sw < 0.0f ? -kTargetMargin : kTargetMargin;
        const float my = sh < 0.0f ? -kTargetMargin : kTargetMargin;
        const float L = topLeft.x + offset.x - mx;
        const float R = topLeft.x + offset.x + sw + mx;
        const float T = topLeft.y + offset.y - my;
        const float B = topLeft.y + offset.y + sh + my;
        // The four free corners around the target, in the order above left, above right, below
        // left, below right. In a window of 1024 by 768 with L 400, R 500, T 300 and B 400 they
        // measure 400 by 300, 524 by 300, 400 by 368 and 524 by 368.
        const KX::Rectf regions[4] = {
            KX::Rectf(0.0f, 0.0f, ClampExtent(std::min(L, R), W), ClampExtent(std::min(T, B), H)),
            KX::Rectf(std::max(L, R), 0.0f, ClampExtent(W - std::max(L, R), W), ClampExtent(std::min(T, B), H)),
            KX::Rectf(0.0f, std::max(T, B), ClampExtent(std::min(L, R), W), ClampExtent(H - std::max(T, B), H)),
            KX::Rectf(std::max(L, R), std::max(T, B), ClampExtent(W - std::max(L, R), W),
                      ClampExtent(H - std::max(T, B), H)),
        };
        // Region i: the pointer that leaves towards the target from it, and
        // the target's corner it points at.
        static constexpr int kPointers[4] = {Description::PointerBottomRight, Description::PointerBottomLeft,
                                             Description::PointerTopRight, Description::PointerTopLeft};
        static constexpr int kAnchors[4] = {KX::AnchorPoint::TopLeft, KX::AnchorPoint::TopRight,
                                            KX::AnchorPoint::BottomLeft, KX::AnchorPoint::BottomRight};
        // The largest area wins, and a tie keeps the earlier region. In the example above region 3
        // wins with 192832, so the arrow sits at the box's top left and points at the target's
        // bottom right.
        int region = 0;
        if (description.pointerType == Description::PointerAuto) {
            for (int i = 1; i < 4; ++i)
                if (regions[i].width * regions[i].height > regions[region].width * regions[region].height) region = i;
            description.pointerType = kPointers[region];
        } else {
            // The inverse of kPointers. It holds only while the corners are numbered 0 to 3 as top
            // left, top right, bottom left, bottom right: a bottom-right pointer, 3, gives region
            // 0.
            region = 3 - description.pointerType;
        }
        description.targetAnchor = KX::AnchorPoint(kAnchors[region]);
        return regions[region];
    }

    // Resolved on a copy, so the description keeps the anchor in its relative form for the next
    // layout.
    KX::AnchorPoint anchor = description.targetAnchor;
    anchor.Resolve(sw, sh);
    const float AX = topLeft.x + anchor.x + offset.x;
    const float AY = topLeft.y + anchor.y + offset.y;
    const int type = description.pointerType;
    if (type == Description::PointerCentered) {
        // The area is twice the box plus a little slack, centred on the point, so the box fits
        // with the point in its middle. A box of 300 by 200 gets an area of 604 by 404.
        const float w = GetWidth() + 2.0f;
        const float h = GetHeight() + 2.0f;
        return KX::Rectf(AX - w, AY - h, 2.0f * w, 2.0f * h);
    }
    KX::Rectf area;
    // The area starts a margin away from the point, on the side opposite the arrow. For a point at
    // (600, 500) and a margin of 10, a bottom-right pointer gets 590 by 490 from the window's
    // origin.
    const bool left = type == Description::PointerTopLeft || type == Description::PointerBottomLeft;
    const bool top = type == Description::PointerTopLeft || type == Description::PointerTopRight;
    area.x = left ? AX + kTargetMargin : 0.0f;
    area.width = left ? W - (AX + kTargetMargin) : AX - kTargetMargin;
    area.y = top ? AY + kTargetMargin : 0.0f;
    area.height = top ? H - (AY + kTargetMargin) : AY - kTargetMargin;
    // An automatic pointer is neither left nor top, so the area above was computed as for a
    // bottom-right one; the type is recorded to match.
    if (type == Description::PointerAuto) description.pointerType = Description::PointerBottomRight;
    return area;
}

KX::Rectf HintDialog::SizeAndPlace(const KX::Rectf& area, float screenHeight, bool& textFits) {
    // Starts from the original size because one layout may call this several times, and an earlier
    // try must not shrink the next.
    SetWidth(originalWidth);
    SetHeight(originalHeight);
    float width = GetWidth();
    if (width > area.width) {
        width = area.width;
        SetWidth(width);
    }
    // Set before the text's height is read below, since the wrapping decides that height. A box
    // 500 wide leaves 300 for the text.
    if (m_TipTextLabel) m_TipTextLabel->SetMaxWidth(std::max(width - 200.0f, 1.0f));
    for (KX::GameNode* node :
         {static_cast<KX::GameNode*>(m_TipHeaderLabel.Get()), static_cast<KX::GameNode*>(m_TipTextLabel.Get()),
          static_cast<KX::GameNode*>(m_OkButton.Get())})
        if (node) node->SetX(width / 2.0f);
    additionalOkButtonHeight = m_OkButton && m_OkButton->IsVisible() ? m_OkButton->GetHeight() + 20.0f : 0.0f;

    const float textHeight = m_TipTextLabel ? m_TipTextLabel->GetHeight() * m_TipTextLabel->GetScaleY() : 0.0f;
    // The original height is the frame without its text. A text of 60, a frame of 150 and a button
    // of 40 with its 20 of spacing need 270.
    const float needed = textHeight + originalHeight + additionalOkButtonHeight;
    float height = needed;
    // A box that needs 270 in an area of 200 with a minimum of 120 becomes 200 high; in an area of
    // 100 it becomes 120. In both cases the text does not fit, and the caller may look for another
    // place.
    if (needed > area.height) height = minHeight >= area.height ? minHeight : std::min(area.height, screenHeight);
    SetHeight(height);
    // The button hangs from the bottom edge, so it is placed once the height is final.
    if (m_OkButton) m_OkButton->SetY(height - okButtonBottomOffsetY);
    textFits = needed <= height;

    const int type = m_Description->pointerType;
    // Still automatic here means there was no live sprite to point at, and the box stays where it
    // is.
    if (type == Description::PointerAuto) return KX::Rectf(GetScreenX(), GetScreenY(), width, height);
    const bool right = type == Description::PointerTopRight || type == Description::PointerBottomRight;
    const bool bottom = type == Description::PointerBottomLeft || type == Description::PointerBottomRight;
    // The box is pushed against the side of the area nearest the target. In an area from 0 to 590
    // a box 300 wide with a right-hand pointer starts at 290.
    float x = right ? area.x + area.width - width : area.x;
    float y = bottom ? area.y + area.height - height : area.y;
    if (type == Description::PointerCentered) {
        x = area.x + area.width / 2.0f - width / 2.0f;
        y = area.y + area.height / 2.0f - height / 2.0f;
    }
    return KX::Rectf(x, y, width, height);
}

bool HintDialog::StandsClearOfItsTarget(const KX::Rectf& box, bool textFits, float screenWidth, float screenHeight) {
    // Half a unit of tolerance, so that rounding does not count as leaving the window.
    constexpr float kSlack = 0.5f;
    if (!textFits || box.x < -kSlack || box.y < -kSlack || box.x + box.width > screenWidth + kSlack ||
        box.y + box.height > screenHeight + kSlack)
        return false;
    auto* sprite = dynamic_cast<KX::Sprite*>(m_Description->target.Lock().Get());
    // Without a target sprite there is nothing to cover, and fitting into the window is enough.
    if (!sprite) return true;
    const KX::Pointf topLeft = sprite->GetGlobalTopLeft();
    // The smaller and larger value are taken so that a mirrored sprite gives the same edges.
    const float left = std::min(topLeft.x, topLeft.x + sprite->GetWidth() * sprite->GetScaleX());
    const float right = std::max(topLeft.x, topLeft.x + sprite->GetWidth() * sprite->GetScaleX());
    const float top = std::min(topLeft.y, topLeft.y + sprite->GetHeight() * sprite->GetScaleY());
    const float bottom = std::max(topLeft.y, topLeft.y + sprite->GetHeight() * sprite->GetScaleY());
    // Clear if the box lies wholly to one side of the target; touching edges are allowed.
    return box.x >= right || box.x + box.width <= left || box.y >= bottom || box.y + box.height <= top;
}

void HintDialog::Layout() {
    MazDialog::Layout();
    if (!m_Description) return;
    if (KX::Application* application = KX::Application::GetMain()) {
        // The old wave has to go before the arrows are moved, or it would go on setting positions
        // around the old place.
        if (const std::shared_ptr<KX::AnimTree>& tree = application->GetAnimTree())
            tree->CancelAnimation(KX::utf8string(kArrowAnimation));
    }
    // A centred placement reads the current size, so a size left by an earlier layout has to be
    // undone first.
    SetWidth(originalWidth);
    SetHeight(originalHeight);

    KX::GameWindowAbstract* window = GetGameWindow();
    const float W = window ? window->GetUnitWidth() : kStandardWidth;
    const float H = window ? window->GetUnitHeight() : kStandardHeight;
    // Placed by a corner or a point of its target rather than in the widest
    // free corner around it.
    const bool placedByHand = m_Description->HasAnchor() || m_Description->pointerType != Description::PointerAuto;
    // The box keeps off the head-up bar (the tray, the clock, the score)
    // wherever the text has room above it.
    const float hudTop = HudTop(H);
    auto place = [this, H, hudTop](const KX::Rectf& chosen, KX::Rectf& area, bool& textFits) {
        // The first try stays above the bar. If a chosen height of 700 is cut to 600 and the text
        // needs 650, the second try uses the full 700 and may overlap the bar. When nothing was
        // cut, a second try would give the same result and is skipped.
        area = AboveHud(chosen, hudTop);
        KX::Rectf box = SizeAndPlace(area, H, textFits);
        if (textFits || area.height == chosen.height) return box;
        area = chosen;
        return SizeAndPlace(area, H, textFits);
    };
    KX::Rectf area;
    bool textFits = true;
    KX::Rectf box = place(ChoosePlacementArea(W, H), area, textFits);
    // A placement by hand that would leave the window, cut the text off or
    // cover the target gives way to the widest free corner beside the target.
    const bool beside = m_Description->pointerType != Description::PointerCentered &&
                        dynamic_cast<KX::Sprite*>(m_Description->target.Lock().Get());
    // Read after the first placement, which may have replaced an automatic pointer with a corner.
    int type = m_Description->pointerType;
    if (placedByHand && beside && !StandsClearOfItsTarget(box, textFits, W, H)) {
        // The description keeps the placement its caller asked for: the next
        // layout tries that first again. Where no corner has room either, the
        // asked placement stays.
        const int askedPointer = m_Description->pointerType;
        const KX::AnchorPoint askedAnchor = m_Description->targetAnchor;
        // Both have to be cleared: with an anchor left in place, ChoosePlacementArea would not
        // compare the four corners.
        m_Description->pointerType = Description::PointerAuto;
        m_Description->targetAnchor = KX::AnchorPoint(Description::NoAnchor);
        KX::Rectf corner;
        const KX::Rectf cornerBox = place(ChoosePlacementArea(W, H), corner, textFits);
        // Has to be read before the asked pointer is put back over it.
        const int cornerPointer = m_Description->pointerType;
        m_Description->pointerType = askedPointer;
        m_Description->targetAnchor = askedAnchor;
        if (StandsClearOfItsTarget(cornerBox, textFits, W, H)) {
            area = corner;
            box = cornerBox;
            type = cornerPointer;
        } else {
            // Placed again, not just remembered, because the failed try has changed the size of
            // the box and its text width.
            box = place(ChoosePlacementArea(W, H), area, textFits);
        }
    }
    m_PlacementArea = area;
    KX_LOG_INFO("Placing hint within: %.0f, %.0f %.0f, %.0f", area.x, area.y, area.width, area.height);

    // An earlier layout may have shown a different arrow.
    for (KX::Sprite* arrow : {m_ArrowTopLeft.Get(), m_ArrowTopRight.Get(), m_ArrowBotLeft.Get(), m_ArrowBotRight.Get()})
        if (arrow) arrow->SetVisible(false);

    if (type != Description::PointerAuto) {
        if (KX::Sprite* arrow = GetArrow(type)) arrow->SetVisible(true);
        float x = box.x;
        float y = box.y;
        // The box is in screen coordinates but the location is relative to the parent: x 290 under
        // a parent at 40 becomes 250.
        if (KX::GameNode* parent = GetParent()) {
            x -= parent->GetScreenX();
            y -= parent->GetScreenY();
        }
        SetLocation(x, y);
    }

    // Read after the final size is set; the arrows are then moved outwards from these edges by
    // arrowOffset.
    const float left = GetLocalLeft();
    const float top = GetLocalTop();
    const float right = GetLocalRight();
    const float bottom = GetLocalBottom();
    if (m_ArrowTopLeft) m_ArrowTopLeft->SetLocation(left - arrowOffset.x, top - arrowOffset.y);
    if (m_ArrowTopRight) m_ArrowTopRight->SetLocation(right + arrowOffset.x, top - arrowOffset.y);
    if (m_ArrowBotLeft) m_ArrowBotLeft->SetLocation(left - arrowOffset.x, bottom + arrowOffset.y);
    if (m_ArrowBotRight) m_ArrowBotRight->SetLocation(right + arrowOffset.x, bottom + arrowOffset.y);
    ApplyAutoCenter();
    // Comes last because the wave swings around the position the arrow has at this moment.
    if (IsCorner(type)) AnimateArrow(GetArrow(type), type);
}

void HintDialog::AnimateArrow(KX::Sprite* arrow, int pointerType) {
    if (!arrow) return;
    std::printf("[HintDialog::AnimateArrow] Position %f %f\n", arrow->GetX(), arrow->GetY());
    if (!IsCorner(pointerType)) return;
    auto wave = std::make_shared<KX::ModifierLocationWave>(arrow->GetLocation(), kWaveAmplitude, kWaveAmplitude, 0.0f,
                                                           kFullTurn, kWavePeriodMs, kWavePeriodMs, -1);
    wave->lineMode = true;
    // Along the down-right diagonal from the top-left and bottom-right
    // corners, along the up-right one from the other two.
    wave->yFactor =
        pointerType == Description::PointerTopLeft || pointerType == Description::PointerBottomRight ? 1 : -1;
    wave->SetClient(arrow);
    // Without a group there is no wave, but the pop below still runs.
    if (const std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string(kArrowAnimation)))
        group->Also(wave);
    Effects::Pop(arrow, 0, 0, false, true, false, false);
}

// ---------------------------------------------------------------------------
// Lua

void HintDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "HintDialog", "MazDialog");
    KX::LuaClassBinder<HintDialog> bind(state, classTable);
    // Each property is written by assignment or by its "set" method.
    auto both = [&bind](const char* property, const char* method, auto setter) {
        bind.Setter(property, setter);
        bind.Method(method, setter);
    };
    struct Number {
        const char* property;
        const char* method;
        float HintDialog::*member;
    };
    static const Number kNumbers[] = {
        {"originalHeight", "setOriginalHeight", &HintDialog::originalHeight},
        {"originalWidth", "setOriginalWidth", &HintDialog::originalWidth},
        {"okButtonBottomOffsetY", "setOkButtonBottomOffsetY", &HintDialog::okButtonBottomOffsetY},
        {"additionalOkButtonHeight", "setAdditionalOkButtonHeight", &HintDialog::additionalOkButtonHeight},
        {"minHeight", "setMinHeight", &HintDialog::minHeight},
    };
    for (const Number& number : kNumbers) {
        // Copied into a local so that the setter captures the member pointer itself and not the
        // loop's variable.
        float HintDialog::*member = number.member;
        both(number.property, number.method, [member](HintDialog* d, float value) { d->*member = value; });
    }
    struct Text {
        const char* property;
        const char* method;
        KX::utf8string HintDialog::*member;
    };
    static const Text kTexts[] = {
        {"closeHintSoundId", "setCloseHintSoundId", &HintDialog::closeHintSoundId},
        {"hintTipTextId", "setHintTipTextId", &HintDialog::hintTipTextId},
        {"hintInstructionTextId", "setHintInstructionTextId", &HintDialog::hintInstructionTextId},
    };
    for (const Text& text : kTexts) {
        KX::utf8string HintDialog::*member = text.member;
        both(text.property, text.method, [member](HintDialog* d, const KX::utf8string& value) { d->*member = value; });
    }
    both("darkenBackground", "setDarkenBackground", [](HintDialog* d, bool value) { d->darkenBackground = value; });
    struct Point {
        const char* property;
        const char* method;
        KX::Pointf HintDialog::*member;
    };
    static const Point kPoints[] = {{"targetOffset", "setTargetOffset", &HintDialog::targetOffset},
                                    {"arrowOffset", "setArrowOffset", &HintDialog::arrowOffset}};
    for (const Point& point : kPoints) {
        KX::Pointf HintDialog::*member = point.member;
        both(point.property, point.method, [member](HintDialog* d, const KX::LuaVar& value) {
            // A point is written as a table with x and y; any other value leaves the current point
            // unchanged.
            if (!value.IsTable()) return;
            d->*member = KX::Pointf(static_cast<float>(value.Get("x").AsNumber()),
                                    static_cast<float>(value.Get("y").AsNumber()));
        });
    }
}
