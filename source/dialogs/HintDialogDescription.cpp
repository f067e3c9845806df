/*
 * Turns a hint's script entry into the fields of a description. Load finds the entry in the global
 * table `hintDesc` and hands it to ReadFromLua, which looks node names up in the active scene and
 * turns flag and pointer words into numbers through the two tables here. A missing key leaves its
 * field as it was, apart from inDialogLayer, so defaults and values set earlier stay. The scene
 * has to be active, with its named nodes in place, before the read; names that are not found are
 * dropped without a message.
 */
#include "source/dialogs/HintDialogDescription.h"

#include <iterator>

#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/game/staff/StationaryCharacter.h"
#include "source/scenes/MazScene.h"

namespace {

struct FlagName {
    const char* name;
    uint32_t bits;
};

// Every name a flags text may contain, with the bits it adds.
constexpr FlagName kFlagNames[] = {
    {"ShowButton", HintDialogDescription::ShowButton},
    {"BlockInputToLevel", HintDialogDescription::BlockInputToLevel},
    {"UnblockInputToSubject", HintDialogDescription::UnblockInputToSubject},
    {"SubjectCountsForIsInside", HintDialogDescription::SubjectCountsForIsInside},
    {"SelfCountsForIsInside", HintDialogDescription::SelfCountsForIsInside},
    {"CloseOnClickSubject", HintDialogDescription::CloseOnClickSubject},
    {"CloseOnClickAnywhere", HintDialogDescription::CloseOnClickAnywhere},
    {"CloseOnClickInside", HintDialogDescription::CloseOnClickInside},
    {"OnlyDuringGamePlay", HintDialogDescription::OnlyDuringGamePlay},
    {"SubjectHighlight", HintDialogDescription::SubjectHighlight},
    {"DoSubjectTick", HintDialogDescription::DoSubjectTick},
    {"DoDarkenBackground", HintDialogDescription::DoDarkenBackground},
    {"HintShowMultipleTimes", HintDialogDescription::HintShowMultipleTimes},
    {"HintAnytime", HintDialogDescription::HintAnytime},
};

// Tested in this order, so that the first corner named wins.
constexpr const char* kPointerNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Auto"};

KX::GameNode* FindInActiveScene(const KX::utf8string& name) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    return scene ? scene->FindChild(name, true) : nullptr;
}

// The first stationary character of the role in the active scene, depth
// first, when the name is one of the upper-case role keys.
KX::GameNode* FindHelper(const KX::utf8string& name) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return nullptr;
    for (const HintHelperRole& role : kHintHelperRoles) {
        if (name != role.key) continue;
        const KX::utf8string type(role.role);
        return KX::GameNode::VisitTree(scene, [&type](KX::GameNode* node) {
            auto* helper = dynamic_cast<StationaryCharacter*>(node);
            return helper && helper->GetHelperType() == type ? KX::eTraverseStop : KX::eTraverseContinue;
        });
    }
    return nullptr;
}

}  // namespace

HintDialogDescription::HintDialogDescription() = default;

HintDialogDescription::~HintDialogDescription() = default;

// Names are found as substrings, so the separator between them is free and unknown words add
// nothing. "ShowButton|HintAnytime" gives 0x1 | 0x3E = 0x3F; a text with no known name gives 0,
// not the default set.
uint32_t HintDialogDescription::FlagsFromText(const KX::utf8string& text) {
    uint32_t result = 0;
    for (const FlagName& flag : kFlagNames)
        if (text.Find(KX::utf8string(flag.name)) >= 0) result |= flag.bits;
    return result;
}

// The index in kPointerNames is itself the pointer type, so that table has to keep the order of
// the constants, TopLeft = 0 to Auto = 4. "BottomLeft" is found at 2; a text that matches nothing
// gives 5, Centered.
int HintDialogDescription::PointerTypeFromText(const KX::utf8string& text) {
    for (int type = 0; type < static_cast<int>(std::size(kPointerNames)); ++type)
        if (text.Find(KX::utf8string(kPointerNames[type])) >= 0) return type;
    return PointerCentered;
}

void HintDialogDescription::Load(const KX::utf8string& id) {
    KX::Application* application = KX::Application::GetMain();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    if (!state) return;
    const KX::LuaVar table = state->GetGlobals().Get("hintDesc");
    if (!table.IsTable()) return;
    const KX::LuaVar entry = table.Get(id);
    if (!entry.HasValue()) return;
    ReadFromLua(entry);
    // Set after the read, so that the table key wins over a `hintId` inside the entry.
    hintId = id;
}

void HintDialogDescription::ReadFromLua(const KX::LuaVar& entry) {
    entry.Get("hintId").TryToString(hintId);
    entry.Get("dialog").TryToString(dialog);

    const KX::LuaVar names = entry.Get("subjects");
    if (names.IsTable()) {
        for (KX::LuaTableIterator it(names), end; it != end; it.Next()) {
            // The cast turns away a name that was not found as well as a node that is no sprite.
            // The weak pointers do not keep the subjects alive.
            if (auto* sprite = dynamic_cast<KX::Sprite*>(FindInActiveScene(it.Value().ToString())))
                subjects.PushBack(KX::WeakPtr<KX::Sprite>(sprite));
        }
    }

    KX::utf8string name;
    if (entry.Get("target").TryToString(name)) {
        KX::GameNode* node = FindInActiveScene(name);
        // A node of that name in the scene comes before a helper role.
        if (!node) node = FindHelper(name);
        if (node) target = node;
    }
    if (entry.Get("parent").TryToString(name)) {
        if (KX::GameNode* node = FindInActiveScene(name)) parent = node;
    }

    const KX::LuaVar anchor = entry.Get("targetAnchor");
    // A plain `false` counts as not given, here and for the offset below, so the earlier value
    // stays.
    if (anchor.HasValue() && !(anchor.IsBoolean() && !anchor.ToBoolean())) targetAnchor.ReadFromLua(anchor);
    const KX::LuaVar offset = entry.Get("targetOffset");
    if (offset.HasValue() && !(offset.IsBoolean() && !offset.ToBoolean())) offset.ToPoint(targetOffset);

    KX::utf8string text;
    // An empty text keeps the flags already set, while any other text replaces them whole:
    // "ShowButton" alone gives 0x1, with none of the default bits left.
    if (entry.Get("flags").TryToString(text) && !text.IsEmpty()) flags = FlagsFromText(text);
    if (entry.Get("pointerType").TryToString(text) && !text.IsEmpty()) pointerType = PointerTypeFromText(text);

    const KX::LuaVar layer = entry.Get("inDialogLayer");
    if (layer.IsBoolean()) inDialogLayer = layer.ToBoolean();
    // Comes last because it overrides the key: without a parent node the hint goes to the dialog
    // layer even when the entry says `false`. A parent set before this read counts too.
    if (!parent) inDialogLayer = true;
}
