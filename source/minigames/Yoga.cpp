/*
 * Builds the pose-matching minigame and runs it by clicks. Build makes the background shapes, the
 * player's parts and the guide's, then reads the starting and target poses; a pose is a frame
 * number. OnClick steps a part to its next pose, and a part that reaches its target is locked
 * while its guide changes to the ok image. The win is reported when m_Matched reaches m_ToMatch,
 * the number of parts that started off their target. Parts, guides, positions, targets and ok
 * images are all indexed by the part number.
 */
#include "source/minigames/Yoga.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr const char* kYogaClassName = "Yoga";
constexpr const char* kYogaWhere = "Yoga::Yoga";
constexpr const char* kPoseSound = "yoga_position";

// Both arrays must keep the same order, since one index joins them: index 1 is
// "velmirra_hands_left" here, "guide_hands_left" below and entry 2 of both pose lists.
const char* const kPlayerParts[Yoga::kPartCount] = {"velmirra_head", "velmirra_hands_left", "velmirra_right_hands",
                                                    "velmirra_legs_left", "velmirra_right_legs"};
const char* const kGuideParts[Yoga::kPartCount] = {"guide_head", "guide_hands_left", "guide_right_hands",
                                                   "guide_legs_left", "guide_right_legs"};

}  // namespace

Yoga::Yoga() { BindLuaClass(kYogaClassName); }

Yoga::~Yoga() = default;

KX::SmartPtr<Yoga> Yoga::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<Yoga>(host, kYogaClassName, difficulty, [](Yoga& game) {
        // MakeFigures looks the parts up in this table, so it is set before Build.
        game.m_Table = game.GetGameTable();
        game.Build();
        return true;
    });
}

bool Yoga::Build() {
    // Shapes, then the player's figure, then the guide's: the guide draws
    // over the player's figure and both over the shapes.
    MakeShapes();
    // ReadPoses writes to the parts and guides by index, so it runs only when all of them were
    // made.
    return MakeFigures() && ReadPoses();
}

void Yoga::MakeShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        if (shape.Get("isTask").AsBool()) continue;
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        // A shape that makes no sprite is passed over without a log, as no later step needs it.
        if (sprite && shape.Get("visible").AsBool()) sprite->SetVisible(true);
    }
}

bool Yoga::MakeFigures() {
    for (int i = 0; i < kPartCount; ++i) {
        KX::SmartPtr<KX::Button> part = MakeFieldButton(m_Table.Get(kPlayerParts[i]), i, true);
        if (!part) {
            MarkUnplayable(kYogaWhere, "\"%s\" is missing or makes no button", kPlayerParts[i]);
            return false;
        }
        part->SetInputActive(true);
        part->SetFrame(0);
        m_Parts.PushBack(part);
        // Holds the slot until ReadPoses writes the starting pose by index.
        m_Positions.PushBack(0);
    }
    for (int i = 0; i < kPartCount; ++i) {
        const KX::LuaVar description = m_Table.Get(kGuideParts[i]);
        KX::SmartPtr<KX::Sprite> guide = MakeFieldSprite(description);
        if (!guide) {
            MarkUnplayable(kYogaWhere, "\"%s\" is missing or makes no sprite", kGuideParts[i]);
            return false;
        }
        guide->SetFrame(0);
        m_Guides.PushBack(guide);
        m_OkImages.PushBack(description.Get("ok_image").AsString());
    }
    return true;
}

bool Yoga::ReadPoses() {
    const KX::LuaVar starts = GetVariation().Get("starting_position");
    const KX::LuaVar targets = GetVariation().Get("passcode");
    // A sixth entry names no part, and a part without a target has nothing
    // to reach.
    const struct {
        const char* key;
        const KX::LuaVar* list;
    } lists[] = {{"starting_position", &starts}, {"passcode", &targets}};
    // Both lengths are checked before any pose is applied. A wrong one leaves m_Targets empty,
    // which makes OnClick ignore clicks.
    for (const auto& [key, list] : lists) {
        const int count = list->IsTable() ? list->GetLength() : 0;
        if (count != kPartCount) {
            MarkUnplayable(kYogaWhere, "variation %d has %d entries in \"%s\" for %d parts", GetVariationNumber(),
                           count, key, kPartCount);
            return false;
        }
    }
    for (int i = 0; i < kPartCount; ++i) {
        m_Positions[i] = KX::TruncateToInt(starts.Get(i + 1).AsNumber());
        m_Parts[i]->SetFrame(m_Positions[i]);
    }
    for (int i = 0; i < kPartCount; ++i) {
        const int target = KX::TruncateToInt(targets.Get(i + 1).AsNumber());
        m_Targets.PushBack(target);
        // Clicks run through poses 0 to the frame count less 1, so with 4 frames a target of 4
        // never comes up by clicking.
        if (target < 0 || target >= m_Parts[i]->GetFrameCount())
            KX_LOG_WARNING("%s: \"%s\" can never reach pose %d of its %d", kYogaWhere, kPlayerParts[i], target,
                           m_Parts[i]->GetFrameCount());
        // A part that starts on its target is locked at once and left out of m_ToMatch, so the win
        // does not wait for a click the part would refuse.
        if (m_Positions[i] == target) {
            m_Parts[i]->SetInputActive(false);
            ShowGuideOk(i, target);
        } else {
            ++m_ToMatch;
        }
        m_Guides[i]->SetFrame(target);
    }
    return true;
}

// Serves a part that starts matched as well as one matched by a click. The frame is set after the
// image, so that the new picture shows the given pose.
void Yoga::ShowGuideOk(int part, int pose) {
    KX::Sprite* guide = m_Guides[part].Get();
    guide->SetImage(KX::GetImageResource(m_OkImages[part]));
    guide->SetFrame(pose);
}

void Yoga::OnClick(int part) {
    // m_Targets is the last list to be filled, so its full count shows that the others are
    // complete too.
    if (!IsActive() || part < 0 || part >= m_Parts.Count() || m_Targets.Count() != kPartCount) return;
    KX::Button* button = m_Parts[part].Get();
    // A matched part never moves again, so each part counts once.
    if (!button->IsSelfInputActive()) return;
    PlaySampleByName(KX::utf8string(kPoseSound), 1.0f, 0.0f, 1.0f);
    int& position = m_Positions[part];
    ++position;
    // With 4 frames, a part on pose 3 steps to 4 and wraps to 0, so a pose that was passed comes
    // round again.
    if (position >= button->GetFrameCount()) position = 0;
    button->SetFrame(position);
    if (position != m_Targets[part]) return;
    ShowGuideOk(part, position);
    // The input check at the top of this method relies on this to refuse later clicks.
    button->SetInputActive(false);
    ++m_Matched;
    if (m_Matched >= m_ToMatch) m_Host->EndMinigame(true);
}

// Nothing depends on time here: once built, the poses change only in OnClick.
void Yoga::Tick(int) {}

bool Yoga::OnMouseLeftDown(const KX::MouseMessageData&) { return true; }

bool Yoga::OnMouseLeftUp(const KX::MouseMessageData&) { return true; }

KX::Button* Yoga::GetPart(int part) const {
    return part >= 0 && part < m_Parts.Count() ? m_Parts[part].Get() : nullptr;
}

KX::Sprite* Yoga::GetGuide(int part) const {
    return part >= 0 && part < m_Guides.Count() ? m_Guides[part].Get() : nullptr;
}

void Yoga::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kYogaClassName, "Minigame");
}
