#include "source/game/shift/MenuChooser.h"

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/shift/MazLevel.h"

namespace {

constexpr int kWasOpenResetMs = 200;

}  // namespace

void MenuChooser::RestorePlaces() {
    LevelLayer* game = m_Level ? m_Level->GetGameLayer() : nullptr;
    for (KX::GameNode* child = game ? game->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        auto* object = dynamic_cast<Object*>(child);
        if (object && !object->GetProductGroup().IsEmpty()) object->SetAlpha(1.0f);
    }
}

void MenuChooser::Start() {
    if (!m_Level) return;
    RestorePlaces();
    // No upgrade shop exists in this build, so there is never one to open.
    for (LevelLayer* layer : {m_Level->GetLayer6(), m_Level->GetLayer5()}) {
        if (layer) layer->SetObsolete(true);
    }
    Finish(0);
}

void MenuChooser::Finish(int) {
    if (!m_Level) return;
    RestorePlaces();
    if (LevelLayer* hud = m_Level->GetLayer3()) hud->SetVisible(!m_Level->HidesGui());
    if (TaskSystem* tasks = m_Level->GetTaskSystem()) tasks->SetSkipping(false);
    m_Level->Initialize();
}

void MenuChooser::CloseChooser() {
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene("menuchooserwasopen");
    if (!group) {
        m_WasOpen = false;
        return;
    }
    // The level (and with it the chooser) may be gone before the step runs.
    std::weak_ptr<MenuChooser*> self = m_Self;
    group->AtEnd(std::make_shared<KX::ModifierDelay>(kWasOpenResetMs))->AtEnd(KX::CreateFunctionModifier([self]() {
        if (std::shared_ptr<MenuChooser*> chooser = self.lock()) (*chooser)->SetWasOpen(false);
    }));
}
