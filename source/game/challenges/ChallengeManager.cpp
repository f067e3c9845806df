/*
 * Chooses the challenge rule for the player's episode and shift, creates it from the script's
 * description and stands between it and the level. Level and script report events to the manager,
 * which passes them to the rule; the outcome goes the other way, through Complete or Fail to the
 * level. m_Completed and m_Failed are latches: whichever is set first blocks the other. A shift
 * may have no rule, and then reports are dropped and queries give zero, an empty text or null.
 */
#include "source/game/challenges/ChallengeManager.h"

#include <algorithm>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Replaced by text search in GetDescriptionText, so it is not a printf format for the number.
constexpr const char* kGoalMark = "%g";

// Reads challenges[episode][shift] from the script globals. Without a Lua state it gives an empty
// value, which MakeRule's table check turns into a logged error.
KX::LuaVar ShiftDescription(int episode, int shift) {
    KX::Application* app = GetApp();
    KX::LuaState* state = app ? app->GetLuaState().get() : nullptr;
    if (!state) return KX::LuaVar();
    return state->GetGlobals().Get("challenges").Get(episode).Get(shift);
}

}  // namespace

ChallengeManager::ChallengeManager() {
    BindLuaClass("ChallengeManager");
    MakeRule();
}

ChallengeManager::~ChallengeManager() = default;

// The factory reports a class it cannot make itself; every other way of
// ending without a rule is reported here, so the shift logs one error.
void ChallengeManager::MakeRule() {
    const Player* player = GetCurrentGamePlayer();
    const int episode = player ? player->GetEpisode() : 0;
    const int shift = player ? player->GetShift() : 0;
    const KX::LuaVar description = ShiftDescription(episode, shift);
    KX::utf8string className;
    // The name serves as a check and for the log messages; the factory receives the whole
    // description.
    if (!description.IsTable() || !description.TryGetString(KX::utf8string("class"), className)) {
        KX_LOG_ERROR("challenges[%d][%d] names no challenge class: the shift plays without a challenge", episode,
                     shift);
        return;
    }
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (!factory) {
        KX_LOG_ERROR("No object factory makes the challenge \"%s\" of episode %d shift %d", className.c_str(), episode,
                     shift);
        return;
    }
    std::shared_ptr<KX::BaseObject> made = factory->CreateSharedObjectFromDescription(description);
    if (!made) return;
    // The factory can make objects of other classes as well, so the type is checked here. On a
    // mismatch m_Challenge stays null and the object is released on return.
    m_Challenge = std::dynamic_pointer_cast<Challenge>(made);
    if (!m_Challenge) {
        KX_LOG_ERROR("The class \"%s\" of challenges[%d][%d] is no challenge: the shift plays without a challenge",
                     className.c_str(), episode, shift);
        return;
    }
    // Set after creation, so a rule cannot rely on its manager while the factory is still building
    // it.
    m_Challenge->SetManager(this);
}

// Swaps the rule but leaves the outcome flags alone: once the shift is settled, a new rule gets no
// more updates. Null removes the rule.
void ChallengeManager::SetCurrentChallenge(const std::shared_ptr<Challenge>& challenge) {
    m_Challenge = challenge;
    if (m_Challenge) m_Challenge->SetManager(this);
}

// A shortcut for code that has no manager at hand. The result is borrowed and is null when the
// level, its manager or the rule is absent.
Challenge* ChallengeManager::ShiftChallenge() {
    Level* level = GetCurrentLevel();
    ChallengeManager* manager = level ? level->GetChallengeManager() : nullptr;
    return manager ? manager->GetCurrentChallenge() : nullptr;
}

// --- outcome ---

void ChallengeManager::Complete() {
    if (m_Completed || m_Failed) return;
    // Set before the level is told, so a Complete or Fail called from within that callback returns
    // at once.
    m_Completed = true;
    if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeCompleted();
}

void ChallengeManager::Fail(int delayMs) {
    // A shift already won cannot be lost afterwards. The delay is not used here, only handed on to
    // the level.
    if (m_Completed || m_Failed) return;
    m_Failed = true;
    if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeFailed(delayMs);
}

bool ChallengeManager::OnStarReached(int stars) {
    // The rule is asked last, and only while the outcome is open. True from it means that reaching
    // this star count fulfils the challenge.
    if (m_Completed || m_Failed || !m_Challenge || !m_Challenge->OnStarReached(stars)) return false;
    // The rule may have settled the outcome itself while it was asked.
    Complete();
    return true;
}

// Covers rules that can only be judged when the day is over. The level is told once;
// m_CompletedAtEnd remembers it, so asking again returns true without a second notice. A failed
// shift is not tested again.
bool ChallengeManager::CheckCompletedAtEnd() {
    if (m_Completed) return true;
    if (!m_CompletedAtEnd && !m_Failed && m_Challenge && m_Challenge->IsCompleted()) {
        if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeCompleted();
        m_CompletedAtEnd = true;
    }
    return m_Completed || m_CompletedAtEnd;
}

// --- forwarding ---

void ChallengeManager::Update(int dtMs, float levelTime) {
    if (m_Completed || m_Failed) return;
    // Stored before the rule runs, so a rule that reads the time from its manager sees this
    // frame's value. It stands still once the outcome is settled.
    m_LevelTime = levelTime;
    if (m_Challenge) m_Challenge->Update(dtMs);
}

void ChallengeManager::OnTravel(float distance, KX::utf8string characterName) {
    // Zero and negative distances are filtered out here. Unlike Update, this still reaches the
    // rule after the outcome is settled.
    if (distance > 0.0f && m_Challenge) m_Challenge->OnTravel(distance, std::move(characterName));
}

void ChallengeManager::OnTrayProductShown(KX::Sprite* product) {
    if (m_Challenge) m_Challenge->OnTrayProductShown(product);
}

// --- queries ---

float ChallengeManager::GetProgressFraction() const {
    if (!m_Challenge) return 0.0f;
    const int goal = m_Challenge->GetGoal();
    // Progress 13 of 10 counts as 10 and gives 1.0, and -2 counts as 0. With goal 0 the progress
    // is cut to 0 and the divisor raised to 1, so the result is 0 and nothing divides by zero.
    const int progress = std::max(0, std::min(m_Challenge->GetProgress(), goal));
    return static_cast<float>(progress) / static_cast<float>(std::max(goal, 1));
}

KX::utf8string ChallengeManager::GetDescriptionText(const KX::utf8string& suffix) const {
    if (!m_Challenge) return KX::utf8string();
    // The suffix is joined to the text key before the lookup, so each variant is a localized text
    // of its own.
    KX::utf8string text = KX::GetText(m_Challenge->GetDescription() + suffix);
    const KX::utf8string goal =
        KX::FormatGroupedInteger(m_Challenge->GetDisplayGoal(), KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
    text.Replace(KX::utf8string(kGoalMark), goal, true);
    return text;
}

std::shared_ptr<KX::Image> ChallengeManager::GetBarIcon(const KX::utf8string& suffix) const {
    if (!m_Challenge) return nullptr;
    // A rule's own icon wins, and the suffix then has no effect.
    if (m_Challenge->GetBarIcon()) return m_Challenge->GetBarIcon();
    const Player* player = GetCurrentGamePlayer();
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (!player || !resources) return nullptr;
    // Shift 4 with suffix "-done" gives "challenge-icon4-done:" followed by the room's name. The
    // episode is clamped first, so the room lookup gets the limited value.
    const KX::utf8string name = KX::utf8string("challenge-icon") + KX::utf8string::Format("%d", player->GetShift()) +
                                suffix + ":" + Player::GetEpisodeRoom(ClampEpisode(player->GetEpisode()));
    return resources->GetImage(name);
}

KX::utf8string ChallengeManager::GetProductCategory(const KX::utf8string& productName) {
    Level* level = GetCurrentLevel();
    if (!level) return KX::utf8string();
    // A product without a string category gives an empty text, the same answer as having no level.
    const KX::LuaVar category = level->GetTable().Get("productSettings").Get(productName).Get("category");
    return category.IsString() ? category.ToString() : KX::utf8string();
}

// --- script class ---

void ChallengeManager::RegisterLuaClass(KX::LuaState* state) {
    using CM = ChallengeManager;
    // Each handler checks for a rule because scripts send these reports in shifts without one too.
    // onMouseFound also returns the rule's answer to the script, or false when there is no rule.
    KX::LuaClassBinder<CM> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "ChallengeManager", "LuaObject"));
    // The script's reports go to the rule whatever the outcome.
    binder
        .Method("setupEventChallenge",
                [](CM* m, int goal, bool blinks) {
                    if (m->m_Challenge) m->m_Challenge->SetupEventChallenge(goal, blinks);
                })
        .Method("onEventProgress",
                [](CM* m, float fraction) {
                    // Handed on as the script gave it; no range is enforced at this point.
                    if (m->m_Challenge) m->m_Challenge->OnEventProgress(fraction);
                })
        .Method("onEventCompleted",
                [](CM* m) {
                    // This does not mark the challenge as completed by itself. The rule gets the
                    // report, and the outcome flags are set in Complete and Fail.
                    if (m->m_Challenge) m->m_Challenge->OnEventCompleted();
                })
        .Method("onEventFailed",
                [](CM* m) {
                    if (m->m_Challenge) m->m_Challenge->OnEventFailed();
                })
        .Method("onMouseFound",
                [](CM* m, Object* mouse) { return m->m_Challenge ? m->m_Challenge->OnMouseFound(mouse) : false; })
        .Method("onMouseHidden",
                [](CM* m) {
                    if (m->m_Challenge) m->m_Challenge->OnMouseHidden();
                })
        .Method("onRestock",
                [](CM* m, const KX::utf8string& name, int amount) {
                    // The amount is passed on unchecked, so a rule has to cope with zero or
                    // negative values itself.
                    if (m->m_Challenge) m->m_Challenge->OnRestock(name, amount);
                })
        .Method("onGrowProductsPicked",
                [](CM* m, int first, int second) {
                    if (m->m_Challenge) m->m_Challenge->OnGrowProductsPicked(first, second);
                })
        .Method("onHandsBurned",
                [](CM* m) {
                    if (m->m_Challenge) m->m_Challenge->OnHandsBurned();
                })
        .Method("onStartPreparing",
                [](CM* m, const KX::utf8string& name) {
                    if (m->m_Challenge) m->m_Challenge->OnStartPreparing(name);
                })
        .Method("onBecomeAvailable",
                [](CM* m, const KX::utf8string& name) {
                    if (m->m_Challenge) m->m_Challenge->OnBecomeAvailable(name);
                })
        .Method("onDecay",
                [](CM* m, const KX::utf8string& name) {
                    if (m->m_Challenge) m->m_Challenge->OnDecay(name);
                })
        .Method("onDeactivate", [](CM* m, const KX::utf8string& name) {
            // Product names go through unchanged here as in the handlers above, so a rule compares
            // them exactly as the script spells them.
            if (m->m_Challenge) m->m_Challenge->OnDeactivate(name);
        });
}
