/*
 * Shows a modal notice whose button handlers are bound in two steps: "close" during Setup, "map"
 * when the dialog is shown. OnShow also strips two further buttons before the show animation
 * starts, so they don't appear in it. GoToMap requests the scene change and leaves closing the
 * dialog to that change.
 */
#include "source/dialogs/NoDiamondsDialog.h"

#include "engine/framework/Application.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/DialogChildren.h"

namespace {

// Shared by the constructor's binding, the Lua registration and the child lookup, which must agree
// on the name.
constexpr const char* kNoDiamondsClass = "NoDiamondsDialog";

// The button of that name is hidden and taken out of the tree.
void TakeAway(KX::SmartPtr<KX::Button>& button) {
    // An empty pointer means the layout has no such button, which is fine.
    if (!button) return;
    button->SetVisible(false);
    button->SetObsolete(true);
}

}  // namespace

NoDiamondsDialog::NoDiamondsDialog() {
    SetModal(true);
    BindLuaClass(kNoDiamondsClass);
}

NoDiamondsDialog::~NoDiamondsDialog() = default;

void NoDiamondsDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    auto* close = FindChild<KX::Button>(KX::utf8string("close"), true);
    if (!close) return;
    // Weak, so that a handler kept by a child does not keep its own dialog alive.
    KX::WeakPtr<NoDiamondsDialog> self(this);
    close->GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<NoDiamondsDialog> dialog = self.Lock()) dialog->Close();
    });
}

void NoDiamondsDialog::OnShow() {
    MazDialog::OnShow();
    m_MapButton = FindDialogChild<KX::Button>(*this, kNoDiamondsClass, "map");
    // Optional: a layout without them is the usual one.
    m_LoginButton = KX::SmartPtr<KX::Button>(FindChild<KX::Button>(KX::utf8string("login"), true));
    m_NeighborsButton = KX::SmartPtr<KX::Button>(FindChild<KX::Button>(KX::utf8string("open_neighbors"), true));
    TakeAway(m_LoginButton);
    TakeAway(m_NeighborsButton);
    if (m_MapButton) {
        KX::WeakPtr<NoDiamondsDialog> self(this);
        m_MapButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<NoDiamondsDialog> dialog = self.Lock()) dialog->GoToMap();
        });
    }
    StartShowAnimation();
}

void NoDiamondsDialog::GoToMap() {
    if (KX::Application* application = KX::Application::GetMain())
        application->GetSceneManager()->GotoScene(KX::utf8string("map"), 0, 0);
}

void NoDiamondsDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, kNoDiamondsClass, "MazDialog");
}
