// The program's entry: the application runs the engine on the content found
// beside the program (or in the current folder) and lives until the process
// ends.

#include "engine/framework/Application.h"

namespace {
// Held for the whole run, never destroyed.
KX::Application* g_application = nullptr;
}  // namespace

int main() {
    g_application = new KX::Application("script/Application.lua");
    return g_application->Run();
}
