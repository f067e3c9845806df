#pragma once
// Looking up the named parts a dialog's layout must hold. A part that is
// missing, or of another type, is logged once for each dialog class and
// name, so that a faulty description is reported without flooding the log
// every time the dialog opens; the dialog then skips what it would do with it.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"

// Logs that the dialog class's layout lacks the part, the first time only.
void LogMissingDialogChild(const char* dialogClass, const char* childName);

// The part of that name and type anywhere below the dialog; empty, and
// logged once, when there is none.
template <class T>
KX::SmartPtr<T> FindDialogChild(KX::GameNode& dialog, const char* dialogClass, const char* childName) {
    KX::SmartPtr<T> found(dialog.FindChild<T>(KX::utf8string(childName), true));
    if (!found) LogMissingDialogChild(dialogClass, childName);
    return found;
}
