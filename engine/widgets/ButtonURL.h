#pragma once
// KX::ButtonURL: a button that opens a web address when it is clicked, before
// its ordinary click handlers run. Screens describe it as the class
// "ButtonURL" (base "Button") with the address under "url" (or "URL").
// Only web addresses are opened; anything else is refused by the shell layer
// and logged, and the handlers still run.

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "engine/widgets/Button.h"

namespace KX {

class ButtonURL : public Button {
public:
    ButtonURL();

    void Reset() override;
    void Describe(LuaVar& description) override;
    void Setup(const LuaVar& description) override;
    // Opens the address over the game window, then runs the handlers.
    void Click() override;

    const utf8string& GetUrl() const { return m_Url; }
    void SetUrl(const utf8string& url) { m_Url = url; }

    class ButtonURLFactory;
    static void RegisterLuaClass(LuaState* state);

private:
    utf8string m_Url;
};

// Registered under "ButtonURL".
class ButtonURL::ButtonURLFactory : public FactoryFor<ButtonURL> {};

}  // namespace KX
