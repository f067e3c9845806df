/*
 * Drives the staff folder: a click on a character button opens the folder once and fills it with
 * that character's photo and texts. Setup collects the buttons and the folder's parts and sets the
 * fixed titles. OnCharacterClick calls ShowFolder on the first click only, then replaces the photo
 * and texts on every click. Parts missing from the layout are logged and stay null, so later steps
 * test each pointer before using it.
 */
#include "source/dialogs/CastDialog.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/io/DataManager.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/DialogSteps.h"
#include "source/utils/SwipeSprite.h"

namespace {

// The folder's slides overshoot a little at their ends.
constexpr int kSlideStyle = 5;

// Gives an empty text when there is no data manager.
KX::utf8string Text(const char* id) {
    const KX::DataManager* data = KX::GetWidgetServices().dataManager;
    return data ? data->GetText(KX::utf8string(id)) : KX::utf8string();
}

// The prefix "NAME_ID_" with index 2 looks up "NAME_ID_2".
KX::utf8string CharacterText(const char* prefix, int index) {
    return Text(KX::utf8string::Format("%s%d", prefix, index).c_str());
}

// Only the node's y moves.
std::shared_ptr<KX::Modifier> MoveYTo(KX::Sprite* node, float y, int ms) {
    auto move = std::make_shared<KX::ModifierLocationLine>(0.0f, y, ms, false, KX::Easing(kSlideStyle));
    // With x switched off, the target x of 0 given above is not applied and the node keeps its
    // own.
    move->setX = false;
    move->SetClient(node);
    return move;
}

}  // namespace

CastDialog::CastDialog() { BindLuaClass("CastDialog"); }

CastDialog::~CastDialog() = default;

void CastDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // Stopping at the first missing button keeps m_Buttons without gaps, so the position in the
    // list equals the number in the button's name and the index its handler passes on.
    for (int i = 0; i < kMaxCharacters; ++i) {
        KX::Button* button = FindChild<KX::Button>(KX::utf8string::Format("button%d", i), true);
        if (!button) break;
        // The dialog holds its buttons strongly, so a handler that held the dialog strongly would
        // keep both alive.
        KX::WeakPtr<CastDialog> self(this);
        button->GetClickHandler().BindFunction([self, i] {
            if (KX::SmartPtr<CastDialog> dialog = self.Lock()) dialog->OnCharacterClick(i);
        });
        m_Buttons.PushBack(KX::SmartPtr<KX::Button>(button));
    }
    const auto label = [this](const char* name) {
        return KX::SmartPtr<KX::Label>(FindChild<KX::Label>(KX::utf8string(name), true));
    };
    // Optional, and so left out of the check below: without a carousel, ShowFolder moves the
    // buttons one by one.
    m_Row = FindChild<SwipeSprite>(KX::utf8string("cast_row"), true);
    m_Box = FindChild<KX::BorderSprite>(KX::utf8string("box_bg"), true);
    m_Title = label("dialog_title");
    m_FolderBackground = FindChild<KX::Sprite>(KX::utf8string("folder_bg"), true);
    m_Photo = FindChild<KX::Sprite>(KX::utf8string("folder_photo"), true);
    m_NameTitle = label("name_title");
    m_NameText = label("name_desc");
    m_FunctionTitle = label("function_title");
    m_FunctionText = label("function_desc");
    m_PersonalityTitle = label("personality_title");
    m_PersonalityText1 = label("personality_desc1");
    m_PersonalityText2 = label("personality_desc2");
    m_HistoryTitle = label("history_title");
    m_HistoryText = label("history_desc");
    m_NotesTitle = label("notes_title");
    m_NotesText = label("notes_desc");
    // The searches above ask for a type as well as a name, so a widget of the wrong type is
    // reported as missing too.
    const struct {
        const char* name;
        bool found;
    } parts[] = {{"box_bg", bool(m_Box)},
                 {"dialog_title", bool(m_Title)},
                 {"folder_bg", bool(m_FolderBackground)},
                 {"folder_photo", bool(m_Photo)},
                 {"name_title", bool(m_NameTitle)},
                 {"name_desc", bool(m_NameText)},
                 {"function_title", bool(m_FunctionTitle)},
                 {"function_desc", bool(m_FunctionText)},
                 {"personality_title", bool(m_PersonalityTitle)},
                 {"personality_desc1", bool(m_PersonalityText1)},
                 {"personality_desc2", bool(m_PersonalityText2)},
                 {"history_title", bool(m_HistoryTitle)},
                 {"history_desc", bool(m_HistoryText)},
                 {"notes_title", bool(m_NotesTitle)},
                 {"notes_desc", bool(m_NotesText)}};
    for (const auto& part : parts)
        if (!part.found) KX_LOG_ERROR("The cast dialog has no \"%s\" of its kind; it goes without", part.name);

    // These headings are the same for every character, so they are set once here; OnCharacterClick
    // changes only the texts under them.
    const std::pair<KX::Label*, const char*> titles[] = {{m_NameTitle.Get(), "NAME_ID"},
                                                         {m_FunctionTitle.Get(), "FUNCTION_ID"},
                                                         {m_PersonalityTitle.Get(), "PERSONALITY_ID"},
                                                         {m_HistoryTitle.Get(), "HISTORY_ID"},
                                                         {m_NotesTitle.Get(), "NOTES_ID"}};
    for (const auto& [title, id] : titles)
        if (title) title->SetText(Text(id));
}

void CastDialog::OnShow() { MazDialog::OnShow(); }

// The index is used only to build image and text names, never to read an array, so it is not
// checked against the number of buttons.
void CastDialog::OnCharacterClick(int index) {
    if (!m_FolderShown) ShowFolder();
    if (m_Photo) m_Photo->SetImage(KX::GetImageResource(KX::utf8string::Format("character%d:ui", index)));
    const std::pair<KX::Label*, const char*> texts[] = {{m_NameText.Get(), "NAME_ID_"},
                                                        {m_FunctionText.Get(), "FUNCTION_DESCRIPTION_ID_"},
                                                        {m_PersonalityText1.Get(), "PERSONALITY_DESCRIPTION_01_ID_"},
                                                        {m_PersonalityText2.Get(), "PERSONALITY_DESCRIPTION_02_ID_"},
                                                        {m_HistoryText.Get(), "HISTORY_DESCRIPTION_ID_"},
                                                        {m_NotesText.Get(), "NOTES_DESCRIPTION_ID_"}};
    for (const auto& [label, prefix] : texts)
        if (label) label->SetText(CharacterText(prefix, index));
}

// Leaves out missing parts, so callers need no null test. The pointers do not own the parts; the
// dialog's members keep them alive.
KX::KXVector<KX::Sprite*> CastDialog::FolderParts() const {
    KX::KXVector<KX::Sprite*> parts;
    for (KX::Sprite* part :
         {static_cast<KX::Sprite*>(m_FolderBackground.Get()), m_Photo.Get(),
          static_cast<KX::Sprite*>(m_NameTitle.Get()), static_cast<KX::Sprite*>(m_NameText.Get()),
          static_cast<KX::Sprite*>(m_FunctionTitle.Get()), static_cast<KX::Sprite*>(m_FunctionText.Get()),
          static_cast<KX::Sprite*>(m_PersonalityTitle.Get()), static_cast<KX::Sprite*>(m_PersonalityText1.Get()),
          static_cast<KX::Sprite*>(m_PersonalityText2.Get()), static_cast<KX::Sprite*>(m_HistoryTitle.Get()),
          static_cast<KX::Sprite*>(m_HistoryText.Get()), static_cast<KX::Sprite*>(m_NotesTitle.Get()),
          static_cast<KX::Sprite*>(m_NotesText.Get())})
        if (part) parts.PushBack(part);
    return parts;
}

// Every target is worked out from where a part stands now, so a second run would move things
// again: the title would rise by another 150. m_FolderShown is what limits OnCharacterClick to a
// single call.
void CastDialog::ShowFolder() {
    m_FolderShown = true;
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) {
        KX_LOG_WARNING("The cast dialog's folder opens without its entrance: no active scene animates it");
        return;
    }
    if (m_Box) {
        // Only the height grows, from the size the box has now.
        auto grow = std::make_shared<KX::ModifierLocationLine>(m_Box->GetWidth(), m_Box->GetHeight(), m_Box->GetWidth(),
                                                               kOpenBoxHeight, kBoxMs, KX::Easing(kSlideStyle));
        // Makes the modifier drive the box's size instead of its location, with x as the width and
        // y as the height. Switching x off below therefore leaves the width alone.
        KX::ModifierLocation::UseSizeSetter(grow);
        grow->setX = false;
        grow->SetClient(m_Box.Get());
        group->AtEnd(grow);
    }
    // Takes as long as the box's growth, so the two movements match; a title at y 200 ends at 50.
    if (m_Title) group->AtEnd(MoveYTo(m_Title.Get(), m_Title->GetY() - kTitleRise, kBoxMs));
    if (m_Row) {
        // The row's arrows and dots go with its members.
        for (KX::Sprite* part : {static_cast<KX::Sprite*>(m_Row.Get()), m_Row->GetItemParent()})
            group->AtEnd(MoveYTo(part, part->GetY() + kButtonDrop, kButtonMs));
    } else {
        // Without a carousel each button leaves on its own, in its own time.
        for (const KX::SmartPtr<KX::Button>& button : m_Buttons) {
            // Gives each button between 300 and 500 ms, so they do not move in step. The + 1 lets
            // the remainder reach the full spread of 200; a remainder of 120 makes 420 ms.
            const int ms =
                kButtonMs + KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), kButtonSpreadMs + 1);
            // Buttons leave towards the side they are on: one at y -100 goes up to -450, one at
            // 100 goes down to 380. A button at exactly 0 goes down.
            const float y = button->GetY() < 0.0f ? button->GetY() - kButtonRise : button->GetY() + kButtonDrop;
            group->AtEnd(MoveYTo(button.Get(), y, ms));
        }
    }
    // Brings the background, photo and labels to full opacity over the same 500 ms, so the folder
    // appears as one piece.
    for (KX::Sprite* part : FolderParts()) group->AtEnd(DialogSteps::Alpha(part, 1.0f, kFolderFadeMs));
}

// The class name must match the one bound in the constructor. The methods of MazDialog are also
// added to this class's own table.
void CastDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "CastDialog", "MazDialog");
    MazDialog::RegisterLuaMethods(classTable);
}
