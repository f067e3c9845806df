#pragma once
// The click listener of the game's interactive pieces (the cinematic task and
// window, the minigames): a button holds one, does not own it, and tells it
// the button's id when the button is clicked. The cinematics complete the
// interface with its further operations.

class Callback {
public:
    virtual ~Callback() = default;

    // A button carrying `id` was clicked.
    virtual void OnClick(int id) { (void)id; }
};
