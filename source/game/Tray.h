#pragma once
// Tray: the hero's tray of products.

#include "source/cm/Object.h"

class Tray : public Object {
public:
    Tray() = default;
    ~Tray() override = default;

    // The number of slots; the tray lays itself out again.
    virtual void SetMaxSize(int count) { m_MaxSize = count; }
    int GetMaxSize() const { return m_MaxSize; }
    // The level's main tray: the one named "tray".
    bool IsMainTray() const { return m_MainTray; }
    void SetMainTray(bool main) { m_MainTray = main; }

private:
    int m_MaxSize = 0;
    bool m_MainTray = false;
};
