#pragma once
// WaitSpot: the shift's waiting zone, a queue station named "waitzone" where
// groups wait between treatments. While it is closed, the level's spawn
// triggers bring nobody.

#include "source/cm/QueueStation.h"

class WaitSpot : public QueueStation {
public:
    WaitSpot() { SetName("waitzone"); }
    ~WaitSpot() override = default;

    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }

private:
    bool m_Open = true;
};
