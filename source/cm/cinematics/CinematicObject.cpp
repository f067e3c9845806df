/*
 * Carries out what a cinematic asks of its sprites: frame animations, chains of modifiers, and a
 * cross-fade through blurred copies of the image. Animate and Blur each begin with StartChain, so
 * both replace m_Chain and m_ChainTail instead of extending an earlier chain. Tick keeps writing
 * the remembered size back until a child "blurObject" exists; from then on the parent is left at
 * the zero size Blur gave it and its children show the picture. Blur derives its resource names
 * from m_ImageName, so Setup or SetImageName has to come first.
 */
#include "source/cm/cinematics/CinematicObject.h"

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/SpriteLuaValues.h"

namespace {

const KX::utf8string kBlurCopy("blurObject");
const KX::utf8string kBlurMiddle("blur");
const KX::utf8string kBlurFinal("blurFinal");
// The easing style the blink entries ease with.
constexpr int kBlinkEasing = 1;

// Takes the modifier as its concrete type and returns the base pointer, so that FadeTo and all
// branches of BuildEntry can share one return type.
template <class M>
std::shared_ptr<KX::Modifier> OnCinematicNode(KX::GameNode* node, std::shared_ptr<M> modifier) {
    modifier->SetClient(node);
    return modifier;
}

std::shared_ptr<KX::Modifier> FadeTo(KX::GameNode* node, float alpha, int ms) {
    return OnCinematicNode(node, std::make_shared<KX::ModifierAlpha>(alpha, ms, false, KX::Easing()));
}

// The cast drops the fraction: 250.9 becomes 250.
int Milliseconds(const KX::LuaVar& entry, const char* key) { return static_cast<int>(entry.Get(key).AsNumber()); }
float Number(const KX::LuaVar& entry, const char* key) { return static_cast<float>(entry.Get(key).AsNumber()); }

}  // namespace

CinematicObject::CinematicObject() { BindLuaClass("CinematicObject"); }

CinematicObject::~CinematicObject() = default;

void CinematicObject::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    // Both sides must be above -1, so a size of 0 counts as remembered. The blur copy is checked
    // because writing the size back after Blur would undo the parent's zero size and show the
    // sharp picture beside the copies.
    if (!FindChild(kBlurCopy, false) && m_RememberedSize.x > kNoSize && m_RememberedSize.y > kNoSize)
        ApplyRememberedSize();
}

void CinematicObject::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    const KX::LuaVar image = description.Get("image");
    if (image.IsString()) m_ImageName = image.ToString();
}

void CinematicObject::SetRememberedSizeAndApply(float width, float height) {
    SetRememberedSize(width, height);
    ApplyRememberedSize();
}

void CinematicObject::ApplyRememberedSize() {
    SetWidth(m_RememberedSize.x);
    SetHeight(m_RememberedSize.y);
}

// A count of -1 stands for the endless loop and 1 for a single run. The horizontal scale is set
// outright to 1 or -1, so one left by an earlier "scale" entry is lost.
void CinematicObject::PlayAnimation(const KX::utf8string& name, bool loop, int speed, bool flip) {
    m_Animation = Animation(name, loop ? -1 : 1, speed, Animation::kStay, Animation::kPlayDefault, false,
                            Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    SetBaseAnimation(name);
    SpriteExt::PlayAnimation(m_Animation);
    SetScaleX(flip ? -1.0f : 1.0f);
}

void CinematicObject::StartChain() {
    m_Chain = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // Without an active scene nothing would run the chain; a loose group
    // keeps the callers' steps harmless.
    if (!m_Chain) m_Chain = std::make_shared<KX::ModifierGroup>();
    m_ChainTail = m_Chain;
}

// Gives null for a type it does not know; Animate then skips the entry and the chain carries on
// from the one before.
std::shared_ptr<KX::Modifier> CinematicObject::BuildEntry(const KX::LuaVar& entry) {
    const KX::utf8string type = entry.Get("type").AsString();
    const int duration = Milliseconds(entry, "duration");
    if (type == "moveTo") {
        return OnCinematicNode(this, std::make_shared<KX::ModifierLocationLine>(Number(entry, "x"), Number(entry, "y"),
                                                                                duration, false, KX::Easing()));
    }
    if (type == "scale") {
        return OnCinematicNode(this, std::make_shared<KX::ModifierScale>(
                                         Number(entry, "startx"), Number(entry, "starty"), Number(entry, "endx"),
                                         Number(entry, "endy"), duration, KX::Easing(), 1));
    }
    if (type == "alpha") {
        return OnCinematicNode(this, std::make_shared<KX::ModifierAlpha>(Number(entry, "startValue"),
                                                                         Number(entry, "endValue"), duration));
    }
    if (type == "rotate") {
        // The script gives degrees: 180 * 0.017453292 is about 3.14159 radians.
        return OnCinematicNode(this, KX::CreateModifierRotation(Number(entry, "startValue") * kDegreesToRadians,
                                                                duration, false, KX::Easing()));
    }
    if (type == "blink") {
        return OnCinematicNode(this, std::make_shared<KX::ModifierBlink>(
                                         Number(entry, "startValue"), Number(entry, "endValue"), duration, duration, 0,
                                         0, Milliseconds(entry, "blinks"), false, KX::Easing(kBlinkEasing)));
    }
    return nullptr;
}

void CinematicObject::Animate(const KX::LuaVar& list) {
    StartChain();
    if (list.IsTable()) {
        for (KX::LuaTableIterator it(list); !it.AtEnd(); it.Next()) {
            std::shared_ptr<KX::Modifier> modifier = BuildEntry(it.Value());
            if (!modifier) continue;
            // The tail becomes whatever Also or AtEnd returns, and the next entry attaches there.
            // The list moveTo, alpha (simultaneous), scale becomes AtEnd(moveTo), then
            // Also(alpha), then AtEnd(scale), each called on the result of the call before.
            m_ChainTail =
                it.Value().Get("simultaneous").ToBoolean() ? m_ChainTail->Also(modifier) : m_ChainTail->AtEnd(modifier);
        }
    }
    ApplyRememberedSize();
}

// A child that already exists is returned untouched: image and alpha count only when it is made,
// so a second Blur starts from the alpha the last fade left. An empty image name means the
// parent's present picture. The returned plain pointer relies on the parent's child list holding
// the object.
CinematicObject* CinematicObject::BlurChild(const KX::utf8string& name, const KX::utf8string& image, float alpha) {
    if (auto* existing = FindChild<CinematicObject>(name, false)) return existing;
    KX::SmartPtr<CinematicObject> child(new CinematicObject());
    child->SetName(name);
    child->SetAnchor(GetAnchor());
    if (image.IsEmpty()) {
        child->SetImage(GetImage());
    } else {
        child->SetImage(KX::SpriteLua::FindImageResource(image));
        child->SetImageName(image);
    }
    child->SetRememberedSizeAndApply(m_RememberedSize.x, m_RememberedSize.y);
    child->SetAlpha(alpha);
    AddChild(child.Get());
    return child.Get();
}

void CinematicObject::Blur(bool on, int duration) {
    // The copy starts at full alpha and the remembered size, so it takes the parent's place
    // without a visible change.
    if (!FindChild(kBlurCopy, false)) {
        BlurChild(kBlurCopy, KX::utf8string(), 1.0f);
        // From now on only the children show.
        SetWidth(0.0f);
        SetHeight(0.0f);
    }
    CinematicObject* copy = FindChild<CinematicObject>(kBlurCopy, false);
    const std::string& full = m_ImageName.Bytes();
    // The suffix goes before the colon: "room:lamp" gives "room_blurint:lamp" and
    // "room_blur:lamp". A name without a colon has an empty section, so "lamp" gives
    // "lamp_blurint:".
    const size_t colon = full.find(':');
    const std::string name = full.substr(0, colon);
    const std::string section = colon == std::string::npos ? std::string() : full.substr(colon + 1);
    CinematicObject* middle = BlurChild(kBlurMiddle, KX::utf8string(name + "_blurint:" + section), 0.0f);
    CinematicObject* final = BlurChild(kBlurFinal, KX::utf8string(name + "_blur:" + section), 0.0f);
    StartChain();
    // Whole-number division: a duration of 600 gives fades of 300 and 200 ms, and 100 gives 50 and
    // 33.
    const int half = duration / 2;
    const int third = duration / 3;
    if (on) {
        // Two branches hang from the new group. With 600 ms, one brings the middle picture in over
        // 300 and then takes the sharp copy out over 300; the other brings the final blur in over
        // 200 and then takes the middle one out over 300.
        m_Chain->AtEnd(FadeTo(middle, 1.0f, half))->AtEnd(FadeTo(copy, 0.0f, half));
        m_Chain->Also(FadeTo(final, 1.0f, third))->AtEnd(FadeTo(middle, 0.0f, half));
    } else {
        // Fading out brings the sharp copy back but removes no child, so Tick still leaves the
        // parent at zero size and the copy goes on standing in for it.
        m_Chain->AtEnd(FadeTo(middle, 1.0f, half))->AtEnd(FadeTo(copy, 1.0f, third));
        m_Chain->Also(FadeTo(middle, 0.0f, half))->AtEnd(FadeTo(final, 0.0f, half));
    }
}

// The name has to match the one the constructor gives to BindLuaClass. A null state registers
// nothing.
void CinematicObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Object>(state, "CinematicObject", "Object");
}
