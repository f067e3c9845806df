#pragma once
// Asked from outside to end (the terminal's Ctrl+C or its closing, the
// session ending, `kill`): the main loop ends as if the player had quit, so
// that the profiles and the settings are saved as at every quit and the
// next start finds the window as the player left it. Killed without notice,
// the process would leave the settings' crash guard up.

namespace KX {

// Catches SIGINT, SIGTERM and SIGHUP from now on. A second one of the same
// kind ends the process at once, so a game that no longer answers can still
// be stopped.
void CatchTerminationSignals();

// Whether one of them arrived since the last call.
bool TakeTerminationRequest();

}  // namespace KX
