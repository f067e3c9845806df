// A level sprite's drop shadow: a plain sprite of its own in the level's game
// layer that shows the sprite's "_shadow" image, follows its world position,
// frame, anchor, scale and visibility, and sorts behind it by its floor.

#include <string>

#include "engine/script/Lua.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// Appended to build shadow image names, and searched for to tell whether a name already asks for
// one.
const std::string kShadowSuffix("_shadow");

bool Contains(const KX::utf8string& text, const std::string& part) {
    return text.Bytes().find(part) != std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct ShadowChoice {
    KX::utf8string name;  // empty: no shadow
    KX::utf8string section;
};

}  // namespace

KX::utf8string SpriteExt::GetShadowResource() { return m_ShadowResource; }

// An empty name hands the choice back to the script or the animation name. The shadow is worked
// out again at once.
void SpriteExt::SetShadowResource(const KX::utf8string& name) {
    m_ShadowResource = name;
    CalcSpriteShadow();
}

// The mode is only stored here; CalcSpriteShadow puts it on the shadow node.
void SpriteExt::SetShadowBlendMode(const KX::utf8string& name) {
    static const struct {
        const char* name;
        int32_t mode;
    } kModes[] = {{"blend", 0}, {"multiply", 3}, {"additive", 1}, {"screen", 8}};
    // The name is kept too, so that scripts read back what they chose.
    m_ShadowBlendMode = 0;
    // The defaults are set before the search, so an unknown name ends up as "blend" with mode 0 in
    // both fields.
    m_ShadowBlendModeName = "blend";
    for (const auto& entry : kModes) {
        if (name != entry.name) continue;
        m_ShadowBlendMode = entry.mode;
        m_ShadowBlendModeName = name;
    }
}

void SpriteExt::SetShadowFloorOffset(float offset) {
    if (offset == m_ShadowFloorOffset) return;
    m_ShadowFloorOffset = offset;
    // The same formula as in CalcSpriteShadow: an offset of 10 and a shadow height of 30 give
    // floor -20.
    if (m_Shadow) m_Shadow->SetFloor(offset - m_Shadow->GetHeight());
}

bool SpriteExt::IsShadowShown() { return m_ShadowVisible && IsVisible(); }

// Picks an image name, then creates, updates or drops the shadow node to match. It can be called
// again at any change, since an existing node is reused.
void SpriteExt::CalcSpriteShadow() {
    // The candidate: the set name, else the script's answer, else the full
    // animation name with the suffix.
    KX::utf8string candidate = m_ShadowResource;
    bool scriptAnswered = false;
    if (candidate.IsEmpty()) {
        const KX::LuaVar& table = GetTable();
        const KX::LuaVar hook = table.IsTable() ? table.Get("getShadowResource") : KX::LuaVar();
        if (IsTrue(hook)) {
            const KX::LuaVar answer = hook.Call(table);
            if (answer.IsString()) {
                candidate = answer.AsString();
                // An empty string is an answer too: the animation name is then not tried.
                scriptAnswered = true;
            }
        }
    }
    // A name that already asks for a shadow image is taken as it is.
    bool namesShadow;
    if (candidate.IsEmpty() && !scriptAnswered) {
        candidate = m_AnimationFull + kShadowSuffix.c_str();
        // Tests the animation name itself, because the candidate has just been given the suffix
        // and would always match.
        namesShadow = Contains(m_AnimationFull, kShadowSuffix);
    } else {
        namesShadow = Contains(candidate, kShadowSuffix);
    }

    ShadowChoice choice;
    const std::string& bytes = candidate.Bytes();
    const size_t colon = bytes.find(':');
    std::string name = colon == std::string::npos ? bytes : bytes.substr(0, colon);
    // Text after a colon names the section; without one the sprite's default section is searched.
    choice.section = colon == std::string::npos ? m_DefaultSection : KX::utf8string(bytes.substr(colon + 1));
    if (KX::ResourceExists(KX::utf8string(name), choice.section)) {
        choice.name = KX::utf8string(name);
    } else if (!namesShadow) {
        // The shadow of a more general look: cut the name back one layer at
        // a time.
        if (EndsWith(name, kShadowSuffix)) name.resize(name.size() - kShadowSuffix.size());
        // For "cat_red_big" this tries "cat_red_shadow", then "cat_shadow". It stops at the first
        // image that exists, or when no underscore is left after the first character.
        for (size_t cut = name.rfind('_'); cut != std::string::npos && cut != 0; cut = name.rfind('_')) {
            name.resize(cut);
            const KX::utf8string shorter(name + kShadowSuffix);
            if (!KX::ResourceExists(shorter, choice.section)) continue;
            // A match equal to the sprite's own animation ends the search without a shadow, so a
            // sprite never becomes its own shadow.
            if (shorter != m_AnimationFull) choice.name = shorter;
            break;
        }
    }

    if (choice.name.IsEmpty()) {
        if (m_Shadow) {
            // The node lives in the level, so it is marked obsolete before the reference is let
            // go.
            m_Shadow->SetObsolete(true);
            m_Shadow = nullptr;
        }
        return;
    }
    if (!m_Shadow) {
        m_Shadow = KX::SmartPtr<SpriteExt>(new SpriteExt(0.0f, 0.0f));
        m_Shadow->SetDefaultSection(choice.section);
        m_Shadow->GetDefaultAnimation().frameTime = m_DefaultAnimation.frameTime;
        if (Level* level = GetCurrentLevel()) level->AddNode(KX::SmartPtr<KX::GameNode>(m_Shadow.Get()));
    }
    SpriteExt& shadow = *m_Shadow;
    shadow.SetBaseAnimation(choice.name);
    // At least 1, so that the remainder below never divides by zero. Sprite frame 7 with a shadow
    // of 4 frames shows frame 3.
    const int32_t shadowFrames = shadow.GetFrameCount() > 0 ? shadow.GetFrameCount() : 1;
    shadow.SetFrame(GetFrame() % shadowFrames);
    shadow.SetAnchor(GetAnchor());
    shadow.SetPivot(GetPivot());
    if (shadow.m_AllowAutoHorizontalFlip != m_AllowAutoHorizontalFlip) {
        shadow.m_AllowAutoHorizontalFlip = m_AllowAutoHorizontalFlip;
        shadow.PlayDefaultAnimation();
    }
    // The height depends on the image, so the floor is set only after the animation has been
    // chosen.
    shadow.SetFloor(m_ShadowFloorOffset - shadow.GetHeight());
    // World coordinates are used because the shadow is not a child of the sprite.
    shadow.SetX(GetWorldX());
    shadow.SetY(GetWorldY());
    shadow.SetScaleX(GetScaleX());
    shadow.SetScaleY(GetScaleY());
    shadow.SetBlendMode(m_ShadowBlendMode);
    const float alpha = GetColor().alpha;
    // A sprite at alpha 0.3 still casts its shadow at the full m_ShadowAlpha; only at 0 does the
    // shadow vanish with it.
    shadow.SetAlpha(alpha > 0.0f ? m_ShadowAlpha : alpha);
    shadow.SetVisible(IsShadowShown());
}

// The overhead is moved along too, even for a sprite without a shadow.
void SpriteExt::UpdateShadowPosition() {
    if (m_Shadow) {
        m_Shadow->SetX(GetWorldX());
        m_Shadow->SetY(GetWorldY());
    }
    UpdateOverheadPosition();
}

void SpriteExt::RepositionShadow() {
    if (!m_Shadow) return;
    const float shadowWidth = m_Shadow->GetWidth();
    const float shadowHeight = m_Shadow->GetHeight();
    // Centres the shadow under the sprite: at world x 200, with widths 100 and 60, it lands at
    // 220.
    m_Shadow->SetX(GetWorldX() + GetWidth() * 0.5f - shadowWidth * 0.5f);
    // With world y 100, sprite height 80, shadow height 20 and offset 0 this gives 170 - 20 = 150.
    m_Shadow->SetY((GetWorldY() + GetHeight() - shadowHeight * 0.5f) + (m_ShadowFloorOffset - shadowHeight));
}
