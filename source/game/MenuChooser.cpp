/*
 * Ends the phase as soon as it starts, by initializing the level.
 */
#include "source/game/MenuChooser.h"

#include "source/game/mazlevel/MazLevel.h"

void MenuChooser::Start() { Finish(0); }

void MenuChooser::Finish(int) {
    if (m_Level) m_Level->Initialize();
}

void MenuChooser::CloseChooser() { m_WasOpen = false; }
