/*
 * Announces one choice of a product group and can put it to use. SetProduct has to come before the
 * dialog is shown, because OnShow builds its picture, texts and bonus lines from the group and the
 * choice; Setup finds the children that OnShow fills. The use button saves the choice, passes the
 * objects of the chosen place to ProductChooser, records the use and closes, while the close
 * button only closes. The tutorial step kept by the player decides whether hints start and which
 * comes next.
 */
#include "source/dialogs/ProductUnlockedDialog.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/dialogs/ProductChooser.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazPlayer.h"

namespace {

constexpr const char* kFirstUnlockHints[] = {"FIRST_PRODUCT_UNLOCK1", "FIRST_PRODUCT_UNLOCK2", "FIRST_PRODUCT_UNLOCK3"};
// Has to match the length of the list above: it is the bound tested before the player's step is
// used as an index.
constexpr int kHintSteps = 3;
// The bonus lines are centred on the starting y whatever their gap.
constexpr float kBonusLineHalfStep = 50.0f;

KX::utf8string UnlockText(const KX::utf8string& id) {
    KX::Application* application = KX::Application::GetMain();
    KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
    // An empty text stands in when there is no application or data manager, so callers can pass
    // the result straight to a label.
    return data ? data->GetText(id) : KX::utf8string();
}

int CurrentEpisode() {
    const Player* player = GetCurrentGamePlayer();
    return player ? ClampEpisode(player->GetEpisode()) : 0;
}

// One step of the first-unlock hints: the hint of the player's step, which
// runs the next step when it closes; the first points at the subject.
void ShowFirstUnlockHintStep(KX::GameNode* subject) {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    // A negative step counts as 0, the first hint; from 3 on there is nothing left to show.
    const int step = player->GetProductTutorialStep() < 0 ? 0 : player->GetProductTutorialStep();
    if (step >= kHintSteps) return;
    const KX::utf8string id(kFirstUnlockHints[step]);
    // Advanced before the hint is made, so the close handler finds the next step already in place:
    // while the first hint is up, the player stands at 1. A hint that then fails to show counts as
    // spent.
    player->SetProductTutorialStep(step + 1);
    std::shared_ptr<HintDialogDescription> description;
    if (step == 0) {
        const KX::SmartPtr<HintDialog> dialog = Hints::CreateHint(id, subject);
        description = dialog ? dialog->GetDescription() : nullptr;
    } else {
        description = std::make_shared<HintDialogDescription>();
        description->hintId = id;
        description->Load(id);
        // A failed show drops the description, so both ways of making a hint end in the same test
        // below.
        if (!Hints::ShowHintDialog(description, description->dialog)) description = nullptr;
    }
    if (!description) {
        KX_LOG_WARNING("The first product unlock hint %s could not be shown", id.c_str());
        return;
    }
    // The third hint gets no handler (2 + 1 < 3 is false), which ends the chain. The handler
    // captures nothing, so it still works if the announcement dialog is gone by the time a hint
    // closes.
    if (step + 1 < kHintSteps) description->onClosed = [](const KX::utf8string&) { ShowFirstUnlockHintStep(nullptr); };
}

}  // namespace

ProductUnlockedDialog::ProductUnlockedDialog() { BindLuaClass("ProductUnlockedDialog"); }

ProductUnlockedDialog::~ProductUnlockedDialog() = default;

// Logs a missing child and returns a null pointer instead of stopping, so each use of the result
// has to test it.
template <class T>
KX::SmartPtr<T> ProductUnlockedDialog::RequiredChild(const char* name) {
    T* child = FindChild<T>(KX::utf8string(name), true);
    if (!child) KX_LOG_ERROR("missing node %s in dialog %s", name, GetName().c_str());
    return KX::SmartPtr<T>(child);
}

void ProductUnlockedDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_TitleLabel = RequiredChild<KX::Label>("dialogTitle");
    m_ProductImage = RequiredChild<KX::Sprite>("productImage_Sprite");
    m_BonusIcon = RequiredChild<KX::Sprite>("bonusIcon_Sprite");
    m_ProductTitle = RequiredChild<KX::Label>("productTitle");
    m_BonusName = RequiredChild<KX::Label>("bonusName_Label");
    // These two are optional in the layout, so they are looked up without the error RequiredChild
    // would log.
    m_CloseButton = FindChild<KX::Button>(KX::utf8string("close"), true);
    m_UseButton = FindChild<KX::Button>(KX::utf8string("use_Button"), true);

    const KX::WeakPtr<ProductUnlockedDialog> self(this);
    if (m_CloseButton && m_CloseButton->GetTable().IsTable())
        m_CloseButton->GetClickHandler().BindFunction([self] {
            // The qualified call skips virtual dispatch: it runs MazDialog's own closing even if a
            // derived class overrides Close.
            if (KX::SmartPtr<ProductUnlockedDialog> dialog = self.Lock()) dialog->MazDialog::Close();
        });
    if (m_UseButton && m_UseButton->GetTable().IsTable())
        m_UseButton->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<ProductUnlockedDialog> dialog = self.Lock()) dialog->UseProduct();
        });
}

void ProductUnlockedDialog::SetProduct(const KX::utf8string& group, int choice) {
    m_ProductGroup = group;
    m_Choice = choice;
}

KX::utf8string ProductUnlockedDialog::Letter() const {
    // Choices count from 1, so 3 gives 'a' + 3 - 1 = 'c'. The initial -1 gives no letter, another
    // reason to call SetProduct first.
    return KX::utf8string(std::string(1, static_cast<char>('a' + m_Choice - 1)).c_str());
}

void ProductUnlockedDialog::OnShow() {
    MazDialog::OnShow();
    const std::shared_ptr<KX::Modifier> showing = StartShowAnimation();
    const KX::utf8string room = Player::GetEpisodeRoom(CurrentEpisode());
    // For a group "oven" and choice 2 this is "oven-b"; the picture is then "oven-b:" plus the
    // room and "_choices", and the name's text id is "PRODUCT_", the room and "_oven-b".
    const KX::utf8string product = m_ProductGroup + "-" + Letter();
    if (m_TitleLabel) m_TitleLabel->SetText(UnlockText(KX::utf8string("PRODUCT_UNLOCKED")));
    if (m_ProductImage) m_ProductImage->SetImage(KX::GetImageResource(product + ":" + room + "_choices"));
    if (m_ProductTitle) {
        KX::utf8string name = UnlockText(KX::utf8string("PRODUCT_") + room + "_" + product);
        // Line breaks become spaces before the length is tested, so the title is measured as the
        // single line it is shown as. A length of 25 keeps its size; 26 shrinks it.
        name.Replace(KX::utf8string("\n"), KX::utf8string(" "));
        m_ProductTitle->SetText(name);
        if (name.Length() > kTitleMaxChars) {
            const KX::Pointf scale = m_ProductTitle->GetScale();
            // Multiplies the layout's own scale instead of replacing it: with the default factor
            // of 0.8, a scale of 0.5 becomes 0.4.
            m_ProductTitle->SetScale(KX::Pointf(scale.x * scaleIfTitlesAreLong, scale.y * scaleIfTitlesAreLong));
        }
    }
    AddBonusLines();
    const MazPlayer* player = GetCurrentMazPlayer();
    if (!m_BonusIcon || !player || player->GetProductTutorialStep() >= 1) return;
    // The first note is placed beside the card as it stands once it has
    // popped in, not beside the point it grows from, which would leave the
    // note over the card and its buttons.
    if (!showing) {
        ShowFirstUnlockHints();
        return;
    }
    // Weak, because the dialog may be closed and freed before its show animation ends; the hints
    // are then left out.
    const KX::WeakPtr<ProductUnlockedDialog> weak(this);
    showing->AtEnd(KX::CreateFunctionModifier([weak] {
        if (const KX::SmartPtr<ProductUnlockedDialog> dialog = weak.Lock()) dialog->ShowFirstUnlockHints();
    }));
}

void ProductUnlockedDialog::AddBonusLines() {
    // The leading :: picks the free function, which takes an episode, over this class's getter of
    // the same name. From its table the path goes by group, then by choice number, to the `icons`
    // list; a step that finds no table passes nil on, which ends as a count of 0 and no lines.
    const KX::LuaVar groups = ::GetProductGroup(CurrentEpisode());
    const KX::LuaVar group = groups.IsTable() ? groups.Get(m_ProductGroup) : KX::LuaVar();
    const KX::LuaVar choice = group.IsTable() ? group.Get(m_Choice) : KX::LuaVar();
    const KX::LuaVar icons = choice.IsTable() ? choice.Get("icons") : KX::LuaVar();
    const int count = icons.IsTable() ? icons.GetLength() : 0;
    if (count == 0 || !m_BonusIcon || !m_BonusName) return;
    // With the defaults of -30 and a gap of 100, three icons start at -30 - 50 * 2 = -130 and
    // stand at -130, -30 and 70, centred on -30.
    const float firstY = bonusIconsStartingY - kBonusLineHalfStep * static_cast<float>(count - 1);
    // Counts from 1, as Lua lists do; the y below takes i - 1 so that the first line sits at
    // firstY.
    for (int i = 1; i <= count; ++i) {
        const KX::utf8string name = icons.Get(i).AsString();
        const float y = firstY + static_cast<float>(i - 1) * bonusIconsGap;
        KX::SmartPtr<KX::Sprite> icon(
            new KX::Sprite(m_BonusIcon->GetX(), y, KX::GetImageResource("icon-" + name + ":shop")));
        icon->SetAnchorKind(KX::AnchorPoint::Center);
        AddComponent(icon.Get(), false);
        // The member moves on to the newest icon, and the label below does the same, so each line
        // takes its x or its look from the one before it. The layout's values thus carry through
        // all lines, and the members end on the last one.
        m_BonusIcon = icon;
        KX::SmartPtr<KX::Label> line(new KX::Label(*m_BonusName));
        line->SetY(y);
        line->SetText(UnlockText(KX::utf8string("PRODUCT_EFFECT_") + name));
        AddComponent(line.Get(), false);
        m_BonusName = line;
    }
}

void ProductUnlockedDialog::UseProduct() {
    Level* level = GetCurrentLevel();
    LevelLayer* game = level ? level->GetGameLayer() : nullptr;
    Object* found = level ? level->FindObjectByProductChoice(m_ProductGroup, m_Choice) : nullptr;
    // Without a station showing the choice, the lowest choice of the group
    // makes room for it.
    for (KX::GameNode* child = game && !found ? game->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling()) {
        auto* object = dynamic_cast<Object*>(child);
        if (!object || object->IsObsolete() || object->GetProductGroup() != m_ProductGroup) continue;
        // The strict comparison keeps the first of equals. With stations at 1 and 2 and choice 3
        // to place, the one at 1 is taken.
        if (!found || object->GetProductChoice() < found->GetProductChoice()) found = object;
    }
    Player* player = GetCurrentGamePlayer();
    if (found && player) {
        const KX::SmartPtr<Object> source(found);
        player->SetUpgradeSelection(source->GetUpgradeChoiceKey(), KX::IntToString(m_Choice), true);
        KX::KXVector<Object*> place;
        level->CollectObjectsByProductPlace(place, m_ProductGroup, source->GetProductPlace(), false);
        std::vector<KX::SmartPtr<Object>> held;
        // Turned into owning pointers before any choice changes, so the objects stay valid through
        // the whole loop below.
        for (int i = 0; i < place.Count(); ++i) held.emplace_back(place[i]);
        // The first call sets the choice on the whole place and gives the former one to a place
        // that showed it. For the place's other objects the former choice then equals the new one,
        // so their swap changes no choice.
        for (const KX::SmartPtr<Object>& object : held) ProductChooser::ApplyProductChoice(object, m_Choice, true);
    }
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string(kUseSound)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    // Outside the test for a station: even when no object could take the choice, the use is
    // recorded for the player and the dialog closes.
    if (player) player->SetShiftRecordIfHigher(CurrentEpisode(), m_ProductGroup, m_Choice, kUsedRecord);
    MazDialog::Close();
}

void ProductUnlockedDialog::ShowFirstUnlockHints() { ShowFirstUnlockHintStep(this); }

void ProductUnlockedDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using D = ProductUnlockedDialog;
    KX::LuaClassBinder<D> binder(state, KX::DefineLuaClass<MazDialog>(state, "ProductUnlockedDialog", "MazDialog"));
    // Each value can be set from Lua by assignment or by a set method, and both write the same
    // field. OnShow and AddBonusLines read the fields while the dialog is being shown, so a later
    // change does not move lines already made.
    binder.Setter("scaleIfTitlesAreLong", [](D* d, float value) { d->scaleIfTitlesAreLong = value; })
        .Method("setScaleIfTitlesAreLong", [](D* d, float value) { d->scaleIfTitlesAreLong = value; })
        .Setter("bonusIconsStartingY", [](D* d, float value) { d->bonusIconsStartingY = value; })
        .Method("setBonusIconsStartingY", [](D* d, float value) { d->bonusIconsStartingY = value; })
        .Setter("bonusIconsGap", [](D* d, float value) { d->bonusIconsGap = value; })
        .Method("setBonusIconsGap", [](D* d, float value) { d->bonusIconsGap = value; });
}
