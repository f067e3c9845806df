/*
 * Gives widget tests a ready world in which widgets are built from Lua descriptions and their
 * handlers' calls are counted. Constructing WidgetWorld registers the factories first, so
 * descriptions can name those classes from then on. The free functions build input messages
 * without needing a world.
 */
#pragma once

// What the tests of the front-end widgets share: the sprite world with the
// widget classes known to Lua and the object factory, and mouse, wheel and
// key messages to hand to listeners.

#include <memory>

#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/InputLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Switch.h"
#include "engine/widgets/ToolTipLabel.h"
#include "tests/engine/widgets/SpriteTestSupport.h"

namespace KXTest {

class WidgetWorld : public SpriteWorld {
public:
    // The SpriteWorld base is complete by now, so its factory and Lua state can be used here.
    WidgetWorld() {
        Register<KX::Button::ButtonFactory>("Button");
        Register<KX::Label::LabelFactory>("Label");
        Register<KX::Dialog::DialogFactory>("Dialog");
        Register<KX::Slider::SliderFactory>("Slider");
        Register<KX::Switch::SwitchFactory>("Switch");
        Register<KX::ScrollPanel::ScrollPanelFactory>("ScrollPanel");
        Register<KX::InputLabel::InputLabelFactory>("InputLabel");
        Register<KX::ToolTipLabel::ToolTipLabelFactory>("ToolTipLabel");
        // Calling counter again with the same name sets its count back to 0.
        Run("count = {}\n"
            "function counter(name) count[name] = 0; return function() count[name] = count[name] + 1 end end");
    }

    template <class F>
    void Register(const char* name) {
        factory.RegisterFactory(name, std::make_shared<F>());
    }

    template <class T>
    T* MakeAs(const std::string& description) {
        // Null when the object made is not a T, so tests should check the result before using it.
        return dynamic_cast<T*>(Make(description));
    }

    // How often the handler made by counter(name) ran.
    int Count(const std::string& name) {
        // -1 means counter(name) was never called, as distinct from a handler that has not run
        // yet, which gives 0. The name is pasted into single-quoted Lua, so it must not contain a
        // quote.
        return static_cast<int>(Run("return count['" + name + "'] or -1").ToNumber());
    }
};

inline KX::MouseMessageData Mouse(float x, float y, int flags = 0, uint8_t doubleClick = 0) {
    return KX::MouseMessageData(x, y, flags, doubleClick);
}

// Carries a key code with empty text; Char does the reverse, with code 0 and the character as its
// text.
inline KX::KeyboardMessageData Key(KX::KeyCode code, int32_t character = 0) {
    return KX::KeyboardMessageData(character, KX::utf8string(), code, false);
}

inline KX::KeyboardMessageData Char(uint32_t character) {
    return KX::KeyboardMessageData(static_cast<int32_t>(character), KX::CodePointToString(character), 0, false);
}

}  // namespace KXTest
