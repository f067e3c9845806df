#pragma once
// The application the levels run in. The framework is handed no application
// of its own: the program's entry stores the game's here at start-up, and
// every part of a level reaches the managers through it.

namespace KX {
class Application;
}

// The application of the process, as the program's entry stored it; null
// before that (so nothing that runs inside the application's own
// construction reaches it this way).
KX::Application* GetApp();
// Stores the process's application (the program's entry; tests).
void SetApp(KX::Application* application);
