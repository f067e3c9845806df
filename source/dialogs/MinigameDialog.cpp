/*
 * Puts one timed minigame in a dialog frame, from building the frame to paying the patient group
 * for the result. SetupForCustomer builds and fills the frame, OnShow pauses the shift and makes
 * the game that the id names, and Tick then drives the tutorial, the game, the time bar and the
 * wait before closing. m_State decides whether ticks and clicks reach the game, while the game's
 * tutorial phase can hold both back on its own. EndMinigame fixes the result once, and
 * DoneCloseMinigame pays, closes and gives the pause back. The heart sprites carry the score:
 * RunTimeBar sets their frames and PayGroup counts them.
 */
#include "source/dialogs/MinigameDialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Color.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/minigames/Bandaid.h"
#include "source/minigames/BloodPressure.h"
#include "source/minigames/GermMatch.h"
#include "source/minigames/HostedMinigame.h"
#include "source/minigames/Laser.h"
#include "source/minigames/Lung.h"
#include "source/minigames/Removal.h"
#include "source/minigames/SerumMatch.h"
#include "source/minigames/SoreSpot.h"
#include "source/minigames/Ultrasound.h"
#include "source/minigames/Vitamin.h"
#include "source/minigames/XRay.h"
#include "source/minigames/Yoga.h"
#include "source/scenes/MazScene.h"

namespace {

// SetupForCustomer accepts just these ids, while CreateMinigame looks in kHostedGames, so a new
// game needs an entry in both. An id found only here passes the setup and then closes the frame as
// soon as it is shown.
const char* const kMinigameIds[] = {"sorespot",   "bloodpressure", "xray",    "germmatch", "bandaid", "removal",
                                    "serummatch", "ultrasound",    "vitamin", "lung",      "yoga",    "laser"};

// The hosted games by the id a patient's order names.
struct HostedGameMaker {
    const char* id;
    // The second argument receives the frame's m_DescriptionName.
    KX::SmartPtr<HostedMinigame> (*create)(MinigameDialog* frame, const KX::utf8string& difficulty);
};

template <class Game>
KX::SmartPtr<HostedMinigame> MakeHosted(MinigameDialog* frame, const KX::utf8string& difficulty) {
    // Rewrapping the raw pointer turns the game's own pointer type into the base type, so one
    // function signature fits the whole table. The pointer Create returned lives until the end of
    // this statement, so the new one takes its share before the first lets go.
    return KX::SmartPtr<HostedMinigame>(Game::Create(frame, difficulty).Get());
}

const HostedGameMaker kHostedGames[] = {
    {"bandaid", &MakeHosted<Bandaid>},
    {"removal", &MakeHosted<Removal>},
    {"laser", &MakeHosted<Laser>},
    {"serummatch", &MakeHosted<SerumMatch>},
    {"sorespot", &MakeHosted<SoreSpot>},
    {"xray", &MakeHosted<XRay>},
    {"yoga", &MakeHosted<Yoga>},
    {"bloodpressure", &MakeHosted<BloodPressure>},
    {"lung", &MakeHosted<Lung>},
    {"germmatch", &MakeHosted<GermMatch>},
    {"ultrasound", &MakeHosted<Ultrasound>},
    {"vitamin", &MakeHosted<Vitamin>},
};

// Serves both as the dialog description the two openers pass and as the key under the script table
// "dialogs" that FrameData reads. A frame built from another description still takes its marks and
// times from this entry.
constexpr const char* kDialogData = "minigame";
constexpr const char* kPauseMenu = "main_menu";
// After the game has ended, the frame waits out its close delay only while a dialog of this name
// is in the active scene.
constexpr const char* kCloseMinigameDialog = "Close Minigame";
constexpr const char* kPopUpSound = "mini-game_pop-up:sound";
constexpr const char* kCorrectSound = "minigame_correct";
constexpr const char* kIncorrectSound = "minigame_incorrect";
constexpr const char* kButtonSound = "button";
constexpr const char* kCheckboxImage = "checkbox:minigames";
constexpr const char* kTagDefault = "ID_tagDefault:minigames";
// The trophy that counts the minigames won with three hearts.
constexpr int kMinigamesTrophy = 9;
// A group at this mood gets no hearts from PayGroup, though its score and the trophy are still
// handled.
constexpr int kFullMood = 8;
constexpr int kMaxHearts = 3;

KX::Application* App() { return GetApp(); }

// Asks the main active scene, which need not be the scene the frame was made in.
bool ActiveSceneHas(const char* dialogName) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    return scene && scene->HasDialog(KX::utf8string(dialogName));
}

// Falls back to the id itself when there is no scene or data manager, so a label shows the raw id
// instead of staying blank.
KX::utf8string Text(KX::Scene* scene, const KX::utf8string& id) {
    const KX::DataManager* data = scene ? scene->GetDataManager() : nullptr;
    return data ? data->GetText(id) : id;
}

// Gives an empty value when the application or its script state is missing, and ReadFrameData then
// works from that.
KX::LuaVar FrameData() {
    KX::Application* app = App();
    KX::LuaState* lua = app ? app->GetLuaState().get() : nullptr;
    return lua ? lua->GetGlobals().Get("dialogs").Get(kDialogData) : KX::LuaVar();
}

// "name:section" split for the resource manager.
bool ResourceExists(const KX::utf8string& full) {
    const std::string text = full.Bytes();
    // The last colon splits the name, so "xray_tutorial:minigames" is looked up as "xray_tutorial"
    // in the section "minigames". A name without a colon is looked up with an empty section.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return KX::ResourceExists(full, KX::utf8string());
    return KX::ResourceExists(KX::utf8string(text.substr(0, colon)), KX::utf8string(text.substr(colon + 1)));
}

// Null when no image service has been installed.
std::shared_ptr<KX::Image> ImageNamed(const KX::utf8string& name) {
    const KX::WidgetServices& services = KX::GetWidgetServices();
    return services.getImage ? services.getImage(name) : nullptr;
}

// A 0xRRGGBB colour as scripts write it, fully opaque.
KX::Color Opaque(uint32_t rgb) {
    // The alpha comes first, then red, green and blue. For 0x4139a6 the bytes are 65, 57 and 166,
    // which become about 0.25, 0.22 and 0.65.
    return KX::Color(1.0f, static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                     static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f);
}

// Gives null without a factory or for a nil description, so a caller has to check the result
// before using it.
KX::SmartPtr<KX::GameNode> MakeFromDescription(const KX::LuaVar& description) {
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (!factory || description.IsNil()) return KX::SmartPtr<KX::GameNode>();
    return KX::SmartPtrCast<KX::GameNode>(factory->CreateObjectFromDescription(description));
}

// Writes a script table and sends it through the object factory, so the label is made the same way
// as one described in a script. The result is null without a script state.
KX::SmartPtr<KX::Label> MakeLabel(const char* font, float x, float y, const KX::utf8string& text, float size) {
    KX::Application* app = App();
    KX::LuaState* lua = app ? app->GetLuaState().get() : nullptr;
    if (!lua) return KX::SmartPtr<KX::Label>();
    KX::LuaVar description = lua->GetGlobals().NewTable();
    description["class"] = "Label";
    description["font"] = font;
    description["x"] = x;
    description["y"] = y;
    description["text"] = text;
    description["textSize"] = size;
    return KX::SmartPtrCast<KX::Label>(MakeFromDescription(description));
}

}  // namespace

// The name has to match the class that RegisterLuaClass defines.
MinigameDialog::MinigameDialog() { BindLuaClass("MinigameDialog"); }

MinigameDialog::~MinigameDialog() = default;

bool MinigameDialog::IsMinigameId(const KX::utf8string& id) {
    for (const char* known : kMinigameIds) {
        if (id == KX::utf8string(known)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Making the frame

KX::SmartPtr<MinigameDialog> MinigameDialog::SetupForCustomer(
    const KX::utf8string& id, const KX::utf8string& descriptionName, const KX::utf8string& dialogName,
    const KX::utf8string& messageId, const KX::utf8string& headerId, CustomerGroup* group,
    const KX::utf8string& dialogDescription, KX::Scene* scene, const KX::utf8string& extraText) {
    // An unknown id is turned away before anything is built, and without a log line, so callers
    // must expect null.
    if (!IsMinigameId(id)) return KX::SmartPtr<MinigameDialog>();
    KX::utf8string name = dialogName;
    // The group's name keeps the frames of different groups apart in one scene: "order" for a
    // group named "g1" becomes "order_g1". The duplicate check below works on this full name.
    if (group) name += KX::utf8string("_") + group->GetName();
    // This header stands only until CreateMinigame has made the game, which then sets one from the
    // game's id.
    const KX::utf8string header = headerId.IsEmpty() ? messageId + "_HEADER" : headerId;
    if (!scene) {
        KX_LOG_ERROR("MinigameDialog::SetupForCustomer: no scene for the minigame \"%s\"", id.c_str());
        return KX::SmartPtr<MinigameDialog>();
    }
    // A second request for a frame that is still open gets null, not the open frame.
    if (scene->HasDialog(name)) {
        KX_LOG_WARNING("MinigameDialog::SetupForCustomer: \"%s\" is open already", name.c_str());
        return KX::SmartPtr<MinigameDialog>();
    }
    KX::SmartPtr<MinigameDialog> frame = CreateDialogOf<MinigameDialog>(scene, dialogDescription);
    if (!frame) {
        KX_LOG_ERROR("MinigameDialog::SetupForCustomer: the description \"%s\" makes no minigame frame",
                     dialogDescription.c_str());
        return frame;
    }
    frame->m_TimeBarFill = frame->FindChild<KX::Sprite>(KX::utf8string("timebar_fill"), true);
    frame->m_TimeBar = frame->FindChild<KX::Sprite>(KX::utf8string("timebar"), true);
    // The group is held weakly, so it may be gone by the time the game ends; PayGroup locks it
    // again and pays nothing if it is.
    frame->m_Group = group;
    frame->SetName(name);
    frame->SetTexts(Text(scene, messageId), Text(scene, header));
    frame->ReadFrameData(FrameData());
    frame->CollectHeartsAndShields(group);
    frame->SetupPortrait(group);
    // OnShow makes the game from m_Id and m_DescriptionName, so both must be set before the frame
    // is shown.
    frame->m_Id = id;
    frame->m_DescriptionName = descriptionName;
    frame->m_ExtraText = extraText;
    return frame;
}

void MinigameDialog::ReadFrameData(const KX::LuaVar& data) {
    const KX::LuaVar checks = data.Get("checks");
    // Script arrays count from 1 and m_AnswerMarks from 0: the first entry becomes index 0, the
    // mark for a correct answer, and the second index 1, the mark for a wrong one. Data without a
    // table here leaves the list empty, and ShowAnswerMark then does nothing.
    for (int i = 1; checks.IsTable() && i <= checks.GetLength(); ++i) m_AnswerMarks.PushBack(checks.Get(i));
    m_TutorialButton = KX::SmartPtrCast<KX::Button>(MakeFromDescription(data.Get("tutorial_button")));
    if (m_TutorialButton) {
        // The handler belongs to a button that the frame itself holds. A strong pointer in it
        // would close a circle of references and the frame would never be freed.
        KX::WeakPtr<MinigameDialog> self(this);
        m_TutorialButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MinigameDialog> frame = self.Lock()) frame->OnTutorialButton();
        });
        AddChild(m_TutorialButton.Get());
    }
    m_Evidence = MakeFromDescription(data.Get("evidenceBag"));
    // Starts out fully transparent, and is not added to the frame here.
    if (auto* evidence = dynamic_cast<KX::Sprite*>(m_Evidence.Get())) evidence->SetAlpha(0.0f);
    m_AnimationTime = KX::TruncateToInt(data.Get("animationTime").AsNumber());
    m_MoveToBagTime = KX::TruncateToInt(data.Get("movetoBagTime").AsNumber());
}

void MinigameDialog::CollectHeartsAndShields(CustomerGroup* group) {
    // Takes heart1, heart2 and so on until a number is missing, so a gap in the numbering hides
    // the hearts behind it. The three heart lists are filled together and share one index.
    for (int i = 1;; ++i) {
        const std::string n = std::to_string(i);
        auto* heart = FindChild<KX::Sprite>(KX::utf8string("heart" + n), true);
        if (!heart) break;
        m_Hearts.PushBack(KX::SmartPtr<KX::Sprite>(heart));
        // Pushed even when the sprite was not found, since skipping it would shift the later
        // entries against m_Hearts.
        m_DepletedHearts.PushBack(
            KX::SmartPtr<KX::Sprite>(FindChild<KX::Sprite>(KX::utf8string("heartDepleted" + n), true)));
        m_HeartLost.PushBack(0);
    }
    for (int i = 1;; ++i) {
        const std::string n = std::to_string(i);
        auto* shield = FindChild<KX::Sprite>(KX::utf8string("shield" + n), true);
        if (!shield) break;
        auto* depleted = FindChild<KX::Sprite>(KX::utf8string("shieldD" + n), true);
        m_Shields.PushBack(KX::SmartPtr<KX::Sprite>(shield));
        m_DepletedShields.PushBack(KX::SmartPtr<KX::Sprite>(depleted));
        // Hides the depleted picture of shields beyond the mood plus one. With a mood of 2,
        // shields 1 to 3 keep theirs and shield 4 loses it, because 2 < 3. Without a group they
        // all stay as described.
        if (group && depleted && group->GetMood() < i - 1) depleted->SetVisible(false);
    }
}

void MinigameDialog::SetupPortrait(CustomerGroup* group) {
    KX::utf8string image;
    KX::utf8string nameId;
    // With a main customer, the picture and name come from the customer's look; otherwise the
    // picture is the level hero's and the name a fixed id.
    Customer* main = group ? group->GetMainCustomer() : nullptr;
    if (main) {
        const KX::utf8string base = main->GetBaseAnimation();
        m_PatientGender = main->GetAppearance(KX::utf8string("gender"));
        m_PatientRace = main->GetAppearance(KX::utf8string("race"));
        // A base of "customer-police_officer" with the gender "male" gives the picture
        // "police_officer_male:minigames" and the name id "police_officer". The section is added
        // further down, for both branches.
        image = base + "_" + m_PatientGender;
        image.RemoveAll(KX::utf8string("customer-"));
        nameId = base;
        nameId.RemoveAll(KX::utf8string("customer-"));
    } else {
        MazLevel* level = MazLevel::GetCurrent();
        Character* hero = level ? level->GetHero() : nullptr;
        image = hero ? hero->GetName() : KX::utf8string();
        nameId = KX::utf8string("quenby");
    }
    image += ":minigames";
    auto* portrait = FindChild<KX::Sprite>(KX::utf8string("portrait"), true);
    // The described size is read before the picture is swapped and put back afterwards, so the new
    // picture cannot change the layout.
    const float width = portrait ? portrait->GetWidth() : 0.0f;
    const float height = portrait ? portrait->GetHeight() : 0.0f;
    // Name ids that merely contain one of these words are cut to a shared id, so variants of a
    // character use one text. The picture name keeps its variant.
    if (nameId.Find(KX::utf8string("csi_specialist"), 0) >= 0 || nameId.Find(KX::utf8string("lab_scientist"), 0) >= 0)
        nameId = KX::utf8string("csi_specialist");
    else if (nameId.Find(KX::utf8string("police_officer"), 0) >= 0)
        nameId = KX::utf8string("police_officer");
    // The icon and the name change together or not at all: without a picture for this patient both
    // keep what the description gave them.
    if (ResourceExists(image)) {
        if (auto* icon = FindChild<KX::Sprite>(KX::utf8string("portrain_icon"), true))
            icon->SetImage(ImageNamed(image));
        if (auto* label = FindChild<KX::Label>(KX::utf8string("portrait_name"), true))
            label->SetText(Text(GetScene() ? GetScene() : KX::Application::GetMainActiveScene(), nameId));
    }
    if (portrait) {
        portrait->SetImage(ImageNamed(KX::utf8string(kTagDefault)));
        portrait->SetSize(width, height);
    }
}

KX::Sprite* MinigameDialog::GetPortrait() const { return FindChild<KX::Sprite>(KX::utf8string("portrait"), true); }

// The lock ends with this call, so the returned pointer does not keep the group alive. Use it at
// once and check it for null.
CustomerGroup* MinigameDialog::GetGroup() const { return m_Group.Lock().Get(); }

// Null also when the evidence node was made but is not an Object.
Object* MinigameDialog::GetEvidence() const { return dynamic_cast<Object*>(m_Evidence.Get()); }

// Looks up the labels and the skip button, which later code reaches through the members, so this
// has to run before CreateMinigame sets the header and before a script uses button_close.
void MinigameDialog::SetTexts(const KX::utf8string& message, const KX::utf8string& header) {
    m_Message = FindChild<KX::Label>(KX::utf8string("message"), true);
    m_Header = FindChild<KX::Label>(KX::utf8string("header"), true);
    m_SkipButton = FindChild<KX::Button>(KX::utf8string("skip_minigame"), true);
    if (m_Message) m_Message->SetText(message);
    if (m_Header) m_Header->SetText(header);
    if (m_Message) {
        // The frame grows by the height of the message as drawn: a label 40 high at scale 1.5
        // moves the skip button and the frame's height by 60. The growth is added to the current
        // values, so a second call would add it again.
        const float grow = m_Message->GetHeight() * m_Message->GetScaleY();
        if (m_SkipButton) m_SkipButton->SetY(m_SkipButton->GetY() + grow);
        SetHeight(GetHeight() + grow);
    }
}

KX::SmartPtr<MinigameDialog> MinigameDialog::CreateForMinigame(const KX::utf8string& minigameId,
                                                               const KX::utf8string& variant,
                                                               const KX::utf8string& orderText, KX::Scene* scene) {
    // The order text is both the dialog's name and the id of its message. With no group there is
    // nobody to pay, so PayGroup returns early for these frames.
    return SetupForCustomer(minigameId, variant, orderText, orderText, minigameId, nullptr, KX::utf8string(kDialogData),
                            scene, KX::utf8string());
}

KX::SmartPtr<MinigameDialog> OpenMinigameForGroup(const KX::utf8string& dialogName, CustomerGroup* group,
                                                  const KX::utf8string& minigame, KX::Scene* scene,
                                                  const KX::utf8string& difficulty,
                                                  const KX::utf8string& toolVariation) {
    // The difficulty travels as the description name and reaches the game's Create through OnShow;
    // the tool variation is stored as m_ExtraText.
    return MinigameDialog::SetupForCustomer(minigame, difficulty, dialogName, dialogName, minigame, group,
                                            KX::utf8string(kDialogData), scene, toolVariation);
}

// ---------------------------------------------------------------------------
// Showing and the hosted game

void MinigameDialog::OnShow() {
    playShowHideSound = false;
    PlaySampleByName(KX::utf8string(kPopUpSound), 1.0f, 0.0f, 1.0f);
    // The frame's own pause of the shift, given back once when it closes.
    if (!m_HoldsLevelPause) {
        // The flag is set only if a level really was paused, so closing never gives back a pause
        // that was not taken, and showing the frame twice does not take two.
        if (MazLevel* level = MazLevel::GetCurrent()) {
            level->IncPaused();
            m_HoldsLevelPause = true;
        }
    }
    if (KX::Application* app = App())
        if (app->GetInputHandler()) app->GetInputHandler()->continuousMouseMove = true;
    // The game may already have ended inside this call, if its description was unplayable. A
    // missing m_Minigame is the sign that no game was made.
    CreateMinigame(m_Id, m_DescriptionName);
    if (!m_Minigame) {
        // Nothing can be played: the frame does not stay open over a paused shift.
        KX_LOG_ERROR("MinigameDialog: no game could be made for \"%s\"; the frame closes", m_Id.c_str());
        DoneCloseMinigame();
    }
}

void MinigameDialog::CreateMinigame(const KX::utf8string& id, const KX::utf8string& descriptionName) {
    KX::SmartPtr<HostedMinigame> game;
    for (const HostedGameMaker& maker : kHostedGames)
        if (id == maker.id) game = maker.create(this, descriptionName);
    // Leaves m_Minigame unset, which OnShow reads as a failure.
    if (!game) return;
    m_Minigame = game.Get();
    std::string header = id.Bytes();
    // The character goes in as unsigned char because std::toupper is undefined for negative
    // values. "xray" becomes "XRAY", and its header text is "XRAY_HEADER".
    std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return std::toupper(c); });
    if (m_Header)
        m_Header->SetText(
            Text(GetScene() ? GetScene() : KX::Application::GetMainActiveScene(), KX::utf8string(header + "_HEADER")));
    // The tutorial record and the trophy list of the player are both looked up by this id.
    SetMinigameId(id);
    m_Minigame->ApplyAbilitiesAndStart();
    // A description that cannot be played ends the order at once as a loss,
    // so the patient is not left waiting on a frame nobody can win.
    // Nothing was played, so no header heart counts as kept.
    if (game->IsUnplayable()) {
        for (const KX::SmartPtr<KX::Sprite>& heart : m_Hearts)
            if (heart) heart->SetFrame(0);
        EndMinigame(false);
    }
}

void MinigameDialog::SetMinigameId(const KX::utf8string& id) {
    if (m_Minigame) m_Minigame->SetId(id);
}

// A frame without a game counts as active as long as it is neither paused, ended nor closed. The
// tutorial is checked separately because m_State goes back to running while it is still on screen.
bool MinigameDialog::IsMinigameActive() const {
    if (m_State == kStatePaused || m_State == kStateEnded || m_State == kStateClosed) return false;
    return !m_Minigame || m_Minigame->GetTutorialPhase() != Minigame::kTutorialShowing;
}

void MinigameDialog::HideCursor(bool hide) {
    // Passing false changes nothing; it does not bring the cursor back.
    if (!hide) return;
    SetCursorVisible(false);
    // Remembers that the game wants no cursor, so it can be hidden again after the pause menu or
    // the tutorial had to show it.
    m_CursorHidden = true;
}

void MinigameDialog::SetCursorVisible(bool visible) {
    KX::Application* app = App();
    KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    if (!window) return;
    if (visible)
        window->ShowCursor();
    else
        window->HideCursor();
}

// ---------------------------------------------------------------------------
// The update

void MinigameDialog::Tick(int elapsedMs) {
    MazDialog::Tick(elapsedMs);
    // The wait before closing is below this line too, so it advances only while the game's own
    // state is still running.
    if (!m_Minigame || m_Minigame->GetState() != Minigame::kStateRunning) return;
    if (!m_Centred) {
        // Set before the window is looked up, so the centring is tried a single time, even if
        // there is no window.
        m_Centred = true;
        KX::Application* app = App();
        m_Window = app ? app->GetGameWindow().get() : nullptr;
        if (m_Window) SetLocation(m_Window->GetUnitWidth() / 2.0f, m_Window->GetUnitHeight() / 2.0f);
    }
    // m_SavedState holds the last state that was not a pause. If the menu opens over a running
    // game, running is saved, later ticks leave it alone, and it comes back when the menu is gone.
    // A pause set for the tutorial also ends here at the next tick; from then on the tutorial
    // phase holds the game back.
    if (m_State != kStatePaused) m_SavedState = m_State;
    m_State = ActiveSceneHas(kPauseMenu) ? kStatePaused : m_SavedState;
    if (m_State == kStatePaused) {
        // The flag makes the cursor change once on entering the pause and once on leaving it, not
        // on every tick.
        if (!m_CursorShownWhilePaused) {
            SetCursorVisible(true);
            m_CursorShownWhilePaused = true;
        }
        return;
    }
    if (m_CursorShownWhilePaused) {
        m_CursorShownWhilePaused = false;
        if (m_CursorHidden) SetCursorVisible(false);
    }
    // Marks, game and time bar all stand still while the tutorial is on screen.
    if (m_Minigame->GetTutorialPhase() == Minigame::kTutorialShowing) {
        DoTutorial();
        return;
    }
    // Marks age in the ended state as well, so those left by the last answer still disappear
    // during the wait.
    TickMarks(elapsedMs);
    // A game that ends in this tick starts waiting to close with the next.
    if (m_State == kStateRunning) {
        m_Minigame->Tick(elapsedMs);
        // The state is tested again because the game's tick may just have ended it, and the time
        // bar may do so before the next test. In the first play after an automatic tutorial the
        // bar does not run, so time costs no hearts.
        if (m_State == kStateRunning && m_Minigame->GetTutorialPhase() != Minigame::kTutorialFirstPlay)
            RunTimeBar(elapsedMs);
        if (m_State == kStateRunning && m_Minigame->GetTutorialPhase() == Minigame::kTutorialUndecided) {
            MazPlayer* player = GetCurrentMazPlayer();
            if (player && player->IsNewMinigameTutorial(m_Minigame->GetId())) {
                m_AutomaticTutorial = true;
                // Blocks clicks on the game until the next tick, when DoTutorial builds the
                // pictures.
                m_State = kStatePaused;
                m_Minigame->SetTutorialPhase(Minigame::kTutorialShowing);
            } else {
                m_Minigame->SetTutorialPhase(Minigame::kTutorialPlaying);
            }
        }
    } else if (m_State == kStateEnded) {
        // The first tick after the end only arms the click that closes, so the press that ended
        // the game cannot close the frame as well.
        if (!m_EndSeen) {
            m_EndSeen = true;
            m_ClickToClose = true;
            return;
        }
        // The delay is tested before it is reduced: with 30 ms left and ticks of 16 ms it goes to
        // 14, then to -2, and the third tick closes.
        if (m_CloseDelay < 1 || !ActiveSceneHas(kCloseMinigameDialog))
            DoneCloseMinigame();
        else
            m_CloseDelay -= elapsedMs;
    }
}

void MinigameDialog::RunTimeBar(int elapsedMs) {
    m_Elapsed += elapsedMs;
    const float remaining = static_cast<float>(m_Duration - m_Elapsed);
    for (int i = 0; i < m_Hearts.Count(); ++i) {
        if (!m_Hearts[i]) continue;
        // Heart i stays while more time remains than entry i + 1 says; entry 0 is not read here.
        // With entries 1 to 3 at 40000, 20000 and 0, and 35000 ms remaining, the first heart is
        // lost and the other two stay. A heart without an entry counts as lost.
        const bool kept = i + 1 < m_TimeValues.Count() && m_TimeValues[i + 1] < remaining;
        if (kept) {
            m_Hearts[i]->SetFrame(1);
        } else {
            m_Hearts[i]->SetFrame(0);
            m_HeartLost[i] = 1;
            // The loop runs upwards, so the fill ends on the frame of the highest lost heart.
            if (m_TimeBarFill) m_TimeBarFill->SetFrame(i + 1);
        }
    }
    // A duration of zero or less counts as used up, which ends the game as a loss on this tick.
    const float f = m_Duration > 0 ? static_cast<float>(m_Elapsed) / static_cast<float>(m_Duration) : 1.0f;
    Minigame::ClipTimeBarFill(m_TimeBarFill.Get(), f);
    if (f >= 1.0f) EndMinigame(false);
}

void MinigameDialog::TickMarks(int elapsedMs) {
    // The marks that stay are copied to a new list, so nothing is removed from the list while the
    // loop walks it.
    KX::KXVector<TimedMark> kept;
    for (TimedMark& mark : m_TimedMarks) {
        // Tested before the time is taken off: a mark of 100 ms with ticks of 50 ms reaches 0 on
        // the second tick and goes on the third.
        if (mark.remainingMs < 1) {
            if (mark.node) mark.node->SetObsolete(true);
            continue;
        }
        mark.remainingMs -= elapsedMs;
        kept.PushBack(mark);
    }
    m_TimedMarks = kept;
}

void MinigameDialog::DoTutorial() {
    const KX::utf8string image = m_Id + "_tutorial:minigames";
    // Tick calls this repeatedly while the tutorial shows: the first pass builds the pictures, and
    // later ones wait for a mouse release to take them down.
    if (!m_TutorialBuilt) {
        if (!ResourceExists(image)) {
            // Without a picture the tutorial is skipped and play goes on, since a tutorial phase
            // with nothing to show would hold the game.
            m_DismissRequest = false;
            m_Minigame->SetTutorialPhase(Minigame::kTutorialPlaying);
            m_State = kStateRunning;
            KX_LOG_ERROR("Tutorial image missgin, expects : \"%s\"", image.c_str());
            return;
        }
        KX::Application* app = App();
        KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
        m_TutorialBackground = new KX::Sprite(0.0f, 0.0f, ImageNamed(KX::utf8string("for_movie:room1")));
        m_TutorialBackground->SetAnchorKind(KX::AnchorPoint::Center);
        if (window) m_TutorialBackground->SetSize(window->GetUnitWidth(), window->GetUnitHeight());
        m_TutorialBackground->SetAlpha(0.8f);
        AddChild(m_TutorialBackground.Get());
        m_TutorialImage = new KX::Sprite(0.0f, 0.0f, ImageNamed(image));
        m_TutorialImage->SetAnchorKind(KX::AnchorPoint::Center);
        m_TutorialImage->SetSize(2730.0f, 1536.0f);
        AddChild(m_TutorialImage.Get());
        KX::Scene* scene = GetScene() ? GetScene() : KX::Application::GetMainActiveScene();
        if (KX::SmartPtr<KX::Label> title = MakeLabel("main_stroke_font:fonts", -540.0f, -600.0f,
                                                      Text(scene, KX::utf8string("TITLE_HOWTOPLAY")), 60.0f)) {
            title->SetLayerColor(Opaque(0xffffff), 0);
            title->SetLayerColor(Opaque(0x4139a6), 1);
            title->SetAnchorKind(KX::AnchorPoint::Center);
            m_TutorialImage->AddChild(title.Get());
        }
        // The texts are children of the tutorial picture, so these positions are relative to it.
        // The columns start 580 and 570 apart, and a width limit of 450 leaves a gap between them.
        // For "xray" the ids are "xray_0" to "xray_2".
        const float xs[] = {-720.0f, -140.0f, 430.0f};
        for (int i = 0; i < 3; ++i) {
            const KX::utf8string textId = m_Id + "_" + std::to_string(i).c_str();
            KX::SmartPtr<KX::Label> text = MakeLabel("main_font:fonts", xs[i], 170.0f, Text(scene, textId), 40.0f);
            if (!text) continue;
            text->SetLayerColor(Opaque(0x243c67), 0);
            text->SetAnchorKind(KX::AnchorPoint::TopLeft);
            text->SetMaxWidth(450.0f);
            text->SetWrapStyle(1);
            m_TutorialImage->AddChild(text.Get());
        }
        // Stays true after the tutorial is dismissed, because EndMinigame uses it to tell whether
        // one was shown.
        m_TutorialBuilt = true;
        SetCursorVisible(true);
        return;
    }
    if (!m_DismissRequest) return;
    if (m_TutorialImage) m_TutorialImage->SetObsolete(true);
    if (m_TutorialBackground) m_TutorialBackground->SetObsolete(true);
    m_DismissRequest = false;
    // m_AutomaticTutorial is not cleared, so opening the tutorial again by its button later in
    // that game returns to the untimed first play too.
    m_Minigame->SetTutorialPhase(m_AutomaticTutorial ? Minigame::kTutorialFirstPlay : Minigame::kTutorialPlaying);
    if (m_CursorHidden) SetCursorVisible(false);
    m_State = kStateRunning;
}

void MinigameDialog::OnTutorialButton() {
    if (!m_Minigame || m_Minigame->GetTutorialPhase() == Minigame::kTutorialShowing) return;
    if (m_State == kStateEnded || m_State == kStateClosed) return;
    PlaySampleByName(KX::utf8string(kButtonSound), 1.0f, 0.0f, 1.0f);
    m_State = kStatePaused;
    // The earlier pictures were marked obsolete when they were dismissed, so DoTutorial has to
    // build new ones.
    m_TutorialBuilt = false;
    m_Minigame->SetTutorialPhase(Minigame::kTutorialShowing);
}

// ---------------------------------------------------------------------------
// Input

bool MinigameDialog::OnMouseMove(const KX::MouseMessageData&) { return false; }

bool MinigameDialog::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (!m_Minigame || m_Minigame->GetTutorialPhase() == Minigame::kTutorialShowing) return true;
    if (m_State == kStateRunning) {
        // A press can end the game or close the frame, so this pointer keeps the game alive until
        // its handler has returned.
        const KX::SmartPtr<Minigame> game = m_Minigame;
        game->OnMouseLeftDown(mouse);
    } else if (m_State == kStateEnded && m_ClickToClose) {
        m_ClickToClose = false;
        DoneCloseMinigame();
    }
    return true;
}

bool MinigameDialog::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    if (m_Minigame && m_State != kStatePaused && m_Minigame->GetTutorialPhase() != Minigame::kTutorialShowing) {
        const KX::SmartPtr<Minigame> game = m_Minigame;
        game->OnMouseLeftUp(mouse);
    } else {
        // Picked up by DoTutorial at a later tick, which then removes the tutorial.
        m_DismissRequest = true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Ending and closing

void MinigameDialog::EndMinigame(bool success) {
    // The first result stands: a late release must not turn a loss into a win.
    if (m_State == kStateEnded || m_State == kStateClosed) return;
    // Looping sounds are stopped before the result sound is played.
    KX::Application* app = App();
    if (app && app->GetSoundManager()) app->GetSoundManager()->StopAllLoops();
    SetCursorVisible(true);
    m_Success = success;
    PlaySampleByName(KX::utf8string(success ? Minigame::kWonSound : Minigame::kLostSound), 1.0f, 0.0f, 1.0f);
    m_State = kStateEnded;
    // The tutorial is recorded as shown only once the game has a result; a frame closed before
    // that records nothing here.
    if (m_TutorialBuilt && m_Minigame)
        if (MazPlayer* player = GetCurrentMazPlayer()) player->MarkMinigameTutorialShown(m_Minigame->GetId());
}

void MinigameDialog::DoneCloseMinigame() {
    if (m_State == kStateClosed) return;
    // Close may drop the last reference to the frame, and members are still used after it, so the
    // frame holds itself until the end of the call.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    if (KX::Application* app = App())
        if (app->GetInputHandler()) app->GetInputHandler()->continuousMouseMove = false;
    // Has to come before the closing calls, since it reads the heart sprites and the game's points
    // and id.
    PayGroup();
    if (m_Minigame) m_Minigame->Close();
    Close();
    UnloadPictures();
    if (m_HoldsLevelPause) {
        m_HoldsLevelPause = false;
        if (MazLevel* level = MazLevel::GetCurrent()) level->DecPaused();
    }
    m_State = kStateClosed;
}

void MinigameDialog::UnloadPictures() const {
    // The game's own pictures fill screens of their own: none stays loaded
    // through the rest of the shift. The frame's shared pictures stay: with
    // them unloaded here, the next game's frame answered no click.
    KX::Application* app = App();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (!resources) return;
    // For the id "xray" this unloads the images of "xray_minigame".
    resources->UnloadImages(m_Id + "_minigame");
}

void MinigameDialog::PayGroup() {
    KX::SmartPtr<CustomerGroup> group = m_Group.Lock();
    if (!m_Minigame || !group) return;
    int kept = 0;
    for (const KX::SmartPtr<KX::Sprite>& heart : m_Hearts)
        if (heart && heart->GetFrame() == 1) ++kept;
    kept = std::clamp(kept, 0, kMaxHearts);
    if (group->GetMood() != kFullMood) group->AddHearts(kept);
    if (kept == kMaxHearts) {
        if (MazPlayer* player = GetCurrentMazPlayer()) {
            // A false result means this game is already in the player's list, so progress is saved
            // only for a new entry. The trophy is updated in both cases.
            if (player->AddTrophyMinigame(m_Minigame->GetId())) {
                if (KX::Application* app = App()) app->SaveProgress();
            } else {
                KX_LOG_INFO("MinigameDialog: \"%s\" was won with three hearts before", m_Minigame->GetId().c_str());
            }
            if (MazTrophyManager* trophies = player->GetTrophyManager()) trophies->UpdateTrophy(kMinigamesTrophy, true);
        }
    }
    // Two kept hearts at 50 points each add 100; a win with no heart left adds 0.
    if (m_Success) group->AddMinigameScore(m_Minigame->GetHeartPoints() * kept);
    // Leaves no time on the group's state timer, whatever the result, so the group is not held by
    // the rest of its wait.
    group->GetStateTimer().SetDuration(0);
    group->GetStateTimer().SetTime(0);
}

// ---------------------------------------------------------------------------
// Marks and checkboxes

void MinigameDialog::ShowAnswerMark(float x, float y, bool correct, int lifetimeMs, KX::GameNode* parent, float degrees,
                                    bool playSound) {
    const int which = correct ? 0 : 1;
    // Without a description for this kind of answer there is neither a mark nor a sound.
    if (which >= m_AnswerMarks.Count()) return;
    KX::SmartPtr<KX::GameNode> node = MakeFromDescription(m_AnswerMarks[which]);
    auto* mark = dynamic_cast<KX::Sprite*>(node.Get());
    if (!mark) return;
    AddChild(mark);
    mark->SetLocation(x, y);
    mark->SetSize(150.0f, 119.0f);
    // Turns degrees into radians: 90 becomes about 1.5708.
    mark->SetRotation(degrees * 0.017453292f);
    if (parent) {
        // The local pointer "node" keeps the mark alive between leaving the frame and joining its
        // new parent.
        KX::GameNode::Detach(mark);
        parent->AddChild(mark);
    }
    std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string());
    struct Step {
        float x, y;
        int ms;
    };
    // Scales for a bounce that overshoots, shrinks and settles at 1.0. The four steps take 800 ms
    // together, so a mark with a shorter lifetime vanishes before it settles.
    static constexpr Step kSteps[] = {{1.5f, 1.3f, 250}, {0.7f, 0.8f, 250}, {1.2f, 1.3f, 150}, {1.0f, 1.0f, 150}};
    mark->SetScale(KX::Pointf(1.0f, 1.0f));
    std::shared_ptr<KX::Modifier> previous;
    for (const Step& step : kSteps) {
        auto scale = std::make_shared<KX::ModifierScale>(step.x, step.y, step.ms, false, KX::Easing(), 1);
        scale->SetClient(mark);
        // Each step is hung on the end of the one before, so they run one after another; only the
        // first goes on the group itself.
        if (previous)
            previous->AtEnd(scale);
        else
            group->AtEnd(scale);
        previous = scale;
    }
    m_TimedMarks.PushBack(TimedMark{node, lifetimeMs});
    if (playSound) PlaySampleByName(KX::utf8string(correct ? kCorrectSound : kIncorrectSound), 1.0f, 0.0f, 1.0f);
}

void MinigameDialog::CreateCheckboxes(int count) {
    // The row starts at the time bar's fill, 160 units off in y, with 108 between boxes: a fill at
    // x = 100 gives 100, 208 and 316. Without a fill the row starts from 0. Boxes are appended, so
    // a second call would lay a new row over the first.
    const float x = m_TimeBarFill ? m_TimeBarFill->GetX() : 0.0f;
    const float y = m_TimeBarFill ? m_TimeBarFill->GetY() : 0.0f;
    for (int i = 0; i < count; ++i) {
        KX::SmartPtr<KX::Sprite> box(
            new KX::Sprite(x + 108.0f * static_cast<float>(i), y + 160.0f, ImageNamed(KX::utf8string(kCheckboxImage))));
        box->SetFrame(0);
        box->SetAnchorKind(KX::AnchorPoint::Center);
        m_Checkboxes.PushBack(box);
        AddChild(box.Get());
    }
}

void MinigameDialog::CheckCheckbox(int index) {
    // Boxes are counted from 1 here, and a number outside the row is ignored: with three boxes, 0
    // and 4 do nothing.
    if (index < 1 || index > m_Checkboxes.Count()) return;
    m_Checkboxes[index - 1]->SetFrame(1);
}

// ---------------------------------------------------------------------------
// Lua

void MinigameDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "MinigameDialog", "MazDialog");
    KX::LuaClassBinder<MinigameDialog> bind(state, classTable);
    // The skip button's click handler, so a script can set the skip behaviour.
    bind.Property(
        "button_close",
        [](MinigameDialog* frame) -> KX::LuaVar {
            // A frame without a skip button gives an empty value here, and setting the property on
            // it does nothing.
            return frame->m_SkipButton ? KX::LuaVar(frame->m_SkipButton->GetClickHandler()) : KX::LuaVar();
        },
        [](MinigameDialog* frame, const KX::LuaVar& handler) {
            // Written through the button's own script table under "onClick", not straight into the
            // handler object that the getter returns.
            if (frame->m_SkipButton) frame->m_SkipButton->GetTable()["onClick"] = handler;
        });
}
