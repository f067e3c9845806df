#pragma once
// OrderItem: one product an order step asks for, by its "#" name, with the
// values the group reads when it is delivered. Copied by value.

#include "engine/core/utf8string.h"

struct OrderItem {
    KX::utf8string name;
    // Hearts the group gains when the item is served; 0 counts as one heart.
    int moodValue = 0;
    // Read by the table's work start on the first item still to deliver.
    bool noDefaultWorkStart = false;
    // Played by the group for the first item of a delivery; empty for none.
    KX::utf8string deliverySound;

    // The empty item stands for "nothing matched".
    bool IsEmpty() const { return name.IsEmpty(); }
};
