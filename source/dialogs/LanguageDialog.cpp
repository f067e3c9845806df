/*
 * Lets the player pick a language, marks the pick and, once confirmed, switches the game over to
 * it. Setup finds the widgets, hides the buttons of languages the script table does not offer and
 * binds the clicks; a click on a language then stores its key and moves the mark. The
 * application's language stays untouched until the confirm button leads to ApplyLanguage, which
 * reloads resources and scripts and enters the current scene again. The key in a button's name
 * ties this together: it is looked up in the script table, compared with the current language and
 * made into the name passed to SetLanguage.
 */
#include "source/dialogs/LanguageDialog.h"

#include <string>

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/GameScene.h"

namespace {

constexpr const char* kConfirm = "confirm";
constexpr const char* kCancel = "cancel";
constexpr const char* kSelection = "selection";

// The key of a language button's name "prefix.key" (its second dotted
// piece); empty for a name of fewer pieces.
KX::utf8string ButtonKey(const KX::utf8string& name) {
    KX::KXVector<KX::utf8string> pieces;
    name.Split(pieces, KX::utf8string("."), false);
    return pieces.Count() >= 2 ? pieces[1] : KX::utf8string();
}

// Whether languageNameFromLCID offers the key: its entry is a dotted text.
bool IsOffered(const KX::LuaVar& names, const KX::utf8string& key) {
    if (!names.IsTable() || key.IsEmpty()) return false;
    const KX::LuaVar entry = names.Get(key);
    return entry.IsString() && entry.ToString().Bytes().find('.') != std::string::npos;
}

}  // namespace

LanguageDialog::LanguageDialog() { BindLuaClass("LanguageDialog"); }

KX::utf8string LanguageDialog::CurrentLanguageKey() {
    std::string current = KX::GetLanguage().Bytes();
    // The two Chinese variants are tested on the full name because their keys are spelled
    // differently: "zh-Hans.lproj" gives "zh_hans", while "fr.lproj" is cut at the dot to "fr". A
    // name without a dot is kept whole.
    const bool simplified = current.find("zh-Hans") != std::string::npos;
    const bool traditional = current.find("zh-Hant") != std::string::npos;
    current = current.substr(0, current.find('.'));
    if (simplified) return KX::utf8string("zh_hans");
    if (traditional) return KX::utf8string("zh_hant");
    return KX::utf8string(current);
}

void LanguageDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Confirm = FindChild<KX::Button>(KX::utf8string(kConfirm), true);
    m_Cancel = FindChild<KX::Button>(KX::utf8string(kCancel), true);
    m_Selection = FindChild<KX::Sprite>(KX::utf8string(kSelection), true);
    // In the same order as `parts`, since the log message pairs the two arrays by index.
    const bool found[] = {bool(m_Confirm), bool(m_Cancel), bool(m_Selection)};
    const char* const parts[] = {kConfirm, kCancel, kSelection};
    for (int i = 0; i < 3; ++i)
        if (!found[i])
            KX_LOG_ERROR("The language dialog \"%s\" has no \"%s\"; it goes without", GetName().c_str(), parts[i]);

    const KX::utf8string current = CurrentLanguageKey();
    KX::Application* application = KX::Application::GetMain();
    const KX::LuaVar names(application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string("languageNameFromLCID")))
                                       : KX::LuaVar());
    KX::KXVector<KX::GameNode*> offered;
    int selected = -1;
    // The handlers hold the dialog weakly: it owns these buttons, so a strong pointer in their
    // handlers would keep it alive through itself.
    KX::WeakPtr<LanguageDialog> self(this);
    // Language buttons are known by place and name: they are the siblings after the cancel button
    // whose names hold a key. The order of the children therefore matters, and without a cancel
    // button no language can be picked.
    for (KX::GameNode* node = m_Cancel ? m_Cancel->GetNextSibling() : nullptr; node; node = node->GetNextSibling()) {
        const KX::utf8string key = ButtonKey(node->GetName());
        if (key.IsEmpty()) continue;
        // Two counts run here. `index` includes hidden buttons and fits m_LanguageButtons;
        // `selected` counts the offered ones and fits `offered`. With en, fr and de, and fr
        // hidden, de has index 2 but is number 1 among the offered.
        const int index = m_LanguageButtons.Count();
        m_LanguageButtons.PushBack(KX::SmartPtr<KX::GameNode>(node));
        if (!IsOffered(names, key)) {
            node->SetVisible(false);
            continue;
        }
        node->GetClickHandler().BindFunction([self, key, index] {
            if (KX::SmartPtr<LanguageDialog> dialog = self.Lock()) dialog->SelectLanguage(key, index);
        });
        if (key == current) {
            if (m_Selection) m_Selection->SetLocation(node->GetX(), node->GetY());
            selected = offered.Count();
        }
        offered.PushBack(node);
    }
    // Has to follow the loop, because the set of places depends on how many buttons are offered.
    // `selected` is still -1 when the current language has no offered button, and the mark is then
    // not moved.
    PlaceOfferedButtons(offered, selected);

    if (m_Confirm) {
        m_Confirm->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<LanguageDialog> dialog = self.Lock()) dialog->OnConfirmClick();
        });
    }
    if (m_Cancel) {
        m_Cancel->GetClickHandler().BindFunction([self] {
            // The chosen key is not looked at here, so cancelling leaves the language as it is.
            if (KX::SmartPtr<LanguageDialog> dialog = self.Lock()) dialog->MazDialog::Close();
        });
    }
}

// Only 4, 6 and 7 languages have places of their own; any other count keeps
// the layout's, and so do the buttons a short array leaves out.
void LanguageDialog::PlaceOfferedButtons(const KX::KXVector<KX::GameNode*>& offered, int selected) {
    const int n = offered.Count();
    if (n != 4 && n != 6 && n != 7) return;
    const KX::LuaVar places = GetTable().Get(KX::utf8string::Format("languagePos%d", n));
    if (!places.IsTable()) return;
    for (int j = 0; j < n; ++j) {
        // The script array counts from 1, so button 0 takes entry 1.
        const KX::LuaVar place = places.Get(j + 1);
        if (!place.IsTable()) break;
        const float x = static_cast<float>(place.Get("x").AsNumber());
        const float y = static_cast<float>(place.Get("y").AsNumber());
        KX_LOG_INFO("The language button %d moves to x %g", j, x);
        offered[j]->SetLocation(x, y);
        // Setup put the mark on the button's old place, so it has to follow the move.
        if (j == selected && m_Selection) m_Selection->SetLocation(x, y);
    }
}

void LanguageDialog::OnShow() {
    MazDialog::OnShow();
    StartShowAnimation();
}

bool LanguageDialog::IsInside(float x, float y) {
    KX::Sprite* source = nullptr;
    const KX::LuaVar value = GetTable().Get("source");
    // The sprite held under `source` counts as part of the dialog, so a point on it is inside even
    // where it lies off the dialog itself.
    if (value.TryToObject(source) && source && source->IsInside(x, y)) return true;
    return MazDialog::IsInside(x, y);
}

void LanguageDialog::SelectLanguage(const KX::utf8string& key, int i) {
    // Stored before the checks, so the choice holds even when there is no mark to move. `i` is an
    // index into m_LanguageButtons, hidden buttons included.
    m_ChosenKey = key;
    if (i < 0 || i >= m_LanguageButtons.Count() || !m_Selection) return;
    const KX::GameNode* button = m_LanguageButtons[i].Get();
    m_Selection->SetLocation(button->GetX(), button->GetY());
}

void LanguageDialog::OnConfirmClick() {
    // Held: removing every dialog drops the scene's hold on this one while
    // its own button's click is still running.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // With no key chosen, confirming just closes the dialog and reloads nothing.
    if (!m_ChosenKey.IsEmpty()) ApplyLanguage(m_ChosenKey);
    MazDialog::Close();
}

void LanguageDialog::ApplyLanguage(const KX::utf8string& key) {
    KX_LOG_INFO("Change Language to :: %s", key.c_str());
    KX::Application* application = KX::Application::GetMain();
    if (!application) return;
    // Comes before the reloads below, so that they run with the new language set.
    application->SetLanguage(key + ".lproj", true);
    const KX::SmartPtr<KX::Scene> scene(KX::Application::GetMainActiveScene());
    // Picked on the title, the texts come back on the title: the map brings
    // its overlay up again only for a player it has not shown yet.
    const bool onTitle = scene && scene->HasDialog(KX::utf8string("MapOverlay"));
    // The test for the overlay has to come before this call, which takes the overlay away with the
    // other dialogs.
    if (scene) scene->RemoveAllDialogs();
    if (application->GetResourceManager()) application->GetResourceManager()->Reload();
    if (application->GetLuaState()) application->GetLuaState()->ReloadFiles();

    const KX::PlayerManager* players = application->GetPlayerManager().get();
    auto* player = players ? dynamic_cast<MazPlayer*>(players->GetCurrentPlayer().get()) : nullptr;
    // After a shift's end the texts come back on the shift that just ended.
    if (player && dynamic_cast<GameScene*>(scene.Get())) {
        // Has to happen before GotoScene, which is given the player's episode and shift. The level
        // is passed back unchanged.
        if (const std::shared_ptr<EndLevelInfo> record = player->GetLastEndLevelInfo())
            player->SetCurrentLevel(record->m_Episode, record->m_Shift, player->GetLevel());
    }
    if (player && onTitle) player->SetPlayerChanged(true);
    // Going to the scene under its own name enters it afresh after the reloads. Without a player
    // it gets episode 0 and shift 0.
    if (scene && application->GetSceneManager())
        application->GetSceneManager()->GotoScene(scene->GetName(), player ? player->GetEpisode() : 0,
                                                  player ? player->GetShift() : 0);
}

void LanguageDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "LanguageDialog", "MazDialog");
}
