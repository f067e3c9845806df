#pragma once
// ProductChooser: the level's product panel before a shift: a background and
// an "info" button that slides the panel's collapsible part up and down.
// While it is open the level's "map" button is disabled. Closing it slides it
// out of the screen at an angle, marks its table `closed`, tells the level
// the choice is over and takes it out of its scene. Created as the class
// "ProductChooser" (base "MazDialog"); it has no show sound, darkening or
// entrance of its own.
//
// The same unit holds the product-choice operation the unlock announcement
// runs when the player puts a choice to use.

#include <memory>

#include "engine/core/Factory.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
}
class Object;

class ProductChooser : public MazDialog {
public:
    static constexpr const char* kShowSound = "rest_6_grab_present:sound";
    static constexpr const char* kFixEmitter = "click_fix";
    static constexpr int kToggleMs = 300;
    static constexpr int kInfoBackMs = 150;
    static constexpr int kSlideOutMs = 400;

    ProductChooser();
    ~ProductChooser() override;

    void OnShow() override;
    void Close() override;
    void Layout() override;

    // The info button between its shown (collapsed) y and its `maxY`.
    void ToggleCollapse();
    KX::Button* GetInfoButton() const { return m_InfoButton.Get(); }

    // The source's place takes the choice and the place that showed it takes
    // the source's former one; both selections are saved in the profile.
    // With the effect, the source's place sparkles.
    static void ApplyProductChoice(const KX::SmartPtr<Object>& source, int choice, bool effect);

    class ProductChooserFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::Button> m_InfoButton;
};

// Registered under "ProductChooser".
class ProductChooser::ProductChooserFactory : public KX::FactoryFor<ProductChooser> {};
