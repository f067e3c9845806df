/*
 * Keeps a black background sprite in step with a position that may be set before or after the
 * sprite exists. SetBackgroundPosition stores the coordinates, and Setup applies them once it has
 * found the sprite. OnShow can then stretch the sprite over the window. Each method checks the
 * sprite for null, because a description may lack it.
 */
#include "source/dialogs/LoadingDialog.h"

#include "engine/core/Log.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"

namespace {

constexpr const char* kBlackBackground = "blackBg_Sprite";

}  // namespace

LoadingDialog::LoadingDialog() { BindLuaClass("LoadingDialog"); }

void LoadingDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_BlackBg = FindChild<KX::Sprite>(KX::utf8string(kBlackBackground), true);
    if (!m_BlackBg) {
        // After this the null pointer makes SetBackgroundPosition just store its values and OnShow
        // stop after the base call.
        KX_LOG_ERROR("The loading dialog \"%s\" has no sprite \"%s\"; it shows without its black background",
                     GetName().c_str(), kBlackBackground);
        return;
    }
    // The description may have set the position before the sprite was there.
    m_BlackBg->SetLocation(m_BackgroundX, m_BackgroundY);
}

void LoadingDialog::SetBackgroundPosition(const KX::LuaVar& value) {
    if (!value.IsTable()) return;
    const float x = static_cast<float>(value.Get("x").AsNumber());
    const float y = static_cast<float>(value.Get("y").AsNumber());
    if (m_BlackBg) m_BlackBg->SetLocation(x, y);
    m_BackgroundX = x;
    m_BackgroundY = y;
}

void LoadingDialog::OnShow() {
    // Shown at once, full size and fully opaque: loading is no moment for a
    // pop-in.
    MazDialog::OnShow();
    if (!m_StretchBackground || !m_BlackBg) return;
    m_BlackBg->SetLocation(m_BackgroundX, m_BackgroundY);
    // Without a window the sprite keeps its size but is still moved to the end of the children.
    if (KX::GameWindowAbstract* window = GetGameWindow())
        m_BlackBg->SetSize(window->GetUnitWidth(), window->GetUnitHeight());
    // Last among the children, so drawn over them.
    KX::GameNode::AppendChild(this, m_BlackBg.Get());
}

void LoadingDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "LoadingDialog", "MazDialog");
    KX::LuaClassBinder<LoadingDialog> bind(state, classTable);
    // Scripts get a setter and no getter for this property.
    bind.Setter("backgroundPosition",
                [](LoadingDialog* d, const KX::LuaVar& value) { d->SetBackgroundPosition(value); });
}
