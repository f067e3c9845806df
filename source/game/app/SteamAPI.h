#pragma once
// The offline stand-in for the store's client library: the game shuts it
// down only when the branding asks for the store (`useSteam`), and nothing
// here ever leaves the process.

// Always false here: there is no store client to talk to.
bool SteamAPI_Init();
// Ends the store layer's use for the process.
void SteamAPI_Shutdown();
// How many times SteamAPI_Shutdown was called in this process (tests).
int SteamAPI_ShutdownCount();
