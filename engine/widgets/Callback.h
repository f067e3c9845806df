#pragma once
// The click listener of the game's interactive pieces (the cinematic task and
// window, the minigames): a button holds one, does not own it, and tells it
// the button's id when the button is clicked.

class Callback {
public:
    virtual ~Callback() = default;

    // A button carrying `id` was clicked.
    virtual void OnClick(int id) { (void)id; }
    // The cinematics' two queries of a listener: whether it takes clicks
    // and drags now. Every listener does unless it says otherwise.
    virtual bool AcceptsClick() { return true; }
    virtual bool AcceptsDrag() { return true; }
};
