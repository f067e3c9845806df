// The program's entry: the game's application runs the engine on the content
// found beside the program (or in the current folder) and lives until the
// process ends; it is never deleted.

#include "engine/framework/ProgramIcon.h"
#include "source/game/app/MazApp.h"
#include "source/game/app/MazIcon.h"

int main() {
    // The icon is in place before the first window opens.
    KX::SetProgramIcon(MazIconFiles());
    SetApp(nullptr);
    auto* application = new MazApp(KX::utf8string("script/Application.lua"));
    SetApp(application);
    application->Run();
    return 0;
}
