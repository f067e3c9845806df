#pragma once
// What the hint engine's tests share: a running shift with a table and a
// hero's tray, the probe scene shown so that hint dialogs open in it, a
// small "hint" dialog, the level's hint engine, and a player who has seen
// nothing yet.

#include <memory>
#include <string>

#include "engine/framework/Scene.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/GameSettings.h"
#include "source/game/hints/HintArrowDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/dialogs/HintTestDialog.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace HintsTest {

constexpr int kFrameMs = 16;

class HintsFixture : public GroupTest::GroupFixture {
protected:
    void SetUp() override {
        scene = world.ShowProbeScene();
        ASSERT_NE(scene, nullptr);
        world.Run("dialogFadeTime = 200");
        world.Run(DialogTest::HintTestDialog("hint"));
        shift->SetShiftState(ShiftState::Running);
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        hero = AddCharacter("hero");
        level->SetHero(KX::SmartPtr<Character>(hero));
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
        table = AddTable("t1", 100, 100);
        hints = new Hints();
        level->AddChild(hints.Get());
        player = GetCurrentGamePlayer();
        ASSERT_NE(player, nullptr);
    }

    // One frame of the hint engine.
    void Frame(int ms = kFrameMs) { hints->Tick(ms); }
    // The scene's tree and its animations, as the game runs them.
    void SceneFrame(int ms = kFrameMs) {
        KX::TaskTickUpdate::TickTree(scene, ms);
        world.App().GetAnimTree()->Advance(ms);
    }
    // The arrow on screen, or empty.
    std::string ShownArrow() const {
        const std::shared_ptr<HintArrowDescription>& current = hints->GetCurrentArrow();
        return current && current->sprite ? current->id.Bytes() : std::string();
    }
    // The record of the id requested this frame; null when none was.
    std::shared_ptr<HintArrowDescription> Requested(const std::string& id) const {
        for (const std::shared_ptr<HintArrowDescription>& record : hints->GetArrows())
            if (record->id == id.c_str() && record->active) return record;
        return nullptr;
    }
    // A group of two ordering the products at the table, its main patient p1.
    CustomerGroup* Ordering(const std::vector<std::string>& products) {
        CustomerGroup* group = Group(2);
        group->AssignTable(table);
        auto order = std::make_shared<Order>();
        Step* step = order->AddStep();
        for (const std::string& product : products) step->AddProduct(KX::utf8string(product));
        group->SetOrder(order);
        group->OverwriteState(KX::utf8string("Ordering"));
        return group;
    }

    KX::Scene* scene = nullptr;
    Character* hero = nullptr;
    Tray* tray = nullptr;
    Table* table = nullptr;
    KX::SmartPtr<Hints> hints;
    Player* player = nullptr;
};

}  // namespace HintsTest
