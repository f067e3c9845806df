/*
 * Keeps a web address beside an ordinary button: Setup reads it, Describe writes it back, and
 * Click hands it to the shell before the base class handles the click.
 */
#include "engine/widgets/ButtonURL.h"

#include "engine/framework/Application.h"
#include "engine/platform/Shell.h"
#include "engine/script/LuaObject.h"

namespace KX {

ButtonURL::ButtonURL() { BindLuaClass("ButtonURL"); }

void ButtonURL::Reset() {
    Button::Reset();
    m_Url = utf8string();
}

void ButtonURL::Describe(LuaVar& description) {
    Button::Describe(description);
    if (description.IsTable() && !m_Url.IsEmpty()) description["URL"] = m_Url;
}

void ButtonURL::Setup(const LuaVar& description) {
    Button::Setup(description);
    if (!description.IsTable()) return;
    // A value that is not a string leaves the address as it was.
    const LuaVar url = description.Get("url|URL");
    if (url.IsString()) m_Url = url.ToString();
}

void ButtonURL::Click() {
    // An empty address is no request to open anything.
    if (!m_Url.IsEmpty()) {
        Application* application = Application::GetMain();
        // Without an application the shell is still asked, with a null window.
        ShellOpen(application ? application->GetGameWindow().get() : nullptr, m_Url);
    }
    Button::Click();
}

void ButtonURL::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    DefineLuaClass<Button>(state, "ButtonURL", "Button");
}

}  // namespace KX
