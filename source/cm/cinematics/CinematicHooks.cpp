/*
 * Keeps one set of hooks for the whole process, built on the first call.
 */
#include "source/cm/cinematics/CinematicHooks.h"

CinematicHooks& GetCinematicHooks() {
    static CinematicHooks hooks;
    return hooks;
}
