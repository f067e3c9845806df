#pragma once
// Texts of the gameplay dialogs.

// The helper roles a hint may point at when its target is not a node: an
// upper-case key, looked up exactly, and the helper-role text of the
// stationary character it selects (the first such character of the active
// scene, depth first). Only the upper-case keys select a helper.
struct HintHelperRole {
    const char* key;
    const char* role;
};

inline constexpr HintHelperRole kHintHelperRoles[] = {
    {"CLEANER", "cleaner"},
    {"ENTERTAINER", "entertainer"},
    {"RESTOCKER", "restocker"},
};

// The name an open hint dialog carries in its scene, and the description
// kind hint dialogs are made from.
inline constexpr const char* kHintDialogName = "DIALOG_HINT";
inline constexpr const char* kHintDialogKind = "hint";
