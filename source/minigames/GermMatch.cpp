/*
 * Builds a field of germ buttons, counter labels and decorations from the variation's "shapes" and
 * plays the hunt on it. Build walks the shapes once in list order, so a counter sees only the
 * germs already made, then checks that hunted kinds can be looked up by position. A germ's id, its
 * place in m_Germs and its place in m_GermKinds are the same number. Clicks arrive through
 * OnClick, which moves m_Found towards m_ToFind and ends the game, while Tick only drives the
 * wobble.
 */
#include "source/minigames/GermMatch.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/graphics/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kGermClassName = "GermMatch";
constexpr const char* kGermBuildPlace = "GermMatch::GermMatch";
constexpr const char* kGermRightSound = "minigame_correct";
constexpr const char* kGermWrongSound = "minigame_incorrect";
constexpr int kGermRightMarkMs = 800;
constexpr float kGermWobbleOffset = 5.0f;
constexpr int kGermWobbleMoveMs = 100;
constexpr float kGermWobbleTilt = 0.1f;

// A decoration's picture is in the minigames' sheet unless it names its own.
void CompleteGermDecorationImage(KX::LuaVar& shape) {
    const KX::LuaVar image = shape.Get("image");
    if (!image.IsString()) return;
    const KX::utf8string name = image.AsString();
    // "virus" becomes "virus:minigames", while "virus:lab" already names its sheet and stays as it
    // is.
    if (name.FindChar(':') < 0) shape["image"] = name + ":minigames";
}

}  // namespace

GermMatch::GermMatch() { BindLuaClass(kGermClassName); }

GermMatch::~GermMatch() = default;

KX::SmartPtr<GermMatch> GermMatch::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<GermMatch>(host, kGermClassName, difficulty, [](GermMatch& game) {
        game.Build();
        // Reports true even when Build marked the game unplayable: the frame needs the object to
        // end it as failed.
        return true;
    });
}

void GermMatch::Build() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    if (!shapes.IsTable()) {
        MarkUnplayable(kGermBuildPlace, "variation %d has no \"shapes\"", GetVariationNumber());
        return;
    }
    const int count = shapes.GetLength();
    for (int i = 1; i <= count; ++i) {
        // A copy: the game table stays as the content wrote it.
        const KX::LuaVar shape = shapes.Get(i);
        if (!shape.IsTable()) continue;
        const bool label = shape.Get("isLabel").ToBoolean();
        const KX::LuaVar isButton = shape.Get("isButton");
        // Only the boolean true makes a germ; any other true value makes
        // neither a germ nor a decoration.
        const bool germ = isButton.IsBoolean() && isButton.ToBoolean();
        if (!label && !isButton.ToBoolean()) MakeDecoration(shape.Copy(1));
        // An entry that is both label and button makes both, the counter first, so that counter
        // does not include its own germ.
        if (label) MakeCounter(shape.Copy(1), i);
        if (germ) MakeGerm(shape.Copy(1), i);
    }
    // With no counters IsHunted is false for every germ, and OnClick reaches EndMinigame only
    // through a hunted one.
    if (m_Counters.IsEmpty())
        KX_LOG_WARNING("%s: variation %d has no counters; it cannot be won, only run out of time", kGermBuildPlace,
                       GetVariationNumber());
    // Has to wait for the whole loop, because counters are listed after the germs they count.
    CheckCounters();
}

void GermMatch::MakeDecoration(KX::LuaVar shape) {
    shape["class"] = "Sprite";
    CompleteGermDecorationImage(shape);
    KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
    const KX::LuaVar transparency = shape.Get("transparency");
    // The value goes in as the alpha itself, not inverted; without one the sprite keeps the alpha
    // it was made with.
    if (sprite && transparency.ToBoolean()) sprite->SetAlpha(static_cast<float>(transparency.AsNumber()));
}

void GermMatch::MakeCounter(KX::LuaVar shape, int entry) {
    shape["class"] = "Label";
    KX::SmartPtr<KX::Label> label = KX::SmartPtrCast<KX::Label>(MakeFieldSprite(shape));
    if (!label) {
        MarkUnplayable(kGermBuildPlace, "shape %d (isLabel) makes no label", entry);
        return;
    }
    const int32_t kind = KX::TruncateToInt(shape.Get("germ_id").AsNumber());
    // Only the germs listed before the counter count.
    int32_t germs = 0;
    for (int32_t germKind : m_GermKinds)
        if (germKind == kind) ++germs;
    label->SetText(KX::IntToString(germs));
    m_Counters.PushBack(label);
    m_CounterKinds.PushBack(kind);
    m_ToFind += germs;
    // Over every node made before it.
    m_Host->AddChild(label.Get());
}

void GermMatch::MakeGerm(KX::LuaVar shape, int entry) {
    // The count before the push is the id, so the fourth germ gets id 3 and lands at index 3; one
    // that fails to build uses up no id.
    KX::SmartPtr<KX::Button> germ = MakeFieldButton(shape, m_Germs.Count(), false);
    if (!germ) {
        MarkUnplayable(kGermBuildPlace, "shape %d (isButton) makes no button", entry);
        return;
    }
    m_Germs.PushBack(germ);
    m_GermKinds.PushBack(KX::TruncateToInt(shape.Get("germ_id").AsNumber()));
}

// OnClick looks a counter up with the germ's kind as its position, so a misplaced counter would
// tick down the wrong label or none. With counters of kinds 0 and 2, a germ of kind 2 asks for
// position 2 in a list of two, and the game is marked unplayable. Kinds without a counter are
// skipped, as they are the wrong germs.
void GermMatch::CheckCounters() {
    for (int id = 0; id < m_Germs.Count(); ++id) {
        const int32_t kind = m_GermKinds[id];
        if (!IsHunted(kind)) continue;
        if (kind >= 0 && kind < m_CounterKinds.Count() && m_CounterKinds[kind] == kind) continue;
        MarkUnplayable(kGermBuildPlace,
                       "variation %d: germ kind %d (\"germ_id\" of germ %d) has no counter at position %d; the "
                       "counters must be listed in kind order 0, 1, ...",
                       GetVariationNumber(), kind, id, kind);
        return;
    }
}

bool GermMatch::IsHunted(int kind) const {
    for (int32_t counted : m_CounterKinds)
        if (counted == kind) return true;
    return false;
}

void GermMatch::Tick(int elapsedMs) {
    m_WobbleTimer.Advance(elapsedMs);
    if (m_WobbleTimer.GetTime() < m_WobbleTimer.GetDuration()) return;
    m_WobblePhase = (m_WobblePhase + 1) % 2;
    WobbleGerms();
}

void GermMatch::WobbleGerms() {
    const KX::Easing linear;
    // In phase 1 germ 0 moves by +5 on both axes and germ 1 by -5; in phase 0 the signs swap,
    // which brings both back.
    for (int i = 0; i < m_Germs.Count(); ++i) {
        KX::Button* germ = m_Germs[i].Get();
        // Neighbours swing the other way.
        const float side = (m_WobblePhase + i) % 2 == 1 ? 1.0f : -1.0f;
        // Measured from the germ's current place, so the 100 ms move has to be over before the
        // next wobble 300 ms later; otherwise the germs would drift from their spots.
        auto move = std::make_shared<KX::ModifierLocationLine>(germ->GetX() + side * kGermWobbleOffset,
                                                               germ->GetY() + side * kGermWobbleOffset,
                                                               kGermWobbleMoveMs, false, linear);
        move->SetClient(germ);
        auto tilt = std::make_shared<KX::ModifierRotation>(side * kGermWobbleTilt, kWobbleMs, false, linear);
        tilt->SetClient(germ);
        Effects::NewAnimationGroup(KX::utf8string())->AtEnd(move)->Also(tilt);
    }
    m_WobbleTimer.SetDuration(kWobbleMs);
    m_WobbleTimer.SetTime(0);
    m_WobbleTimer.SetRunningFlag(true);
}

bool GermMatch::OnMouseLeftDown(const KX::MouseMessageData&) { return true; }

bool GermMatch::OnMouseLeftUp(const KX::MouseMessageData&) { return true; }

void GermMatch::OnClick(int id) {
    if (!IsActive() || id < 0 || id >= m_Germs.Count()) return;
    KX::Button* germ = m_Germs[id].Get();
    // A germ found is gone: it counts once.
    if (!germ->IsVisible()) return;
    KX_LOG_INFO("The germ of id %d is pressed", id);
    const int32_t kind = m_GermKinds[id];
    if (!IsHunted(kind)) {
        // Starts from the germ's own colour so that its alpha survives the tint.
        KX::Color red = germ->GetColor();
        red.red = 1.0f;
        red.green = 0.0f;
        red.blue = 0.0f;
        germ->SetRGB(red);
        KX_LOG_INFO("Failed: germ %d is of no kind the counters hunt; it turns red", id);
        PlaySampleByName(KX::utf8string(kGermWrongSound), 1.0f, 0.0f, 1.0f);
        return;
    }
    KX_LOG_INFO("Success: germ %d is of a hunted kind; it is found", id);
    germ->SetVisible(false);
    m_Host->ShowAnswerMark(germ->GetX(), germ->GetY(), true, kGermRightMarkMs, nullptr, 0.0f, true);
    // A description without the counter here was refused when built.
    if (KX::Label* counter = GetCounter(kind)) {
        // The label's text is the only store of the remaining count; the test for 1 keeps it from
        // going below zero.
        const int left = KX::StringToInt(counter->GetText());
        if (left >= 1) counter->SetText(KX::IntToString(left - 1));
    }
    ++m_Found;
    if (m_Found >= m_ToFind) m_Host->EndMinigame(true);
    PlaySampleByName(KX::utf8string(kGermRightSound), 1.0f, 0.0f, 1.0f);
}

KX::Button* GermMatch::GetGerm(int id) const { return id >= 0 && id < m_Germs.Count() ? m_Germs[id].Get() : nullptr; }

int GermMatch::GetGermKind(int id) const { return id >= 0 && id < m_GermKinds.Count() ? m_GermKinds[id] : -1; }

KX::Label* GermMatch::GetCounter(int position) const {
    return position >= 0 && position < m_Counters.Count() ? m_Counters[position].Get() : nullptr;
}

void GermMatch::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kGermClassName, "Minigame");
}
