/*
 * Reports a missing layout part once for each pair of dialog class and part name, by remembering
 * the reported pairs in a set that lasts until the program ends.
 */
#include "source/dialogs/DialogChildren.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

void LogMissingDialogChild(const char* dialogClass, const char* childName) {
    // Main thread only, like every dialog.
    static std::set<std::pair<std::string, std::string>> logged;
    if (!logged.insert({dialogClass, childName}).second) return;
    KX_LOG_ERROR("The layout of the dialog class \"%s\" has no usable part \"%s\"; what needs it is skipped",
                 dialogClass, childName);
}
