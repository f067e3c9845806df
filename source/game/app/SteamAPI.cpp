#include "source/game/app/SteamAPI.h"

#include "engine/core/Log.h"

namespace {

int g_ShutdownCount = 0;

}  // namespace

bool SteamAPI_Init() { return false; }

void SteamAPI_Shutdown() {
    ++g_ShutdownCount;
    KX_LOG_INFO("The store layer is shut down");
}

int SteamAPI_ShutdownCount() { return g_ShutdownCount; }
