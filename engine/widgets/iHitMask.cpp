#include "engine/widgets/iHitMask.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/NumberFormat.h"
#include "engine/graphics/Mask.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

iHitMask::iHitMask(float threshold) : m_HitMaskThreshold(threshold) {}

iHitMask::~iHitMask() = default;

void iHitMask::SetMask(const std::shared_ptr<Mask>& mask) {
    m_HitMask = mask;
    m_HitMaskFrame = 0;
}

void iHitMask::Reset() {
    m_HitMask.reset();
    m_HitMaskThreshold = -1.0f;
    m_HitMaskFrame = 0;
}

void iHitMask::Setup(const LuaVar& description) {
    const LuaVar value = description.Get("hitmask|hitMask");
    Mask* object = nullptr;
    if (value.TryToObject(object)) {
        // A mask object is shared through its own shared ownership; one that
        // nobody owns that way cannot be kept.
        std::shared_ptr<Mask> shared;
        if (object) shared = std::dynamic_pointer_cast<Mask>(object->weak_from_this().lock());
        SetMask(shared);
    } else if (value.IsString()) {
        utf8string name = value.ToString();
        const LuaVar section = description.Get("section");
        if (section.IsString()) name = name + ":" + section.ToString();
        SetMask(GetMaskResource(name));
    }
    // After the mask, whose setting went back to frame 0.
    const LuaVar frame = description.Get("hitMaskFrame");
    if (frame.IsNumber()) m_HitMaskFrame = TruncateToInt(frame.ToNumber());
}

void iHitMask::Describe(LuaVar& description) {
    if (m_HitMaskThreshold >= 0.0f) description["hitMaskThreshold"] = m_HitMaskThreshold;
}

int iHitMask::TestPoint(int x, int y) const {
    if (!m_HitMask) return 2;
    const Mask& mask = *m_HitMask;
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    // A picture that claims no frames is one frame.
    const int frames = std::max(1, mask.GetFrameCount());
    const int64_t frameHeight = height / frames;
    const int64_t band = int64_t(m_HitMaskFrame) * frameHeight;
    const int64_t r = m_HitMaskRadius;
    for (int64_t column = int64_t(x) - r; column <= int64_t(x) + r; ++column) {
        if (column < 0 || column >= width) continue;
        for (int64_t row = band + y - r; row <= band + y + r; ++row) {
            if (row < band || row >= band + frameHeight || row < 0 || row >= height) continue;
            // The mask's own pixel read: a bit of a bit mask, and for a mask
            // that kept one byte per pixel any non-zero value.
            if (mask.GetValue(int(column), int(row)) != 0) return 1;
        }
    }
    return 0;
}

bool iHitMask::IsPointInside(float x, float y) const { return TestPoint(TruncateToInt(x), TruncateToInt(y)) == 1; }

void iHitMask::RegisterLuaMethods(LuaVar& classTable) {
    classTable.GetGettersTable()["hitMaskThreshold"].BindFunction(
        [](iHitMask* self) -> float { return self->GetHitMaskThreshold(); });
    classTable.GetSettersTable()["hitMaskThreshold"].BindFunction(
        [](iHitMask* self, float threshold) { self->SetHitMaskThreshold(threshold); });
}

}  // namespace KX
