// A level sprite set up from its description, and its visibility modes.

#include "engine/core/NumberFormat.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// Present means true in Lua: 0 and the empty string count.
int32_t PresentAsInt(const KX::LuaVar& value) { return KX::TruncateToInt(value.ToNumber()); }

void ReadPointIfTable(const KX::LuaVar& description, const char* key, KX::Pointf& point) {
    const KX::LuaVar value = description.Get(key);
    if (value.IsTable()) value.ToPoint(point);
}

}  // namespace

void SpriteExt::Setup(const KX::LuaVar& description) {
    KX::BorderSprite::Setup(description);

    const KX::LuaVar base = description.Get("baseAnimation");
    if (base.IsString()) SetBaseAnimation(base.ToString());
    description.TryGetString("defaultSection", m_DefaultSection);
    const KX::LuaVar defaultAnimation = description.Get("defaultAnimation");
    if (IsTrue(defaultAnimation)) m_DefaultAnimation.animation = defaultAnimation.ToString();
    const KX::LuaVar frameTime = description.Get("defaultFrameTime");
    if (IsTrue(frameTime)) m_DefaultAnimation.frameTime = PresentAsInt(frameTime);
    const KX::LuaVar cycles = description.Get("defaultCycles");
    if (IsTrue(cycles)) m_DefaultAnimation.cycles = PresentAsInt(cycles);

    // Stored as they are: a description's overhead y does not count as set.
    ReadPointIfTable(description, "hintDialogPosition", m_HintDialogPosition);
    ReadPointIfTable(description, "overheadPosition", m_OverheadPosition);
    ReadPointIfTable(description, "floaterPosition", m_FloaterPosition);

    const KX::LuaVar overheadFrameTime = description.Get("overheadFrameTime");
    if (overheadFrameTime.IsNumber()) SetOverheadFrameTime(PresentAsInt(overheadFrameTime));
    const KX::LuaVar overheadId = description.Get("overheadId");
    if (IsTrue(overheadId)) SetOverheadAnimation(overheadId.ToString(), nullptr, KX::utf8string(), 2);

    // Played once every key of the default animation is known.
    if (!GetBaseAnimation().IsEmpty()) PlayAnimation(m_DefaultAnimation);

    const KX::LuaVar initialVisible = description.Get("initialVisible");
    if (initialVisible.IsBoolean()) SetVisible(initialVisible.ToBoolean());
    // Only a library named under "effect" makes an effect at setup.
    if (description.Get("effect").IsString()) SetEffect(description);
    const KX::LuaVar frame = description.Get("frame");
    if (IsTrue(frame)) SetFrame(PresentAsInt(frame));

    // From the sprite's own table, where the description's keys are by now
    // and where a script class can give every sprite of the class the flag.
    const KX::LuaVar fixedFloor = GetTable().Get("isFixedFloor");
    if (fixedFloor.IsBoolean()) m_FixedFloor = fixedFloor.ToBoolean();

    ReadValueModifiers();
}

void SpriteExt::ApplyVisibilityMode(int32_t mode) {
    m_VisibilityMode = mode;
    if (mode == 2) {
        SetAlpha(0.0f);
        return;
    }
    if (mode != 1) KX::GameNode::ReleaseChildren(this);
    SetAlpha(1.0f);
    // Only an explicit false in the sprite's table keeps it hidden.
    const KX::LuaVar initialVisible = GetTable().Get("initialVisible");
    if (!(initialVisible.IsBoolean() && !initialVisible.ToBoolean())) SetVisible(true);
}
