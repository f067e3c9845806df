#pragma once
// HintDialogDescription: what a hint dialog shows and how it behaves: the
// hint's text id, the node it points at (its subject), its flags, where its
// pointer sits and where on the subject it points.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Point_t.h"

struct HintDialogDescription {
    // Flag bits.
    static constexpr uint32_t BlockInputToLevel = 2;
    static constexpr uint32_t UnblockInputToSubject = 4;
    static constexpr uint32_t SubjectCountsForIsInside = 8;
    static constexpr uint32_t SelfCountsForIsInside = 16;
    static constexpr uint32_t CloseOnClickSubject = 32;
    static constexpr uint32_t CloseOnClickAnywhere = 64;
    static constexpr uint32_t OnlyDuringGamePlay = 256;
    // Pointer types; a hint without a pointer has PointerNone.
    static constexpr int PointerTopLeft = 0;
    static constexpr int PointerTopRight = 1;
    static constexpr int PointerBottomLeft = 2;
    static constexpr int PointerBottomRight = 3;
    static constexpr int PointerNone = 4;
    // The anchor kind after the engine's named ones: no anchor.
    static constexpr int NoAnchor = 10;

    KX::utf8string name{"hint"};
    KX::utf8string hintId;
    KX::WeakPtr<KX::GameNode> subject;
    uint32_t flags = OnlyDuringGamePlay | CloseOnClickSubject | SelfCountsForIsInside | SubjectCountsForIsInside |
                     UnblockInputToSubject | BlockInputToLevel;
    int pointerType = PointerNone;
    int targetAnchor = NoAnchor;
    KX::Pointf targetOffset{0.0f, 0.0f};
};
