#pragma once
// MenuChooser: the pre-shift phase of a shift's level. Started by its level
// controller, it brings the product places to full view and offers the
// level's upgrade shop; when there is no shop to show it ends at once.
// Ending it restores the level's look and lets the level start the shift.
// A plain class owned by its level; scripts do not reach it.

#include <memory>

class MazLevel;

class MenuChooser {
public:
    explicit MenuChooser(MazLevel* level) : m_Level(level) {}
    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;

    // Without a shop that opens, layers 6 and 5 go and the phase ends.
    void Start();
    // Layer 3 shown, the task system out of skipping, the level initialised.
    // The argument is not used.
    void Finish(int unused = 0);
    // Clears the was-open flag 200 ms later on the active scene's animations.
    void CloseChooser();
    bool WasOpen() const { return m_WasOpen; }
    void SetWasOpen(bool wasOpen) { m_WasOpen = wasOpen; }
    MazLevel* GetLevel() const { return m_Level; }

private:
    // Every product place of the game layer back at full alpha.
    void RestorePlaces();

    MazLevel* m_Level;
    bool m_WasOpen = false;
    // What the delayed step reaches the chooser through: gone with it.
    std::shared_ptr<MenuChooser*> m_Self = std::make_shared<MenuChooser*>(this);
};
