#pragma once
// PossibleProduct: one product the shift offers, by the name that follows
// "product" in its icon's resource name.

#include "engine/core/utf8string.h"

struct PossibleProduct {
    KX::utf8string name;
    // Only products that count for the tray answer the tray's queries.
    bool validForTray = true;
};
