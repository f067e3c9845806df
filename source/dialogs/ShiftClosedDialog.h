#pragma once
// ShiftClosedDialog: the short notice that the shift has closed. The music
// fades out, the jingle "day_end:sound" plays, the backdrop "back" and the
// label "level_closed" pop in, hold and pop out, the dialog takes itself out
// of the scene after 3750 ms and the music comes back over the next 1500 ms.
// It takes no input. Created as the class "ShiftClosedDialog" (base
// "MazDialog") from the dialog description "shift_close"; the Lua property
// `initialAnimValues` ({scale, alpha}, write only) gives the nodes' start.

#include <memory>

#include "engine/script/LuaVar.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MazDialog.h"

class ShiftClosedDialog : public MazDialog {
public:
    // When the dialog leaves its scene, from OnShow.
    static constexpr int kLifetimeMs = 3750;

    ShiftClosedDialog();
    ~ShiftClosedDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // The whole sequence; none of the base's pop-in, sound or darkening.
    void OnShow() override;

    void SetInitialAnimValues(const KX::LuaVar& values) { initialAnimValues = values; }

    class ShiftClosedDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::Sprite> m_Back;
    KX::SmartPtr<KX::Label> m_LevelClosedLabel;
    KX::LuaVar initialAnimValues;
    std::shared_ptr<KX::Modifier> m_Sequence;
};

// Registered under "ShiftClosedDialog".
class ShiftClosedDialog::ShiftClosedDialogFactory : public KX::FactoryFor<ShiftClosedDialog> {};
