#pragma once
// MenuChooser: the pre-shift phase of a shift, between the level's setup and
// the shift's start. Its level makes it, keeps it for its whole life and
// releases it, so the back link never outlives the level.

class MazLevel;

class MenuChooser {
public:
    explicit MenuChooser(MazLevel* level) : m_Level(level) {}

    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;

    // Begins the phase; with nothing to offer it ends at once.
    void Start();
    // Ends the phase and lets the level start the shift.
    void Finish(int ignored);
    void CloseChooser();
    bool WasOpen() const { return m_WasOpen; }
    void SetWasOpen(bool wasOpen) { m_WasOpen = wasOpen; }
    MazLevel* GetLevel() const { return m_Level; }

private:
    MazLevel* m_Level;
    bool m_WasOpen = false;
};
