#pragma once
// HintDialogDescription: one tutorial hint: its id (also its text id and the
// entry of the player's never-show list), the dialog description that shows
// it, the nodes it is about (its subjects), the node its pointer points at
// and where on it, the corner the pointer leaves from, how it treats input
// and clicks, and what runs when it closes. Read from the script table
// `hintDesc` or set field by field; shared by its creator and the hint
// dialog, which writes its chosen pointer and anchor back.

#include <cstdint>
#include <functional>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"

namespace KX {
class Sprite;
}

struct HintDialogDescription {
    // Flag bits.
    static constexpr uint32_t ShowButton = 0x1;
    static constexpr uint32_t BlockInputToLevel = 0x2;
    static constexpr uint32_t UnblockInputToSubject = 0x4;
    static constexpr uint32_t SubjectCountsForIsInside = 0x8;
    static constexpr uint32_t SelfCountsForIsInside = 0x10;
    static constexpr uint32_t CloseOnClickSubject = 0x20;
    static constexpr uint32_t CloseOnClickAnywhere = 0x40;
    static constexpr uint32_t CloseOnClickInside = 0x80;
    static constexpr uint32_t OnlyDuringGamePlay = 0x100;
    static constexpr uint32_t SubjectHighlight = 0x200;
    static constexpr uint32_t DoSubjectTick = 0x400;
    static constexpr uint32_t DoDarkenBackground = 0x800;
    static constexpr uint32_t HintShowMultipleTimes = 0x2000;
    // A name only: the default set without OnlyDuringGamePlay.
    static constexpr uint32_t HintAnytime = 0x3E;
    static constexpr uint32_t kDefaultFlags = 318;

    // Pointer types: the corner of the dialog the pointer leaves from; Auto
    // lets the layout choose, Centered puts the dialog on the point without
    // a pointer.
    static constexpr int PointerTopLeft = 0;
    static constexpr int PointerTopRight = 1;
    static constexpr int PointerBottomLeft = 2;
    static constexpr int PointerBottomRight = 3;
    static constexpr int PointerAuto = 4;
    static constexpr int PointerCentered = 5;
    // The anchor kind after the engine's named ones: no anchor given.
    static constexpr int NoAnchor = 10;

    HintDialogDescription();
    virtual ~HintDialogDescription();

    // Fills the description from the entry of `hintDesc` for the id, whose
    // key then becomes the hint id; nothing changes without an entry.
    void Load(const KX::utf8string& id);
    // Fills the fields whose keys the entry holds in a usable form; node
    // names are looked up in the active scene. Subjects are only added.
    void ReadFromLua(const KX::LuaVar& entry);

    // The combination of every flag name the text contains anywhere.
    static uint32_t FlagsFromText(const KX::utf8string& text);
    // The first corner name the text contains, else Auto when it does, else
    // Centered.
    static int PointerTypeFromText(const KX::utf8string& text);

    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
    bool HasAnchor() const { return targetAnchor.kind != NoAnchor; }

    KX::utf8string hintId;
    KX::utf8string dialog{"hint"};
    KX::KXVector<KX::WeakPtr<KX::Sprite>> subjects;
    KX::WeakPtr<KX::GameNode> target;
    KX::AnchorPoint targetAnchor{NoAnchor};
    KX::Pointf targetOffset{0.0f, 0.0f};
    uint32_t flags = kDefaultFlags;
    int pointerType = PointerAuto;
    KX::LuaVar closeHook;
    bool inDialogLayer = false;
    KX::SmartPtr<KX::GameNode> parent;
    std::function<void(const KX::utf8string&)> onClosed;
};
