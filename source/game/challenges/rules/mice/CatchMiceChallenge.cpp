/*
 * Plans the times at which mice appear, takes the level's mice over from their own scripts and
 * shows one as each time is reached. Setup reads the settings first, since both the plan and the
 * takeover use them, and it needs the mice to be in the game layer already. Update then works
 * through the plan with m_NextShowIndex, while OnMouseFound counts the finds.
 */
#include "source/game/challenges/rules/mice/CatchMiceChallenge.h"

#include <algorithm>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/ChallengeManager.h"

namespace {

// The bound must not be 0: callers first check for a deviation or a list that is not empty.
int RandomBelow(int bound) { return KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), bound); }

// A missing or non-numeric value leaves the default in place.
void ReadInt(const KX::LuaVar& description, const char* key, int& out) {
    const KX::LuaVar value = description.Get(key);
    if (value.IsNumber()) out = static_cast<int>(value.ToNumber());
}

bool IsFree(const Object& mouse) { return !mouse.IsVisible() && !mouse.GetTable().Get("showing").ToBoolean(); }

}  // namespace

CatchMiceChallenge::CatchMiceChallenge() { BindLuaClass("CatchMiceChallenge"); }

void CatchMiceChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    if (description.IsTable()) {
        ReadInt(description, "appear", m_Appearances);
        ReadInt(description, "deviation", m_Deviation);
        ReadInt(description, "show", m_ShowTime);
        description.TryGetBool(KX::utf8string("remove"), m_RemoveFoundMice);
    }
    ComputeShowTimes();
    TakeOverMice();
}

void CatchMiceChallenge::ComputeShowTimes() {
    Level* level = GetCurrentLevel();
    const int duration = level ? level->GetLevelDuration() : 0;
    // Room is kept at the end for the deviation and the show time. With a duration of 100000, a
    // show time and deviation of 5000 each and 4 appearances, the span is 90000 and the times are
    // 0, 30000, 60000 and 90000, each plus a random part below 5000.
    const int span = duration - m_ShowTime - m_Deviation;
    // At least 1, so that a single appearance does not divide by zero.
    const int steps = std::max(m_Appearances - 1, 1);
    for (int i = 0; i < m_Appearances; ++i) {
        // The product is taken in 64 bits, as i * span can outgrow an int before the division.
        int at = static_cast<int>(static_cast<long long>(i) * span / steps);
        if (m_Deviation != 0) at += RandomBelow(m_Deviation);
        m_ShowTimes.PushBack(at);
    }
}

// The rule decides when a mouse shows: the mice's own timing is switched off.
void CatchMiceChallenge::TakeOverMice() {
    Level* level = GetCurrentLevel();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    for (KX::GameNode* child = layer ? layer->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        auto* mouse = dynamic_cast<Object*>(child);
        if (!mouse || mouse->GetTable().Get("className").ToString() != "Mouse") continue;
        KX::LuaVar table = mouse->GetTable();
        table["scoreWhenFound"] = 0;
        // An empty function keeps script calls to this name working, while the tick handler is
        // removed altogether.
        table["pickNewShowDelay"].BindFunction([]() {});
        table["onTick"] = KX::LuaVar();
        // A show time of 0 leaves each mouse its own.
        if (m_ShowTime != 0) table["mouseShowTime"] = m_ShowTime;
        m_Mice.PushBack(KX::WeakPtr<Object>(mouse));
    }
}

int CatchMiceChallenge::CountMice() const {
    int count = 0;
    for (const KX::WeakPtr<Object>& mouse : m_Mice) count += mouse.Lock() ? 1 : 0;
    return count;
}

KX::SmartPtr<Object> CatchMiceChallenge::PickMouse() {
    KX::SmartPtr<Object> remembered;
    // Draws at random instead of scanning, so the list must not be empty. If the only free mouse
    // is the last one shown, all draws are used up before it is returned.
    for (int draw = 0; draw < kPickDraws; ++draw) {
        KX::SmartPtr<Object> mouse = m_Mice[RandomBelow(m_Mice.Count())].Lock();
        if (!mouse || !IsFree(*mouse)) continue;
        if (mouse.Get() != m_LastShown.Lock().Get()) return mouse;
        remembered = mouse;
    }
    return remembered;
}

void CatchMiceChallenge::Update(int) {
    // Mice the scripts removed are let go of before drawing.
    for (int i = m_Mice.Count() - 1; i >= 0; --i)
        if (!m_Mice[i].Lock()) m_Mice.Erase(m_Mice.begin() + i);
    if (m_Mice.IsEmpty() || !m_Manager) return;
    for (int i = m_NextShowIndex; i < m_ShowTimes.Count(); ++i) {
        // The times are not sorted: a large deviation can make a later entry the earlier one, and
        // it then waits for those before it.
        if (m_Manager->GetLevelTime() < static_cast<float>(m_ShowTimes[i])) break;
        // A show time without a free mouse is tried again on the next tick.
        KX::SmartPtr<Object> mouse = PickMouse();
        if (!mouse) continue;
        // The show time is used up here, even if the mouse has no callable doShow.
        m_NextShowIndex = i + 1;
        m_LastShown = mouse;
        const KX::LuaVar table = mouse->GetTable();
        const KX::LuaVar show = table.Get("doShow");
        if (show.IsCallable()) show.Call(table);
    }
}

bool CatchMiceChallenge::OnMouseFound(Object* mouse) {
    // A mouse taken off the list is not drawn again; the find counts either way.
    if (m_RemoveFoundMice) {
        for (int i = 0; i < m_Mice.Count(); ++i) {
            if (m_Mice[i].Lock().Get() == mouse) {
                m_Mice.Erase(m_Mice.begin() + i);
                break;
            }
        }
    }
    SetProgress(m_Progress + 1);
    return true;
}

void CatchMiceChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CatchMiceChallenge", "Challenge");
}
