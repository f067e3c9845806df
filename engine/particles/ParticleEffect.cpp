/*
 * Plays one emitter of a particle library as a sprite node. Start creates the emitter by the
 * stored name; Tick scales the elapsed time, moves and updates the emitter through AdvanceEmitter,
 * then lets CheckFinished restart or end it once it has been idle long enough. Render lends the
 * drawing context to the library's manager while the emitter draws. The elapsed time and the time
 * offset together form the clock that the emitter and the idle test share.
 */
#include "engine/particles/ParticleEffect.h"

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/framework/GameNode.h"
#include "engine/graphics/Graphics.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// Sub-steps of one advance at most (ten minutes of effect time), so that a
// huge initial time or speed cannot stall a frame without end.
constexpr float kMaxSubSteps = 60000.0f;

ParticleEffect::LibraryFinder& Finder() {
    // Created on first use, so a finder can be set during static initialization in whatever order
    // that runs.
    static ParticleEffect::LibraryFinder finder;
    return finder;
}

std::shared_ptr<ParticleLibrary> FindParticleLibrary(const utf8string& name) {
    // With no finder set the result is a null library, with which an effect does not start.
    return Finder() ? Finder()(name) : nullptr;
}

}  // namespace

void ParticleEffect::SetLibraryFinder(LibraryFinder finder) { Finder() = std::move(finder); }

ParticleEffect::ParticleEffect(const std::shared_ptr<ParticleLibrary>& library)
    : Sprite(0.0f, 0.0f, nullptr), m_Library(library) {
    BindLuaClass("ParticleEffect");
    if (m_Library) SetEmitterIndex(0);
}

ParticleEffect::ParticleEffect(const std::shared_ptr<ParticleLibrary>& library, const utf8string& emitterName)
    : Sprite(0.0f, 0.0f, nullptr), m_Library(library) {
    BindLuaClass("ParticleEffect");
    SetEmitterName(emitterName);
}

ParticleEffect::ParticleEffect(const std::shared_ptr<ParticleLibrary>& library, int emitterIndex)
    : Sprite(0.0f, 0.0f, nullptr), m_Library(library) {
    BindLuaClass("ParticleEffect");
    SetEmitterIndex(emitterIndex);
}

ParticleEffect::~ParticleEffect() {
    // The emitter refers to its library's data: it goes first.
    m_Emitter.reset();
    m_Library.reset();
}

// --- playing ---

void ParticleEffect::Start() {
    // Starting again drops the running emitter and its clocks. The time offset survives, so a
    // restart runs through the same initial time.
    ReleaseEmitter();
    if (!m_Library || !m_Library->HasEmitter(m_EmitterName)) return;
    m_Emitter = m_Library->CreateEmitter(m_EmitterName);
    if (!m_Emitter) return;
    m_Playing = true;
    // Set before the initial advance, which would otherwise draw a trail from the position of an
    // earlier run.
    m_ResetPreviousPosition = true;
    if (m_TimeOffset > 0.0f) AdvanceEmitter(m_TimeOffset);
}

void ParticleEffect::ReleaseEmitter() {
    m_ElapsedTime = 0.0f;
    // Negative means that no particles have been seen yet; CheckFinished does not end an effect in
    // that state.
    m_LastActiveTime = -1.0f;
    m_Playing = false;
    m_ResetPreviousPosition = true;
    m_Emitter.reset();
}

void ParticleEffect::AdvanceTime(int milliseconds) {
    // Milliseconds become seconds of effect time: 500 ms at speed 2 are 1.0. Without an emitter
    // the time is just added up for Start to run through.
    const float dt = float(milliseconds) * m_SpeedMultiplier / 1000.0f;
    if (m_Emitter) AdvanceEmitter(dt);
    m_TimeOffset += dt;
}

void ParticleEffect::MoveAndUpdate(float x, float y, float step) {
    // Callers add the step to the elapsed time first, so this is the clock at the step's end. They
    // also make sure that an emitter exists.
    const float clock = m_ElapsedTime + m_TimeOffset;
    m_Emitter->Move(clock, step, x, y, 0.0f, m_EmitterEnabled);
    m_Emitter->Update(clock, step);
}

void ParticleEffect::AdvanceEmitter(float dt) {
    if (!m_Emitter) return;
    // After a start, or while emission is off, the path shrinks to a point, so no trail is laid
    // from an outdated position.
    if (m_ResetPreviousPosition || !m_EmitterEnabled) m_PreviousEmitterPosition = m_EmitterPosition;
    const Pointf from = m_PreviousEmitterPosition;
    const Pointf to = m_EmitterPosition;
    const bool jumped = m_EmitterEnabled && std::hypot(to.x - from.x, to.y - from.y) > kJumpDistance;
    if (dt > kLongStep || jumped) {
        // An even trail along the way, in steps of at most 10 ms.
        float n = dt > 0.0f ? std::ceil(dt / kSubStep) : 1.0f;
        // Time beyond the cap is dropped, since a step below is at most kSubStep long.
        if (n > kMaxSubSteps) n = kMaxSubSteps;
        const int steps = static_cast<int>(n);
        for (int i = 0; i < steps; ++i) {
            // For 0.035 s there are four steps with fractions 0.25, 0.5, 0.75 and 1, so the last
            // one lands on the new position. Their lengths are 10, 10, 10 and 5 ms.
            const float f = float(i + 1) / n;
            // A jump in no time is a single step, placed exactly at the target.
            const float x = dt == 0.0f ? to.x : from.x + f * (to.x - from.x);
            const float y = dt == 0.0f ? to.y : from.y + f * (to.y - from.y);
            float step = dt - float(i) * kSubStep;
            // Rounding can leave nothing for the last step; zero keeps the clock from running
            // backwards.
            if (!(step > 0.0f)) step = 0.0f;
            if (step > kSubStep) step = kSubStep;
            m_ElapsedTime += step;
            MoveAndUpdate(x, y, step);
        }
    } else {
        m_ElapsedTime += dt;
        MoveAndUpdate(to.x, to.y, dt);
    }
    if (m_Emitter->HasParticles()) m_LastActiveTime = m_ElapsedTime + m_TimeOffset;
    m_PreviousEmitterPosition = m_EmitterPosition;
    // While emission is off the flag stays set, so switching it on again begins at the current
    // position.
    m_ResetPreviousPosition = !m_EmitterEnabled;
}

void ParticleEffect::Tick(int elapsedMs) {
    if (!m_Emitter) return;
    AdvanceEmitter(float(elapsedMs) * m_SpeedMultiplier / 1000.0f);
    CheckFinished();
}

void ParticleEffect::CheckFinished() {
    if (!m_Emitter) return;
    const int maxIdleMs = TruncateToInt(double(m_MaxIdleTime) * 1000.0);
    // A negative limit means the effect does not finish by idling. Live particles, or none seen so
    // far, keep it going too.
    if (maxIdleMs < 0 || m_Emitter->HasParticles() || m_LastActiveTime < 0.0f) return;
    // Idle time is measured on the emitter's clock, the clock the last active
    // time was taken on, so an initial time does not delay the finish.
    const int idleMs = TruncateToInt((double(m_ElapsedTime) + m_TimeOffset - m_LastActiveTime) * 1000.0);
    // The idle time is in effect time, so the limit is scaled to match: 1000 ms at speed 2 needs
    // more than 2000 ms on the emitter's clock, about one second of ticks.
    if (!(float(idleMs) > float(maxIdleMs) * m_SpeedMultiplier)) return;

    // Looping resets the same emitter and returns early: no event is fired and the effect still
    // counts as playing.
    if (m_Loop) {
        m_ElapsedTime = 0.0f;
        m_LastActiveTime = -1.0f;
        m_ResetPreviousPosition = true;
        m_Emitter->Reset();
        return;
    }
    // The event may drop the last other hold on the node: it stays alive
    // until this tick is over.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    // Released before the event, so a handler that calls start keeps its new emitter.
    ReleaseEmitter();
    FireEvent("onFinished");
    // Read after the event, so the handler can still change whether the node is removed.
    if (m_RemoveWhenFinished) SetObsolete(true);
}

// --- emitters by name and position ---

void ParticleEffect::SetEmitterName(const utf8string& name) {
    // An unknown name leaves the current one in place. A running emitter is not touched; the name
    // counts at the next Start.
    if (m_Library && m_Library->HasEmitter(name)) m_EmitterName = name;
}

void ParticleEffect::SetEmitterIndex(int index) {
    if (m_Library && m_Library->HasEmitterIndex(index)) m_EmitterName = m_Library->GetEmitterName(index);
}

void ParticleEffect::SetLibrary(const std::shared_ptr<ParticleLibrary>& library) {
    if (library == m_Library) return;
    // The emitter uses the old library's data, so it goes while that library is still held. The
    // emitter name is kept and checked again by Start.
    if (m_Emitter) ReleaseEmitter();
    m_Library = library;
}

int ParticleEffect::GetMaxIdleTime() const { return TruncateToInt(double(m_MaxIdleTime) * 1000.0); }

// Stored in seconds, so 1500 is kept as 1.5.
void ParticleEffect::SetMaxIdleTime(int milliseconds) { m_MaxIdleTime = float(milliseconds) / 1000.0f; }

// --- the node ---

void ParticleEffect::SetX(float x) { Sprite::SetX(x); }

void ParticleEffect::SetY(float y) { Sprite::SetY(y); }

void ParticleEffect::Render(Graphics& graphics) {
    Sprite::Render(graphics);
    if (!m_Emitter || !m_Library) return;
    std::shared_ptr<ParticleManager> manager = m_Library->GetManager();
    if (!manager) return;
    // The particles are drawn in the effect's own coordinates, with its
    // colour and alpha, on top of the walk's transform.
    graphics.CopySettings(*this);
    std::shared_ptr<Graphics> context = std::dynamic_pointer_cast<Graphics>(graphics.weak_from_this().lock());
    // A context that no shared pointer owns is wrapped without ownership: the pointer has no owner
    // to count and deletes nothing. It must not outlive this call, which is why the manager's
    // context is cleared after drawing.
    if (!context) context = std::shared_ptr<Graphics>(std::shared_ptr<Graphics>(), &graphics);
    manager->SetGraphics(context);
    m_Emitter->Render();
    manager->SetGraphics(nullptr);
    graphics.SetDrawn(true);
}

utf8string ParticleEffect::ToString() const {
    const int count = m_Emitter ? m_Emitter->GetNumParticles() : 0;
    return GameNode::ToString() + " Num:" + utf8string(std::to_string(count)) + "; ";
}

void ParticleEffect::Setup(const LuaVar& description) {
    Sprite::Setup(description);
    if (!description.IsTable()) return;

    const LuaVar library = description.Get("library|particle");
    if (library.IsString()) {
        utf8string name = library.ToString();
        const LuaVar section = description.Get("section");
        // A library "fx" with section "fire" is looked up as "fx:fire".
        if (section.IsString() && !section.ToString().IsEmpty()) name = name + ":" + section.ToString();
        // Set before the emitter is chosen, because names and indices are checked against the
        // library. A failed lookup sets a null library, and the emitter choice below then changes
        // nothing.
        SetLibrary(FindParticleLibrary(name));
    }

    const LuaVar emitter = description.Get("emitter|default");
    if (emitter.IsString()) {
        SetEmitterName(emitter.ToString());
    } else {
        SetEmitterIndex(emitter.IsNumber() ? TruncateToInt(emitter.ToNumber()) : 0);
    }

    if (description.Get("neverIdle").ToBoolean()) {
        // Takes precedence over maxIdleTime, which is not read in this case. CheckFinished sees
        // -1000 ms and does not end the effect.
        m_MaxIdleTime = -1.0f;
    } else {
        const LuaVar idle = description.Get("maxIdleTime");
        if (idle.IsNumber()) {
            m_MaxIdleTime = float(idle.ToNumber());
            // Positive values are milliseconds, so 1500 becomes 1.5; zero and negative values keep
            // their meaning without scaling.
            if (m_MaxIdleTime > 0.0f) m_MaxIdleTime /= 1000.0f;
        }
    }

    const LuaVar initial = description.Get("initialTime");
    if (initial.IsNumber()) {
        const int t = TruncateToInt(initial.ToNumber());
        // Comes before Start, so a new effect stores the time and then begins with it already
        // simulated.
        if (t >= 1) AdvanceTime(t);
    }

    const LuaVar loop = description.Get("loop");
    if (loop.IsBoolean()) m_Loop = loop.ToBoolean();

    const LuaVar play = description.Get("play|start|loop");
    if (play.IsBoolean() && play.ToBoolean()) Start();

    // Start may have cleared this while running the initial time. Setting it again makes a
    // position given after the setup a starting point and not the end of a trail.
    m_ResetPreviousPosition = true;
}

void ParticleEffect::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass<Sprite>(state, "ParticleEffect", "Sprite");
    LuaClassBinder<ParticleEffect> binder(state, classTable);
    binder.Property(
        "emitterEnabled", [](ParticleEffect* e) { return e->IsEmitterEnabled(); },
        [](ParticleEffect* e, bool on) { e->SetEmitterEnabled(on); });
    binder.Property(
        "removeWhenFinished", [](ParticleEffect* e) { return e->GetRemoveWhenFinished(); },
        [](ParticleEffect* e, bool on) { e->SetRemoveWhenFinished(on); });
    binder.Property(
        "maxIdleTime", [](ParticleEffect* e) { return e->GetMaxIdleTime(); },
        [](ParticleEffect* e, int ms) { e->SetMaxIdleTime(ms); });
    binder.Property(
        "loop", [](ParticleEffect* e) { return e->GetLoop(); }, [](ParticleEffect* e, bool on) { e->SetLoop(on); });
    binder.Property(
        "speedMultiplier", [](ParticleEffect* e) { return e->GetSpeedMultiplier(); },
        [](ParticleEffect* e, float speed) { e->SetSpeedMultiplier(speed); });
    binder.Getter("playing", [](ParticleEffect* e) { return e->IsPlaying(); });
    binder.Method("addInitialTime", [](ParticleEffect* e, int ms) { e->AdvanceTime(ms); });
    auto start = [](ParticleEffect* e) { e->Start(); };
    binder.Method("start", start).Method("play", start);
    // Stopping drops the emitter with its live particles at once and fires no onFinished event.
    binder.Method("stop", [](ParticleEffect* e) { e->ReleaseEmitter(); });
    binder.Method("neverMaxIdleTime", [](ParticleEffect* e) { e->SetNeverMaxIdleTime(); });
}

void SetParticleEmitterPosition(GameNode* node, float x, float y, bool setX, bool setY) {
    auto* effect = dynamic_cast<ParticleEffect*>(node);
    if (!effect) return;
    // Starts from the current position, so an axis that is not selected keeps its value. Nodes of
    // other kinds, and null, were turned away by the cast.
    Pointf position = effect->GetEmitterPosition();
    if (setX) position.x = x;
    if (setY) position.y = y;
    effect->SetEmitterPosition(position);
}

}  // namespace KX
