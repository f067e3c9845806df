/*
 * Builds a tall column of label copies below the window's bottom edge and scrolls it up until it
 * has run out. Setup finds the template labels and the Lua setters store numbers and looks; OnShow
 * then turns these into a Column, the state of a build in progress. BuildColumn works through that
 * state in batches, first from OnShow and then from Tick, until FinishColumn frees it and sets
 * m_Built. Only from then on does Tick count the delays, move the scroll fraction and at last call
 * Finish. The end credits flag must be set before OnShow, which picks position, looks, spacing and
 * fade by it.
 */
#include "source/dialogs/CreditsDialog.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollNode.h"
#include "engine/widgets/ScrollPanel.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/dialogs/DialogChildren.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/dialogs/MapOverlay.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kCreditsClass = "CreditsDialog";
constexpr const char* kMemorableMoment = "memorable_moment_ingame";

KX::utf8string Id(const std::string& text) { return KX::utf8string(text.c_str()); }

}  // namespace

// The members start as fresh, unattached widgets; Setup replaces them with the children it finds,
// and these can be null, hence the checks in OnShow, LayoutPanel and Tick.
CreditsDialog::CreditsDialog()
    : m_ScrollPanel(new KX::ScrollPanel()),
      m_VersionLabel(new KX::Label()),
      m_SectionHead(new KX::Label()),
      m_SectionCredit(new KX::Label()),
      m_ThanksTo(new KX::Label()),
      m_Copyright(new KX::Label()) {
    BindLuaClass(kCreditsClass);
}

CreditsDialog::~CreditsDialog() = default;

void CreditsDialog::SetEndCreditsMode() {
    m_EndCredits = true;
    // The level below keeps its input.
    SetModal(false);
}

// ---------------------------------------------------------------------------
// Description

void CreditsDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_ScrollPanel = FindDialogChild<KX::ScrollPanel>(*this, kCreditsClass, "scroll_Panel");
    m_VersionLabel = FindDialogChild<KX::Label>(*this, kCreditsClass, "version_Label");
    m_SectionHead = FindDialogChild<KX::Label>(*this, kCreditsClass, "sectionHead_Label");
    m_SectionCredit = FindDialogChild<KX::Label>(*this, kCreditsClass, "sectionCredit_Label");
    m_ThanksTo = FindDialogChild<KX::Label>(*this, kCreditsClass, "thanksTo_Label");
    m_Copyright = FindDialogChild<KX::Label>(*this, kCreditsClass, "copyright_Label");
    // This label is optional: OnShow does not ask for it, so the credits run without it.
    if (m_VersionLabel) m_VersionLabel->SetText(KX::GetPlatformPrefix());
}

// Looks up with find rather than operator[], so that reading an unknown key does not add it to the
// map.
float CreditsDialog::ValueOf(const std::map<std::string, float>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? 0.0f : found->second;
}

// Every listed key is written, so a second table replaces the whole set and does not merge with
// the first. SetDelays with only startTime = 2000 leaves endTime at 0, and Tick then neither
// scrolls nor closes, since both need endTime above 0.
void CreditsDialog::StoreNumbers(const KX::LuaVar& table, std::initializer_list<const char*> keys,
                                 std::map<std::string, float>& into) {
    if (!table.IsTable()) return;
    for (const char* key : keys) into[key] = static_cast<float>(table.Get(key).ToNumberOrZero());
}

void CreditsDialog::SetDelays(const KX::LuaVar& table) { StoreNumbers(table, {"startTime", "endTime"}, m_Delays); }

void CreditsDialog::SetSpacing(const KX::LuaVar& table) {
    StoreNumbers(table, {"start", "endCreditsStart", "preName", "name", "postName", "postHead"}, m_Spacing);
}

void CreditsDialog::SetPositioning(const KX::LuaVar& table) {
    StoreNumbers(table, {"menuCreditsX", "finaleCreditsX", "finaleCreditsGUISideX"}, m_Positioning);
}

// ---------------------------------------------------------------------------
// Layout

float CreditsDialog::EndCreditsPanelX() const {
    // The cast gives null for no level as well as for a level of another class; both take the
    // plain finaleCreditsX.
    const auto* level = dynamic_cast<const MazLevel*>(GetCurrentLevel());
    return GetPositioning(level && level->isGuiAtSide ? "finaleCreditsGUISideX" : "finaleCreditsX");
}

void CreditsDialog::Layout() {
    MazDialog::Layout();
    LayoutPanel();
}

// Runs from Layout and also early from OnShow, so it has to give the same result when repeated.
void CreditsDialog::LayoutPanel() {
    if (!m_ScrollPanel) return;
    KX::GameWindowAbstract* window = GetGameWindow();
    const float unitWidth = window ? window->GetUnitWidth() : GetWidth();
    const float unitHeight = window ? window->GetUnitHeight() : GetHeight();
    // Only the end credits move the panel and narrow it to scrollWidth; the menu credits keep the
    // x they were given and span the window. The scroll area is as wide as the window in both
    // cases.
    if (m_EndCredits) {
        m_ScrollPanel->SetX(EndCreditsPanelX());
        m_ScrollPanel->SetWidth(scrollWidth);
    } else {
        m_ScrollPanel->SetWidth(unitWidth);
    }
    m_ScrollPanel->SetHeight(unitHeight);
    m_ScrollPanel->SetScrollAreaWidth(unitWidth);
}

// ---------------------------------------------------------------------------
// Building the column

bool CreditsDialog::IsGameCompleted() {
    EpisodesConfig* config = EpisodesConfig::Current();
    const Player* player = GetCurrentGamePlayer();
    if (!config || !player) return false;
    // Episodes count from 1 here, so the count is also the number of the last one.
    const int episode = config->GetEpisodeCount();
    // The last regular shift: the episode's shifts may put challenge shifts
    // between the regular ones.
    const int shift = config->FindNthRegularShift(episode, config->GetRegularShiftCount(episode));
    // A result of 0 or less means that no such shift was found, which counts as not completed.
    return shift > 0 && player->IsShiftCompleted(episode, shift);
}

// The const_cast lets const callers use the base's non-const lookup; the node returned can be
// changed by the caller.
KX::GameNode* CreditsDialog::FindOwnChild(const char* name) const {
    return const_cast<CreditsDialog*>(this)->FindChild(KX::utf8string(name), true);
}

// The label goes into m_Labels as well as into the scroll area, because CullLabels walks only that
// list: a label added to the area alone would never be hidden off screen.
void CreditsDialog::Place(const KX::SmartPtr<KX::Label>& label, float y) {
    label->SetLocation(0.0f, y);
    label->SetVisible(true);
    m_Labels.push_back(label);
    m_ScrollPanel->GetScrollArea()->AddChildShared(KX::SmartPtr<KX::GameNode>(label.Get()));
}

// Works on a copy, so one template can serve several looks: OnShow styles m_SectionHead twice, for
// the top head and for the other heads.
KX::SmartPtr<KX::Label> CreditsDialog::Styled(const KX::Label& model, const KX::LuaVar& setup) {
    KX::SmartPtr<KX::Label> styled(new KX::Label(model));
    // The setup first, so that the text is laid out in its font and the
    // column's own place wins over any the setup names.
    if (setup.IsTable()) styled->Setup(setup);
    return styled;
}

// Returns the label so that BuildColumn can ask how many lines its text took and move the
// following ones down.
KX::SmartPtr<KX::Label> CreditsDialog::PlaceCopy(const KX::Label& styled, const KX::utf8string& text, float y) {
    KX::SmartPtr<KX::Label> label(new KX::Label(styled));
    label->SetText(text);
    Place(label, y);
    return label;
}

void CreditsDialog::OnShow() {
    MazDialog::OnShow();
    // Sent before the check for missing children, so the map gets the command even when no column
    // can be built.
    if (KX::Scene* scene = KX::Application::GetMainActiveScene())
        scene->HandleCommand(KX::utf8string("zoom_map_for_credits"), this);
    // Without one of these no Column is made and m_Built stays false, so Tick returns early each
    // time.
    if (!m_ScrollPanel || !m_SectionHead || !m_SectionCredit || !m_ThanksTo || !m_Copyright) return;
    // The dialog lays its nodes out only after this; the column is measured
    // against the panel's final size.
    LayoutPanel();

    KX::GameWindowAbstract* window = GetGameWindow();
    const float unitHeight = window ? window->GetUnitHeight() : GetHeight();
    KX::Sprite* area = m_ScrollPanel->GetScrollArea();
    area->SetAnchor(m_ScrollPanel->GetAnchor());
    // The anchor offset is taken off x to get the left edge, and the width leads to the right one.
    // With x 700, anchor 100 and width 1920 the right edge is 2520, and a menuCreditsX of -1500
    // puts the area at 1020.
    const float panelRight = m_ScrollPanel->GetX() - m_ScrollPanel->GetAnchor().x + m_ScrollPanel->GetWidth();
    area->SetX(m_EndCredits ? kEndCreditsAreaX : panelRight + GetPositioning("menuCreditsX"));

    // A non-null m_Column is what tells Tick that lines are still to be placed.
    m_Column = std::make_unique<Column>();
    if (KX::Scene* scene = GetScene()) m_Column->texts = scene->GetDataManager();
    KX::Application* application = KX::Application::GetMain();
    if (!m_Column->texts && application) m_Column->texts = application->GetDataManager().get();
    // The completed looks are for the menu credits with no level running; over a level the plain
    // ones are used even after the game is completed.
    const bool completed = !m_EndCredits && IsGameCompleted() && !GetCurrentLevel();
    // Each look is applied once, to a copy of its template that every line
    // of that kind is then copied from.
    m_Column->topHead = Styled(*m_SectionHead, completed ? allDoneTopHeaderSetup : topHeaderSetup);
    m_Column->head = Styled(*m_SectionHead, completed ? allDoneHeaderSetup : headerSetup);
    m_Column->nameSetup = completed ? allDoneNameSetup : nameSetup;
    m_Column->name = Styled(*m_SectionCredit, m_Column->nameSetup);
    // Starts one window height down: with a height of 1080 and a start spacing of 50 the first
    // head stands at 1130, just out of sight.
    m_Column->y = GetSpacing(m_EndCredits ? "endCreditsStart" : "start") + unitHeight;
    BuildColumn();

    if (m_EndCredits) {
        m_ScrollPanel->SetX(EndCreditsPanelX());
        // Covers the frames while the column is still being built; FinishColumn calls it again
        // once it has created the scroll node.
        StopInput();
        SetAlpha(0.0f);
        auto fadeIn = std::make_shared<KX::ModifierAlpha>(1.0f, kEndCreditsFadeMs, false, KX::Easing(1));
        fadeIn->SetClient(this);
        Effects::NewAnimationGroup(KX::utf8string())->AtEnd(fadeIn);
    } else {
        ShowMenuBackdrop();
    }
}

// Resumes where the last batch stopped: line -1 places the section's head, 0 to 49 its names, and
// 50 closes the section. With a head at 1130, preName 40, name 30, postName 80 and names 0 and 2
// present, the names stand at 1170 and 1200 and the next head at 1280.
void CreditsDialog::BuildColumn() {
    Column& column = *m_Column;
    int budget = kLinesPerFrame;
    // Only labels actually placed use up the budget; ids without a text are passed over at no
    // cost.
    while (budget > 0 && column.section < kMaxSections && column.texts) {
        const std::string headId = "CREDITS" + std::to_string(column.section);
        if (column.line < 0) {
            // A section without a head is skipped whole, even if texts exist for its names.
            if (!column.texts->HasText(Id(headId))) {
                ++column.section;
                continue;
            }
            // Index 1, not 0, gets the top header's look; a section 0 would be styled like the
            // later ones.
            const KX::Label& look = column.section == 1 ? *column.topHead : *column.head;
            const KX::SmartPtr<KX::Label> head = PlaceCopy(look, column.texts->GetText(Id(headId)), column.y);
            --budget;
            // The spacing allows for one line of text, so each further line adds another step: a
            // head of three lines with postHead 60 pushes what follows down by 120.
            if (head->GetLineCount() > 1)
                column.y += static_cast<float>(head->GetLineCount() - 1) * GetSpacing("postHead");
            column.named = false;
            column.line = 0;
        } else if (column.line < kMaxNames) {
            // The index advances before the text is looked up; otherwise a gap in the names would
            // repeat the same id forever.
            const std::string nameId = headId + "_" + std::to_string(column.line++);
            if (!column.texts->HasText(Id(nameId))) continue;
            column.y += GetSpacing(column.named ? "name" : "preName");
            column.named = true;
            const KX::SmartPtr<KX::Label> line = PlaceCopy(*column.name, column.texts->GetText(Id(nameId)), column.y);
            --budget;
            if (line->GetLineCount() > 1) column.y += static_cast<float>(line->GetLineCount() - 1) * GetSpacing("name");
        } else {
            // A section without names has had no preName or name step, so the space after its head
            // comes from postHead alone.
            column.y += GetSpacing(column.named ? "postName" : "postHead");
            ++column.section;
            column.line = -1;
        }
    }
    // Lines placed so far stand below the screen: hidden until they come up.
    CullLabels();
    // Budget left over means the loop ended because the sections ran out. If the last label uses
    // up the budget exactly, the next Tick walks the remaining empty ids and finishes then.
    // FinishColumn frees the Column, so nothing may use the reference after this call.
    if (budget > 0 || !column.texts) FinishColumn();
}

void CreditsDialog::FinishColumn() {
    Column& column = *m_Column;
    float y = column.y + kThanksGap;
    if (column.nameSetup.IsTable()) m_ThanksTo->Setup(column.nameSetup);
    Place(m_ThanksTo, y);
    y += kThanksGap;
    KX::Application* application = KX::Application::GetMain();
    const KX::LuaVar copyright(application ? application->GetLuaGlobal(KX::utf8string("TEXT_COPYRIGHT"))
                                           : KX::LuaVar());
    if (column.nameSetup.IsTable()) m_Copyright->Setup(column.nameSetup);
    // The Lua global wins if it is a string, then the text CREDITS_THANKS_3, then an empty text.
    m_Copyright->SetText(copyright.IsString() ? copyright.ToString()
                         : column.texts       ? column.texts->GetText(KX::utf8string("CREDITS_THANKS_3"))
                                              : KX::utf8string());
    Place(m_Copyright, y);

    m_ScrollPanel->SetScrollAreaHeight(std::floor(m_Copyright->GetHeight() * m_Copyright->GetScaleY()) + y +
                                       kAreaBottomMargin);
    m_ScrollPanel->CreateScrollNode(false);
    // The earlier call in OnShow could not reach a scroll node that did not exist yet.
    if (m_EndCredits) StopInput();
    m_Column.reset();
    m_Built = true;
}

void CreditsDialog::ShowMenuBackdrop() {
    for (const char* hidden : {"clouds_top", "clouds_bottom", "logo"})
        if (KX::GameNode* node = FindOwnChild(hidden)) node->SetVisible(false);
    auto* background = dynamic_cast<KX::Sprite*>(FindOwnChild("background"));
    if (!background) return;
    background->SetAnchorKind(KX::AnchorPoint::TopLeft);
    background->SetVisible(true);
    background->SetAlpha(0.0f);
    // The negative scale mirrors the picture about its left anchor, so it reaches leftwards from
    // the x set below, the panel's right edge.
    background->SetScaleX(-1.2f);
    Effects::NewAnimationGroup(KX::utf8string())->AtEnd(Effects::FadeTo(background, 1.0f, kBackgroundFadeMs));
    background->SetX(m_ScrollPanel->GetX() - m_ScrollPanel->GetAnchor().x + m_ScrollPanel->GetWidth());
}

// ---------------------------------------------------------------------------
// Running

void CreditsDialog::StopInput() {
    m_ScrollPanel->SetSelfInputActive(false);
    if (KX::ScrollNode* node = m_ScrollPanel->GetScrollNode()) node->SetSelfInputActive(false);
}

void CreditsDialog::Finish() {
    // Closing may drop the last outside reference to the dialog, so one is held until this method
    // returns.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    StopInput();
    MazDialog::Close();
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (KX::SmartPtr<MapOverlay> overlay =
            scene ? KX::SmartPtrCast<MapOverlay>(scene->FindDialog(KX::utf8string(kMapOverlayName))) : nullptr)
        overlay->FadeButtons(false);
}

void CreditsDialog::Tick(int elapsedMs) {
    // A long column is built over a few frames; the credits wait for it.
    if (m_Column) BuildColumn();
    if (!m_ScrollPanel || !m_Built) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (m_EndCredits) {
        // Returning here leaves the delays and the scroll position as they are, so the credits go
        // on from the same place afterwards.
        if (scene && scene->HasDialog(KX::utf8string(kMemorableMoment))) {
            m_ScrollPanel->SetEnabled(false);
            return;
        }
    } else {
        for (const char* unflipped : {"clouds_bottom", "background"})
            if (auto* sprite = dynamic_cast<KX::Sprite*>(FindOwnChild(unflipped))) sprite->SetFlipHorizontal(false);
    }

    // These are references into the map: the countdown uses up the stored delays, GetDelay reads
    // what is left, and a missing key is added as 0.
    float& startTime = m_Delays["startTime"];
    float& endTime = m_Delays["endTime"];
    if (startTime > 0.0f) startTime -= static_cast<float>(elapsedMs);
    const float fraction = m_ScrollPanel->GetScrollFractionY();
    // The end delay runs only while the column is at its end; if the fraction drops below 1 the
    // countdown pauses but is not reset.
    if (endTime > 0.0f && fraction >= 1.0f) {
        endTime -= static_cast<float>(elapsedMs);
        if (endTime <= 0.0f) {
            Finish();
            return;
        }
    }
    const KX::ScrollNode* node = m_ScrollPanel->GetScrollNode();
    // The speed is a share of the whole scroll range per second, not a distance: at 0.015 a tick
    // of 16 ms adds 0.00024 and the full way takes about 67 seconds, however long the column is.
    // Holding the scroll node pressed pauses the movement.
    if (endTime > 0.0f && startTime <= 0.0f && fraction <= 1.0f && !(node && node->IsPressed()))
        m_ScrollPanel->SetScrollFractionY(fraction + scrollSpeed * static_cast<float>(elapsedMs) / 1000.0f);
    CullLabels();
}

void CreditsDialog::CullLabels() {
    KX::GameWindowAbstract* window = GetGameWindow();
    const float unitHeight = window ? window->GetUnitHeight() : GetHeight();
    for (const KX::SmartPtr<KX::Label>& label : m_Labels) {
        // Takes the anchor off to get the label's top edge on screen. In a window 1080 high, a
        // label 40 high stays visible with its top at -45, as its bottom at -5 is within the
        // margin of 10, and is hidden at -51.
        const float top = label->GetScreenY() - label->GetAnchor().y;
        const float bottom = top + label->GetHeight();
        label->SetVisible(bottom > -kCullMargin && top < unitHeight + kCullMargin);
    }
}

// ---------------------------------------------------------------------------
// Input

bool CreditsDialog::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (m_EndCredits) return false;
    return MazDialog::OnMouseLeftDown(mouse);
}

// The base's release handling is left out in both variants, whereas a press still reaches the base
// in the menu credits.
bool CreditsDialog::OnMouseLeftUp(const KX::MouseMessageData&) { return true; }

// ---------------------------------------------------------------------------
// Lua

void CreditsDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, kCreditsClass, "MazDialog");
    KX::LuaClassBinder<CreditsDialog> bind(state, classTable);
    // Each of these lambdas serves both a method and a property, so the two ways of setting a
    // value from Lua cannot differ.
    const auto speed = [](CreditsDialog* self, double value) { self->scrollSpeed = static_cast<float>(value); };
    const auto width = [](CreditsDialog* self, double value) { self->scrollWidth = static_cast<float>(value); };
    const auto delays = [](CreditsDialog* self, const KX::LuaVar& table) { self->SetDelays(table); };
    const auto spacing = [](CreditsDialog* self, const KX::LuaVar& table) { self->SetSpacing(table); };
    const auto positioning = [](CreditsDialog* self, const KX::LuaVar& table) { self->SetPositioning(table); };
    bind.Method("setScrollSpeed", speed).Setter("scrollSpeed", speed);
    bind.Method("setScrollWidth", width).Setter("scrollWidth", width);
    bind.Method("setDelays", delays).Setter("delays", delays);
    bind.Method("setSpacing", spacing).Setter("spacing", spacing);
    bind.Method("setPositioning", positioning).Setter("positioning", positioning);
    struct Setup {
        const char* property;
        KX::LuaVar CreditsDialog::*member;
    };
    static const Setup kSetups[] = {
        {"topHeaderSetup", &CreditsDialog::topHeaderSetup},
        {"headerSetup", &CreditsDialog::headerSetup},
        {"nameSetup", &CreditsDialog::nameSetup},
        {"allDoneTopHeaderSetup", &CreditsDialog::allDoneTopHeaderSetup},
        {"allDoneHeaderSetup", &CreditsDialog::allDoneHeaderSetup},
        {"allDoneNameSetup", &CreditsDialog::allDoneNameSetup},
    };
    for (const Setup& setup : kSetups) {
        KX::LuaVar CreditsDialog::*member = setup.member;
        // Anything but a table is ignored and the former setup stays. OnShow reads the setups
        // once, so a table set later does not restyle a column already begun. The member pointer
        // is captured by value, which keeps the closure independent of the loop variable.
        bind.Setter(setup.property, [member](CreditsDialog* self, const KX::LuaVar& table) {
            if (table.IsTable()) self->*member = table;
        });
    }
}
