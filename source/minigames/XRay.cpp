/*
 * Builds the bone-setting minigame and runs its drag and drop. Build makes a hidden picture and a
 * button for each entry of the parts list, then moves the variation's broken bones off their
 * places. OnClick selects a displaced bone, Tick carries it with the pointer and snaps it, and
 * OnMouseLeftUp ends the drag, calling SetBone if the bone lies on its target. SetBone swaps the
 * button for its picture and reports the win when m_PlacedCount reaches m_BrokenCount. The lists
 * of bones, pictures, positions and flags share one index, the bone's id, which starts at 0.
 */
#include "source/minigames/XRay.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/InputHandler.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr const char* kXRayClassName = "XRay";
constexpr const char* kXRayWhere = "XRay::XRay";
constexpr const char* kBonePickUpSound = "pick_up_bone";
constexpr const char* kBonePlaceSound = "place_bone";
// An override position that was not given.
constexpr float kNoOverride = KX::InputHandler::kNoMousePosition;

KX::utf8string Numbered(const char* key, int number) {
    return KX::utf8string(key) + KX::utf8string(std::to_string(number).c_str());
}

}  // namespace

XRay::XRay() { BindLuaClass(kXRayClassName); }

XRay::~XRay() = default;

KX::SmartPtr<XRay> XRay::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<XRay>(host, kXRayClassName, difficulty, [](XRay& game) {
        // Build reads m_Table, so it is set first. Build's result can be dropped here because each
        // of its failures has already marked the game unplayable.
        game.m_Table = game.GetGameTable();
        game.Build();
        game.m_SnapRect = KX::Rectf(0.0f, 0.0f, kSnapSize, kSnapSize);
        return true;
    });
}

bool XRay::Build() {
    // One number picks both tables: 2 gives "background_2" and "parts_2".
    const int number = KX::TruncateToInt(GetVariation().Get("background").AsNumber());
    const KX::utf8string backgroundKey = Numbered("background_", number);
    const KX::utf8string partsKey = Numbered("parts_", number);
    m_Background = MakeFieldSprite(m_Table.Get(backgroundKey));
    if (!m_Background) {
        MarkUnplayable(kXRayWhere, "\"%s\" is missing or makes no sprite", backgroundKey.c_str());
        return false;
    }
    const KX::LuaVar parts = m_Table.Get(partsKey);
    if (!parts.IsTable() || parts.GetLength() == 0) {
        MarkUnplayable(kXRayWhere, "\"%s\" is missing or lists no bones", partsKey.c_str());
        return false;
    }
    // DisplaceBrokenBones indexes the lists MakeBones fills, and the target positions must be
    // taken before any bone moves.
    if (!MakeBones(parts) || !DisplaceBrokenBones()) return false;
    // Bones that are not broken show as pictures from the start, with their buttons hidden, as
    // SetBone does for a bone put in place.
    for (int id = 0; id < m_Bones.Count(); ++id) {
        if (!m_InPlace[id]) continue;
        m_Bones[id]->SetVisible(false);
        const KX::Pointf at = SetPosition(id);
        m_BonePictures[id]->SetLocation(at.x, at.y);
        m_BonePictures[id]->SetVisible(true);
    }
    // Only a help while authoring: play goes on without it.
    const KX::LuaVar label = m_Table.Get("debug_label");
    m_DebugLabel = KX::SmartPtrCast<KX::Label>(MakeFieldSprite(label));
    if (m_DebugLabel)
        m_DebugLabel->SetVisible(label.Get("visible").AsBool());
    else
        KX_LOG_WARNING("%s: \"debug_label\" is missing or makes no label", kXRayWhere);
    return true;
}

// An entry that fails stops the build, so the lists have no gaps and Lua entry i becomes id i - 1.
bool XRay::MakeBones(const KX::LuaVar& parts) {
    const int count = parts.GetLength();
    // The pictures first, so the bones draw over them.
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar entry = parts.Get(i).Copy(1);
        entry["class"] = "Sprite";
        KX::SmartPtr<KX::Sprite> picture = MakeFieldSprite(entry);
        if (!picture) {
            MarkUnplayable(kXRayWhere, "bone %d of the parts list makes no sprite", i - 1);
            return false;
        }
        picture->SetFrame(1);
        picture->SetVisible(false);
        m_BonePictures.PushBack(picture);
    }
    for (int i = 1; i <= count; ++i) {
        const KX::LuaVar entry = parts.Get(i);
        // Picked up on the press, so the release reaches the game.
        KX::SmartPtr<KX::Button> bone = MakeFieldButton(entry, m_Bones.Count(), true);
        if (!bone) {
            MarkUnplayable(kXRayWhere, "bone %d of the parts list makes no button", i - 1);
            return false;
        }
        // The location the button is made with is the bone's right place; a broken bone is moved
        // off it only later.
        m_TargetPositions.PushBack(bone->GetLocation());
        m_BrokenPositions.PushBack(KX::Pointf(static_cast<float>(entry.Get("brokenX").AsNumber()),
                                              static_cast<float>(entry.Get("brokenY").AsNumber())));
        // An override counts only when both coordinates are given; one alone is ignored.
        const KX::LuaVar overrideX = entry.Get("overrideX");
        const KX::LuaVar overrideY = entry.Get("overrideY");
        m_OverridePositions.PushBack(
            overrideX.AsBool() && overrideY.AsBool()
                ? KX::Pointf(static_cast<float>(overrideX.AsNumber()), static_cast<float>(overrideY.AsNumber()))
                : KX::Pointf(kNoOverride, kNoOverride));
        m_InPlace.PushBack(1);
        bone->SetFrame(1);
        m_Bones.PushBack(bone);
    }
    return true;
}

bool XRay::DisplaceBrokenBones() {
    const KX::LuaVar broken = GetVariation().Get("broken_parts_ids");
    const int count = broken.IsTable() ? broken.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        // Ids count from 0 while Lua lists count from 1: id 0 names the first entry of the parts
        // list.
        const int id = KX::TruncateToInt(broken.Get(i).AsNumber());
        if (id < 0 || id >= m_Bones.Count()) {
            MarkUnplayable(kXRayWhere, "\"broken_parts_ids\" names bone %d of %d", id, m_Bones.Count());
            return false;
        }
        m_InPlace[id] = 0;
        // Frame 0 goes with a bone out of place, frame 1 with one in place.
        m_Bones[id]->SetFrame(0);
        ++m_BrokenCount;
        m_Bones[id]->SetLocation(m_BrokenPositions[id].x, m_BrokenPositions[id].y);
    }
    return true;
}

// Only selects the bone; Tick does the moving until the release clears m_Selected. A bone in place
// is refused, so it can be neither dragged away nor counted again.
void XRay::OnClick(int id) {
    if (!IsActive() || id < 0 || id >= m_Bones.Count() || m_InPlace[id]) return;
    m_Selected = id;
    m_Bones[id]->SetFrame(0);
    PlaySampleByName(KX::utf8string(kBonePickUpSound), 1.0f, 0.0f, 1.0f);
}

void XRay::Tick(int) {
    KX::Pointf pointer;
    // When no pointer position can be read, the bone stays where the last tick left it.
    if (m_Selected < 0 || !ReadPointerInFrame(pointer)) return;
    const float rx = pointer.x;
    const float ry = pointer.y;
    if (m_DebugLabel) {
        char text[128];
        std::snprintf(text, sizeof text, "%lg,%lg (%d)", static_cast<double>(rx), static_cast<double>(ry), m_Selected);
        m_DebugLabel->SetText(KX::utf8string(text));
    }
    const float half = kSnapSize / 2.0f;
    m_SnapRect = KX::Rectf(rx - half, ry - half, kSnapSize, kSnapSize);
    // The square takes its left and top edges but not its right and bottom.
    const KX::Pointf& target = m_TargetPositions[m_Selected];
    // Half a side is 100, so with the pointer at 500 a target at 400 snaps and one at 600 does
    // not. Both x and y must pass.
    const bool snaps = rx - half <= target.x && target.x < rx + half && ry - half <= target.y && target.y < ry + half;
    KX::Button* bone = m_Bones[m_Selected].Get();
    // On a snap the bone takes the target's own coordinates, not merely near ones, because
    // OnMouseLeftUp compares the two positions for equality.
    if (snaps)
        bone->SetLocation(target.x, target.y);
    else
        bone->SetLocation(rx, ry);
}

bool XRay::OnMouseLeftDown(const KX::MouseMessageData&) { return true; }

bool XRay::OnMouseLeftUp(const KX::MouseMessageData&) {
    const int id = m_Selected;
    // Cleared before any return, so the bone stops following the pointer whether or not it gets
    // set.
    m_Selected = -1;
    // Once the game has ended a release sets nothing: it must not add a win
    // after the result.
    if (id < 0 || !IsActive()) return true;
    // A bone let go elsewhere stays where it lies and can be picked up again from there.
    if (!m_InPlace[id] && m_Bones[id]->GetLocation() == m_TargetPositions[id]) SetBone(id);
    return true;
}

// Both callers ask while the bone lies on its target, so without an override the answer is the
// target position.
KX::Pointf XRay::SetPosition(int id) const {
    const KX::Pointf& over = m_OverridePositions[id];
    return over.x == kNoOverride || over.y == kNoOverride ? m_Bones[id]->GetLocation() : over;
}

void XRay::SetBone(int id) {
    PlaySampleByName(KX::utf8string(kBonePlaceSound), 1.0f, 0.0f, 1.0f);
    m_InPlace[id] = 1;
    KX::Button* bone = m_Bones[id].Get();
    bone->SetFrame(1);
    const KX::Pointf at = SetPosition(id);
    bone->SetLocation(at.x, at.y);
    bone->SetInputActive(false);
    bone->SetFireOnDown(false);
    bone->SetVisible(false);
    m_BonePictures[id]->SetLocation(at.x, at.y);
    m_BonePictures[id]->SetVisible(true);
    ++m_PlacedCount;
    if (m_PlacedCount == m_BrokenCount) m_Host->EndMinigame(true);
}

KX::Button* XRay::GetBone(int id) const { return id >= 0 && id < m_Bones.Count() ? m_Bones[id].Get() : nullptr; }

KX::Sprite* XRay::GetBonePicture(int id) const {
    return id >= 0 && id < m_BonePictures.Count() ? m_BonePictures[id].Get() : nullptr;
}

// An id out of range gives the kNoOverride point instead of a place.
KX::Pointf XRay::GetTargetPosition(int id) const {
    return id >= 0 && id < m_TargetPositions.Count() ? m_TargetPositions[id] : KX::Pointf(kNoOverride, kNoOverride);
}

void XRay::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kXRayClassName, "Minigame");
}
