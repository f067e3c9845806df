/*
 * Drives a marker that, besides its work as a special station, can ask the heroine for a product
 * and can hand its turn to another marker. Level start fills the lists of requests and delays from
 * the level description; each tick then counts the delay down, opens the request and later closes
 * it. Delivering the product starts a work timer, and when that has run out the request is paid, a
 * minigame may open and the next request moves up. Products, animations and work times are
 * parallel lists read with one shared index. The flag for an open request must survive until the
 * payment step, which reads and clears it.
 */
#include "source/game/places/CrimeSceneMarker.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/places/Chair.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/MazScene.h"

namespace {

// The balloon of a heroine's request: one product, two to a row.
constexpr int32_t kBalloonSlotsPerRow = 2;
constexpr int32_t kBalloonMaxIcons = 2;
constexpr int32_t kBalloonLayoutItems = 2;
constexpr int32_t kOverheadPop = 2;
constexpr float kOverheadOffset = 50.0f;
// The heroine's ability entry that shortens her work here, and by how much a level.
constexpr int kWorkAbilityEntry = 5;
constexpr int32_t kWorkAbilityPercent = 5;

// Pieces between the ";", an empty one kept unless it is the last.
KX::KXVector<KX::utf8string> SplitList(const KX::utf8string& text) {
    KX::KXVector<KX::utf8string> pieces;
    const std::string& bytes = text.Bytes();
    size_t start = 0;
    for (;;) {
        const size_t at = bytes.find(';', start);
        const std::string piece = bytes.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) {
            // An empty last piece is dropped but an empty middle one is kept, so "a;;b;" gives
            // "a", "" and "b". Keeping the middle one preserves the positions on which the
            // parallel lists rely.
            if (!piece.empty()) pieces.PushBack(KX::utf8string(piece));
            return pieces;
        }
        pieces.PushBack(KX::utf8string(piece));
        start = at + 1;
    }
}

void AppendAll(KX::KXVector<KX::utf8string>& to, const KX::KXVector<KX::utf8string>& pieces) {
    for (const KX::utf8string& piece : pieces) to.PushBack(piece);
}

// The list's entry, or empty text when the list is shorter.
KX::utf8string EntryOr(const KX::KXVector<KX::utf8string>& list, int32_t index) {
    return index >= 0 && index < list.Count() ? list[index] : KX::utf8string();
}

// The level script's settings of the product for the heroine's requests.
KX::LuaVar DolvenSettings(const KX::utf8string& product) {
    auto* level = MazLevel::GetCurrent();
    return level ? level->GetDolvenProductSettings(product) : KX::LuaVar();
}

void PlayOnHero(Character* hero, const KX::utf8string& name, int32_t cycles) {
    hero->PlayAnimationByName(name, cycles, Animation::kStay, -1, Animation::kPlayDefault, false,
                              Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
}

}  // namespace

// Serves two purposes: it is the request's name in the lists, and the text looked for in the
// heroine's name before her ability shortens the work.
const KX::utf8string CrimeSceneMarker::kDolvenRequest("dolven");

CrimeSceneMarker::CrimeSceneMarker() { BindLuaClass("CrimeSceneMarker"); }

CrimeSceneMarker::~CrimeSceneMarker() = default;

// ---------------------------------------------------------------------------
// Level start

void CrimeSceneMarker::OnLevelInitialized() {
    SpecialStationTable::OnLevelInitialized();
    // Requests and delays are emptied because the description entries append to them; without this
    // a second level start would double them.
    m_Requests.Clear();
    m_Delays.Clear();
    KX::LuaState* state = GetTable().GetState();
    const KX::LuaVar description = state ? state->GetGlobals().Get("levelDesc") : KX::LuaVar();
    if (description.IsTable()) {
        const KX::LuaVar markers = description.Get("activeCrimeSceneMarkers");
        KX::KXVector<KX::utf8string> delayTexts;
        if (markers.IsTable()) {
            for (KX::LuaTableIterator it(markers); !it.AtEnd(); it.Next())
                ApplyDescriptionEntry(it.Value(), delayTexts);
        }
        // Converted only after all entries are read, since several entries for this marker may
        // each add delays.
        for (const KX::utf8string& text : delayTexts) m_Delays.PushBack(KX::StringToInt(text));
        const struct {
            const char* key;
            KX::KXVector<KX::utf8string>* list;
        } lists[] = {{"dolvenProducts", &m_DolvenProducts},
                     {"dolvenAnimations", &m_DolvenAnimations},
                     {"dolvenTimeAnimations", &m_DolvenTimeAnimations}};
        for (const auto& list : lists) {
            const KX::LuaVar text = description.Get(list.key);
            // A key that is missing or not a text leaves the list as it was.
            if (text.IsString()) *list.list = SplitList(text.ToString());
        }
    }
    if (!m_Requests.IsEmpty()) m_CurrentRequest = m_Requests[0];
    if (!m_Delays.IsEmpty()) m_CurrentDelay = m_Delays[0];
    // Clicking puts this position back whenever no request is open, so it has to be taken before a
    // request can change the work position.
    m_SavedWorkPos = GetWorkPos();
}

void CrimeSceneMarker::ApplyDescriptionEntry(const KX::LuaVar& entry, KX::KXVector<KX::utf8string>& delayTexts) {
    // Entries for other markers are skipped by name, as each marker walks through the whole list.
    if (!entry.IsTable() || entry.Get("tableName").AsString() != GetName()) return;
    // An inactive marker passes on before its own next table is read, so at
    // level start it activates nobody.
    if (entry.Get("active").AsString() == "true")
        Activate();
    else
        PassOn();
    const KX::LuaVar next = entry.Get("nextTable");
    if (IsTrue(next)) m_NextTable = next.AsString();
    const KX::LuaVar requests = entry.Get("requests");
    if (IsTrue(requests)) AppendAll(m_Requests, SplitList(requests.AsString()));
    const KX::LuaVar delays = entry.Get("delays");
    if (IsTrue(delays)) AppendAll(delayTexts, SplitList(delays.AsString()));
}

// ---------------------------------------------------------------------------
// Every frame

void CrimeSceneMarker::Tick(int elapsedMs) {
    SpecialStationTable::Tick(elapsedMs);
    // Hands the turn on once: m_PassedOn keeps later ticks from repeating it. A reserved marker
    // holds its turn until the reservation ends, even with no requests left.
    if (!m_Active && m_NrRequests == 0 && !IsReserved() && !m_PassedOn) {
        m_PassedOn = true;
        PassOn();
    }

    // Once the ward has closed nobody is left to ask: a request she has not
    // begun to work goes, unpaid, and no new one starts, as the patients
    // still waiting are sent home.
    auto* closing = MazLevel::GetCurrent();
    if (closing && closing->isShiftClosed) {
        if (m_DolvenRequestActive && !m_DolvenWorkStarted) WithdrawDolvenRequest();
        // A request she has already begun to work on falls through, so its timer still runs out
        // and it is paid after closing.
        if (!m_DolvenRequestActive) return;
    }

    if (!m_Requests.IsEmpty() && !GetCustomerGroup() && m_Active) {
        // The delay runs only while the marker is active and has no customer group. A delay of
        // 1000 at 16 ms a tick is used up on the 63rd tick, and the request can open on that same
        // tick.
        if (m_CurrentDelay > 0) m_CurrentDelay -= elapsedMs;
        if (m_CurrentDelay <= 0 && m_CurrentRequest == kDolvenRequest) {
            Chair* chair = GetChair(0);
            if (chair && !chair->IsInUse()) {
                if (m_DolvenProducts.IsEmpty()) {
                    // Nothing to ask for: the request waits for products rather than start empty.
                    if (!m_WarnedNoProducts)
                        KX_LOG_WARNING("Crime-scene marker %s: a dolven request without dolvenProducts waits",
                                       GetName().c_str());
                    m_WarnedNoProducts = true;
                } else {
                    SetTableState(TableState::Occupied);
                    // Marking the chair blocks a second start: the delay stays used up and the
                    // current request keeps its name, so without the mark the next tick would open
                    // the request again.
                    chair->SetInUse(true);
                    StartDolvenRequest();
                }
            }
        }
    }

    if (m_DolvenRequestActive) {
        // Counted per tick, as the heroine's work always has been.
        if (m_DolvenTimer > 0 && m_Active) m_DolvenTimer -= kDolvenTickStep;
        // While a tutorial is active the finish is only put off: the timer stays at or below 0,
        // and the first tick after the tutorial that meets the other conditions closes the
        // request.
        auto* level = MazLevel::GetCurrent();
        // Only her work ends a request: a marker the ward closes before she
        // brought the product is not clickable either, and that request was
        // never served.
        if (m_DolvenWorkStarted && m_DolvenTimer <= 0 && !IsClickable() && m_Active &&
            !(level && level->IsTutorialActive()))
            FinishDolvenRequest();
    }
}

// ---------------------------------------------------------------------------
// The heroine's request

void CrimeSceneMarker::StartDolvenRequest() {
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(kBalloonSlotsPerRow, kBalloonMaxIcons));
    // The remainder keeps the index within the list: with 3 products it is 0, 1 or 2. It needs a
    // list that is not empty, which the caller checks. The index is kept because the work time and
    // the animation are looked up with it later.
    m_ProductIndex = static_cast<int32_t>(KX::Random::Get().NextBits(32) % uint32_t(m_DolvenProducts.Count()));
    const KX::utf8string product = m_DolvenProducts[m_ProductIndex];
    Level* level = GetCurrentLevel();
    // Product "tea" with icon section "ward" gives "icontea:ward"; without a level nothing follows
    // the colon.
    const KX::utf8string icon =
        KX::utf8string("icon") + product + ":" + (level ? level->GetIconSection() : KX::utf8string());

    KX::LuaVar script = GetTable();
    KX::LuaState* state = script.GetState();
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    KX::LuaVar step = KX::LuaVar::NewTableOn(state);
    step[1] = product;
    KX::LuaVar steps = KX::LuaVar::NewTableOn(state);
    // Builds an order of one step with one product, nested as steps[1][1], counted from 1 as Lua
    // lists are.
    steps[1] = step;
    description["steps"] = steps;
    script["customOrder"] = KX::LuaVar();
    if (!IsTrue(description.Get("class"))) description["class"] = KX::utf8string("Order");
    const KX::LuaVar minigame = TableField(DolvenSettings(product), "minigame");
    if (IsTrue(minigame)) description["minigame"] = minigame.AsString();
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    // Stays null when there is no factory or when it yields no Order, so later uses test the
    // pointer first.
    m_Order =
        factory ? std::dynamic_pointer_cast<Order>(factory->CreateSharedObjectFromDescription(description)) : nullptr;

    balloon->AddSlot(KX::GetImageResource(icon));
    balloon->UpdateLayout(kBalloonLayoutItems);
    // Saved before the balloon moves the overhead; closing or withdrawing the request restores
    // both values.
    m_SavedOverheadX = GetOverheadPosition().x;
    m_SavedOverheadY = GetOverheadPosition().y;
    // Places the balloon beside the middle: a marker 80 wide gives 40 + 50 = 90.
    SetOverheadPositionX(GetWidth() * 0.5f + kOverheadOffset);
    SetOverheadPositionY(kOverheadOffset);
    SetOverhead(KX::SmartPtr<SpriteExt>(balloon.Get()), nullptr, KX::utf8string(), kOverheadPop);
    m_DolvenRequestActive = true;
}

void CrimeSceneMarker::OnWorkFinish(WorkTask* task) {
    // Work goes the ordinary way unless a dolven request is due and no work on it is running. A
    // timer above 0 means the product was already delivered.
    if (m_CurrentRequest != kDolvenRequest || m_DolvenTimer > 0 || m_CurrentDelay > 0) {
        SpecialStationTable::OnWorkFinish(task);
        return;
    }
    Character* hero = GetLevelHero();
    auto* level = MazLevel::GetCurrent();
    Tray* tray = hero && level ? level->FindTrayOfCharacter(hero, true) : nullptr;
    if (!tray) return;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> taken;
    KX::KXVector<OrderItem> items;
    const bool scriptTookOver = m_Order && m_Order->Deliver(GetTable(), taken, items, tray);
    // With nothing taken, or with the script in charge, the request stays open and neither the
    // tray nor the timer is touched.
    if (taken.IsEmpty() || scriptTookOver) return;

    tray->RemoveProductsToTarget(taken, hero);
    // The tick closes a request only while the marker is not clickable, so this belongs to the
    // start of the work as much as the timer does.
    SetClickable(false);
    m_DolvenWorkStarted = true;
    // Takes the time at the product's index. If the list is shorter, the conversion is given an
    // empty text.
    m_DolvenTimer = ShortenedByAbility(hero, KX::StringToInt(EntryOr(m_DolvenTimeAnimations, m_ProductIndex)));
    hero->SetSuppressWalking(true);
    PlayWorkAnimation(hero);

    // The step's items as ordered: the delivered one has left its list of
    // items still to bring.
    const Step* step = m_Order ? m_Order->GetCurrentStep() : nullptr;
    if (!step || step->GetOriginalItems().IsEmpty()) return;
    KX::utf8string product = step->GetOriginalItems()[0].name;
    // The order names its items with a "#" the product list does not have.
    if (product.StartsWith(KX::utf8string("#")) &&
        !EntryOr(m_DolvenProducts, m_ProductIndex).StartsWith(KX::utf8string("#")))
        product = KX::utf8string(product.Bytes().substr(1));
    const KX::LuaVar minigame = TableField(DolvenSettings(product), "minigame");
    if (!IsTrue(minigame)) return;
    m_MinigamePending = true;
    m_MinigameId = minigame.AsString();
    // Replaces the time from the list set above. The minigame itself opens only when this work is
    // finished.
    m_DolvenTimer = ShortenedByAbility(hero, kMinigameWorkTime);
}

bool CrimeSceneMarker::OnWorkStart(WorkTask* task) {
    // Work that starts while the timer is still running brings the work animation back before the
    // ordinary start is handled.
    if (m_CurrentRequest == kDolvenRequest && m_DolvenTimer > 0) {
        if (Character* hero = GetLevelHero()) PlayWorkAnimation(hero);
    }
    return SpecialStationTable::OnWorkStart(task);
}

void CrimeSceneMarker::FinishDolvenRequest() {
    m_DolvenWorkStarted = false;
    SetClickable(true);
    if (Character* hero = GetLevelHero()) {
        // With tasks still waiting she changes to a looping walk, otherwise to a single idle
        // cycle.
        if (!hero->HasNoTaskEntries())
            PlayOnHero(hero, KX::utf8string("walk"), -1);
        else
            PlayOnHero(hero, KX::utf8string("idle"), 1);
        hero->SetSuppressWalking(false);
    }
    // Leaves m_DolvenRequestActive set on purpose of the order here: AdvanceRequest pays only
    // while it is set, and clears it.
    ClearDolvenRequest();
    if (m_MinigamePending) LaunchMinigame(m_MinigameId);
    AdvanceRequest(1);
}

void CrimeSceneMarker::WithdrawDolvenRequest() {
    // Cleared without going through AdvanceRequest, so there are no points and no floater, and the
    // request stays at the head of its list.
    m_DolvenRequestActive = false;
    ClearDolvenRequest();
}

void CrimeSceneMarker::ClearDolvenRequest() {
    RemoveOverhead(true);
    SetOverheadPositionX(m_SavedOverheadX);
    SetOverheadPositionY(m_SavedOverheadY);
    m_Order.reset();
    if (Chair* chair = GetChair(0)) chair->SetInUse(false);
    SetTableState(TableState::Empty);
}

void CrimeSceneMarker::PlayWorkAnimation(Character* hero) const {
    const KX::utf8string animation = EntryOr(m_DolvenAnimations, m_ProductIndex);
    // Without an animation for this product she keeps the one she is playing.
    if (!animation.IsEmpty()) PlayOnHero(hero, animation, -1);
}

int32_t CrimeSceneMarker::ShortenedByAbility(Character* hero, int32_t time) {
    Player* player = GetCurrentGamePlayer();
    // A heroine whose name does not contain "dolven" works the full time, as does anyone when
    // there is no player.
    if (!hero || !player || hero->GetName().Find(kDolvenRequest, 0) < 0) return time;
    const KX::LuaVar abilities = player->GetTable().Get("_dolvenAbilities");
    const KX::LuaVar entry = abilities.IsTable() ? abilities.Get(kWorkAbilityEntry) : KX::LuaVar();
    const int64_t level = entry.IsNumber() ? KX::TruncateToInt(entry.ToNumber()) : 0;
    if (level == 0) return time;
    // Each level takes 5 percent off: level 3 with a time of 2000 gives 2000 - 300 = 1700. The
    // division drops fractions, so level 1 with 50 takes off 2 and leaves 48.
    return static_cast<int32_t>(time - level * time * kWorkAbilityPercent / 100);
}

// ---------------------------------------------------------------------------
// Requests, hand-over, minigame

void CrimeSceneMarker::AdvanceRequest(int32_t count) {
    if (m_DolvenRequestActive) {
        m_DolvenRequestActive = false;
        auto* level = MazLevel::GetCurrent();
        KX::LuaState* state = GetTable().GetState();
        const KX::LuaVar floaters = state ? state->GetGlobals().Get("floaters") : KX::LuaVar();
        KX::LuaVar floater = TableField(floaters, "dolven_request");
        Character* hero = GetLevelHero();
        if (level && floater.IsTable()) {
            // The floater appears where the heroine stands, or at 0, 0 when there is none.
            floater["x"] = hero ? hero->GetX() : 0.0f;
            floater["y"] = hero ? hero->GetY() : 0.0f;
            floater["extraLabelValue"] = kDolvenPoints;
            level->CreateFloater(floater);
        } else if (!floater.IsTable()) {
            KX_LOG_WARNING("No floater description 'dolven_request'");
        }
        if (level) level->AddScore(kDolvenPoints, true);
    }
    // With no requests counted, the lists and the current request stay as they are; the payment
    // above has already been made by then.
    if (m_NrRequests <= 0) return;
    m_NrRequests -= count;
    if (!m_Requests.IsEmpty()) m_Requests.Erase(m_Requests.begin());
    if (!m_Delays.IsEmpty()) m_Delays.Erase(m_Delays.begin());
    if (!m_Requests.IsEmpty()) m_CurrentRequest = m_Requests[0];
    // When the delays run out before the requests, the current delay stays as the countdown left
    // it. Requests "dolven;dolven" with the single delay "5000" therefore open the second one
    // without a new wait.
    if (!m_Delays.IsEmpty()) m_CurrentDelay = m_Delays[0];
    m_WarnedNoProducts = false;
    // Going inactive is what lets a later tick pass the turn to the next marker.
    if (m_NrRequests == 0) m_Active = false;
}

void CrimeSceneMarker::LaunchMinigame(const KX::utf8string& minigameId) {
    // Cleared before the checks, so a minigame that cannot be opened is dropped and not tried
    // again after the next request.
    m_MinigamePending = false;
    auto* level = MazLevel::GetCurrent();
    if (!level || !MinigameDialog::IsMinigameId(minigameId)) return;
    const int index = level->GetMinigameIndex(minigameId);
    // A negative index means the level has no entry to take a variant from or to count the play
    // against.
    if (index < 0) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<MinigameDialog> dialog = MinigameDialog::CreateForMinigame(
        minigameId, level->GetMinigameVariant(index), KX::utf8string("MINIGAME"), scene);
    level->CountMinigamePlay(index);
    if (dialog && scene) scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
}

void CrimeSceneMarker::Activate() {
    SetClickable(true);
    SetVisible(true);
    m_Active = true;
}

void CrimeSceneMarker::PassOn() {
    Level* level = GetCurrentLevel();
    // The companion object is hidden only when no requests remain; a marker passing on with
    // requests left keeps it visible.
    if (level && !m_Obj.IsEmpty() && m_NrRequests < 1) {
        if (Object* companion = Level::FindObjectByName(level, m_Obj, true)) companion->SetVisible(false);
    }
    m_Active = false;
    if (m_NextTable.IsEmpty() || !level) return;
    KX::KXVector<Table*> tables;
    // Searches the tables of the game layer for the name, and each marker that bears it is
    // activated. Tables of other classes fail the cast and are skipped.
    ShiftSearch::CollectTables(level->GetGameLayer(), tables, true);
    for (Table* table : tables) {
        auto* marker = dynamic_cast<CrimeSceneMarker*>(table);
        if (marker && marker->GetName() == m_NextTable) marker->Activate();
    }
}

bool CrimeSceneMarker::OnClick() {
    // Chosen at each click, so she walks to the dolven position only while a request is open and
    // to the saved one otherwise.
    SetWorkPos(m_DolvenRequestActive ? m_DolvenWorkPosition : m_SavedWorkPos);
    return false;
}

// ---------------------------------------------------------------------------
// Lua

void CrimeSceneMarker::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using M = CrimeSceneMarker;
    KX::LuaClassBinder<CrimeSceneMarker> bind(
        state, KX::DefineLuaClass<SpecialStationTable>(state, "CrimeSceneMarker", "SpecialStationTable"));
    // The request count shared with scripts is the one that decides when the marker goes inactive
    // and passes its turn on.
    bind.Member("nrRequests", &M::m_NrRequests)
        .Member("obj", &M::m_Obj)
        .Setter("dolvenWorkPosition",
                [](M* marker, const KX::Pointf& position) { marker->m_DolvenWorkPosition = position; });
}
