/*
 * Runs a panel through its life: showing it wires the info button to a toggle, layout turns the
 * level's map button off, and closing turns that back on, marks the Lua table and queues a
 * slide-out that ends in removal from the scene. The toggle and the closing share the info
 * button's Lua table, where OnShow stores the resting height, so OnShow has to run before either.
 * The static choice operation needs no panel: it swaps choices between places of the level and
 * saves them to the player.
 */
#include "source/dialogs/ProductChooser.h"

#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/DialogSteps.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr float kFixScale = 2.0f;
constexpr float kFixDrop = 20.0f;

// The level's "map" button: off while the chooser is open.
void EnableMapButton(bool enabled) {
    Level* level = GetCurrentLevel();
    if (auto* map = level ? level->FindChild<KX::Button>(KX::utf8string("map"), true) : nullptr)
        map->SetEnabled(enabled);
}

// Reads 0 when the variable is no table, the key is missing or the value is not a number, so
// callers use the result in arithmetic unchecked.
float ChooserNumber(const KX::LuaVar& table, const char* key) {
    const KX::LuaVar value = table.IsTable() ? table.Get(key) : KX::LuaVar();
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

std::shared_ptr<KX::ModifierLocationLine> MoveToY(KX::GameNode* node, float y, int ms, const char* easing) {
    auto move = std::make_shared<KX::ModifierLocationLine>(0.0f, y, ms, false, KX::Easing::FromScriptName(easing));
    // With x left out of the move, the 0.0f passed above for it does not pull the node sideways.
    move->setX = false;
    move->SetClient(node);
    return move;
}

// The place of the object's group takes the choice; with the effect each of
// its objects sparkles just below its centre.
void SetPlaceChoice(Level& level, const Object& at, int choice, bool effect) {
    KX::KXVector<Object*> place;
    level.CollectObjectsByProductPlace(place, at.GetProductGroup(), at.GetProductPlace(), false);
    for (int i = 0; i < place.Count(); ++i) {
        Object* object = place[i];
        object->SetProductChoice(choice);
        if (!effect) continue;
        KX::SmartPtr<KX::ParticleEffect> fix(
            new KX::ParticleEffect(Effects::EffectsLibrary(), KX::utf8string(ProductChooser::kFixEmitter)));
        fix->SetUniformScale(kFixScale);
        fix->Start();
        const KX::Pointf centre = object->GetLocalCenter();
        fix->SetLocation(centre.x, centre.y + kFixDrop);
        object->AddChild(fix.Get());
    }
}

}  // namespace

ProductChooser::ProductChooser() { BindLuaClass("ProductChooser"); }

ProductChooser::~ProductChooser() = default;

void ProductChooser::OnShow() {
    DialogSteps::PlaySound(KX::utf8string(kShowSound));
    if (auto* background = FindChild<KX::Sprite>(KX::utf8string("background"), true))
        SetSize(background->GetWidth(), background->GetHeight());
    m_InfoButton = FindChild<KX::Button>(KX::utf8string("info"), true);
    if (!m_InfoButton) return;
    KX::LuaVar info = m_InfoButton->GetTable();
    // Kept before anything moves the button, because both ToggleCollapse and Close bring it back
    // to this height.
    info["startY"] = m_InfoButton->GetY();
    info["collapsed"] = true;
    // Weak, because the dialog owns the button and the button owns the handler: a strong reference
    // here would close a cycle and keep both alive.
    const KX::WeakPtr<ProductChooser> self(this);
    m_InfoButton->GetClickHandler().BindFunction([self] {
        if (KX::SmartPtr<ProductChooser> chooser = self.Lock()) chooser->ToggleCollapse();
    });
}

void ProductChooser::Layout() { EnableMapButton(false); }

void ProductChooser::ToggleCollapse() {
    if (!m_InfoButton) return;
    KX::LuaVar info = m_InfoButton->GetTable();
    const KX::LuaVar was = info.Get("collapsed");
    // A value that is not a boolean follows Lua's rule: nil is false, anything else true. OnShow
    // stores true, so the first click yields false and sends the button to `maxY`, and the second
    // yields true and returns it to `startY`.
    const bool collapsed = !(was.IsBoolean() ? was.ToBoolean() : !was.IsNil());
    info["collapsed"] = collapsed;
    const float y = ChooserNumber(info, collapsed ? "startY" : "maxY");
    if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string()))
        group->Also(MoveToY(m_InfoButton.Get(), y, kToggleMs, collapsed ? "easeOut" : "over"));
}

void ProductChooser::Close() {
    EnableMapButton(true);
    KX::LuaVar table = GetTable();
    table["closed"] = true;
    if (auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel())) level->CloseMenuChooser();
    // Input goes off before the animation begins, so the panel takes no clicks during the up to
    // 550 ms (150 for the button, 400 for the slide) it needs to leave.
    SetSelfInputActive(false);
    SetChildrenInputActive(false);

    KX::Application* application = KX::Application::GetMain();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    const float width = window ? window->GetUnitWidth() : 0.0f;
    const float height = window ? window->GetUnitHeight() : 0.0f;
    // The panel leaves by the side its centre is nearer to. In a window 1000 wide, a centre at 300
    // gives 500 > 300, so it goes left with the angle negated; with a width of 400 and an
    // `offsetX_closed` of 50 its target x is 50 - 400 = -350. On the right the target would be
    // 1000 - 50 = 950.
    const bool onLeft = width * 0.5f > GetGlobalCenter().x;
    const float rotation = onLeft ? -ChooserNumber(table, "n_closed") : ChooserNumber(table, "n_closed");
    const float x =
        onLeft ? ChooserNumber(table, "offsetX_closed") - GetWidth() : width - ChooserNumber(table, "offsetX_closed");
    const float y = height - GetHeight() + ChooserNumber(table, "offsetY_closed");

    const std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // With no group there is no animation whose end could remove the panel, so it goes at once.
    if (!group) {
        RemoveFromScene();
        return;
    }
    std::shared_ptr<KX::Modifier> first;
    if (m_InfoButton) {
        first = group->AtEnd(
            MoveToY(m_InfoButton.Get(), ChooserNumber(m_InfoButton->GetTable(), "startY"), kInfoBackMs, "easeOut"));
    }
    auto slide =
        std::make_shared<KX::ModifierLocationLine>(x, y, kSlideOutMs, false, KX::Easing::FromScriptName("inOver"));
    slide->SetClient(this);
    std::shared_ptr<KX::Modifier> turn =
        KX::CreateModifierRotation(rotation, kSlideOutMs, false, KX::Easing::FromScriptName("inOver"));
    turn->SetClient(this);
    (first ? first : std::static_pointer_cast<KX::Modifier>(group))->AtEnd(slide)->Also(turn);
    const KX::WeakPtr<ProductChooser> self(this);
    // The slide waits for the info button's return when there is one. The turn runs beside the
    // slide for the same 400 ms, so a removal hung on the turn's end comes when both are done.
    turn->AtEnd(KX::CreateFunctionModifier([self] {
        if (KX::SmartPtr<ProductChooser> chooser = self.Lock()) chooser->RemoveFromScene();
    }));
}

void ProductChooser::ApplyProductChoice(const KX::SmartPtr<Object>& source, int choice, bool effect) {
    Level* level = GetCurrentLevel();
    if (!source || !level) return;
    Player* player = GetCurrentGamePlayer();
    // Read before any write, since the swap below needs the value the source showed until now. If
    // the source shows 1 and another place shows the wanted 3, that place gets 1 and the source's
    // place gets 3.
    const int former = source->GetProductChoice();
    if (Object* holder = level->FindObjectByProductChoice(source->GetProductGroup(), choice)) {
        const KX::SmartPtr<Object> held(holder);
        if (player) player->SetUpgradeSelection(held->GetUpgradeChoiceKey(), KX::IntToString(former), true);
        SetPlaceChoice(*level, *held, former, false);
    }
    // Written after the holder's place, so the source's place ends with the choice even if the
    // holder stands in that same place. Without a player the level still changes and only the
    // saving is left out.
    if (player) player->SetUpgradeSelection(source->GetUpgradeChoiceKey(), KX::IntToString(choice), true);
    SetPlaceChoice(*level, *source, choice, effect);
}

void ProductChooser::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "ProductChooser", "MazDialog");
}
