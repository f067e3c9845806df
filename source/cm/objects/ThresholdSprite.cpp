/*
 * Draws a picture through a grey-level mask by rewriting the alpha of a generated copy.
 * SetSourceImage keeps the original and makes the copy the shown image; the progress and mask
 * setters only mark what is out of date. Render turns the progress into a level from 0 to 255 and
 * calls Rebuild when that level differs from the one last built, then leaves the drawing to the
 * base sprite. Rebuild copies the source's pixels afresh and lets Shows decide which keep their
 * alpha. The source must stay unwritten, because later levels take their alpha from it.
 */
#include "source/cm/objects/ThresholdSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Mask.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Renderer.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"

namespace {

constexpr int kPixelBytes = 4;
constexpr int kAlphaByte = 3;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 255;
const char* const kGeneratedImageName = "ThresholdSprite image";

// 255 x the fraction to the nearest level, halves to the even neighbour.
int32_t LevelOf(float fraction) { return static_cast<int32_t>(std::nearbyint(fraction * 255.0f)); }

// Image data whose pixels can be read or written here: four bytes a pixel
// and a copy in memory.
bool HasPlainPixels(KX::ImageData& data) {
    return KX::GetBytesPerPixel(data.GetFormat()) == kPixelBytes && !KX::IsCompressedPixelFormat(data.GetFormat()) &&
           data.GetPixels() != nullptr;
}

// How many columns and rows of a frame lie inside its image data's pixels.
int ColumnsInside(const KX::ImageFrame& frame, const KX::ImageData& data) {
    // Room is counted in pixels from the frame's left edge: a stride of 256 bytes holds 64 pixels,
    // so a frame at x 48 with width 32 has 16 columns inside.
    const int64_t room = int64_t(data.GetStride()) / kPixelBytes - frame.GetX();
    return frame.GetX() < 0 ? 0 : static_cast<int>(std::clamp<int64_t>(room, 0, frame.GetWidth()));
}
int RowsInside(const KX::ImageFrame& frame, KX::ImageData& data) {
    // A zero stride would divide by zero below; a frame that starts above the data counts as
    // having no rows.
    if (frame.GetY() < 0 || data.GetStride() == 0) return 0;
    const int64_t room = int64_t(data.GetPixelsSize()) / data.GetStride() - frame.GetY();
    return static_cast<int>(std::clamp<int64_t>(room, 0, frame.GetHeight()));
}

// Coordinates are relative to the frame. With a stride of 256 and a frame at (48, 0), pixel (2, 3)
// lies at 3 * 256 + 4 * 50 = 968 bytes.
uint8_t* PixelAt(KX::ImageData& data, const KX::ImageFrame& frame, int x, int y) {
    return data.GetPixels() + size_t(data.GetStride()) * size_t(y + frame.GetY()) +
           size_t(kPixelBytes) * size_t(x + frame.GetX());
}

// The mask behind a live engine object; empty when the object is none.
std::shared_ptr<KX::Mask> MaskOf(KX::LuaObject* object) {
    auto* mask = dynamic_cast<KX::Mask*>(object);
    if (!mask) return nullptr;
    // Shares ownership with the mask's present owners. A mask that no shared pointer owns gives an
    // empty result, since its weak pointer cannot be locked.
    return std::dynamic_pointer_cast<KX::Mask>(mask->weak_from_this().lock());
}

}  // namespace

ThresholdSprite::ThresholdSprite(float minProgress) : m_MinProgress(minProgress) { BindLuaClass("ThresholdSprite"); }

ThresholdSprite::~ThresholdSprite() {
    m_SourceImage.reset();
    m_Mask.reset();
}

void ThresholdSprite::SetProgress(float progress) {
    // Written as a negated test so that NaN is caught too: each comparison with NaN is false, and
    // progress > 1.0f would let it through.
    if (!(progress <= 1.0f)) progress = 1.0f;
    if (progress < 0.0f) progress = 0.0f;
    if (progress == m_Progress) return;
    m_Progress = progress;
    m_NeedsRebuild = true;
}

void ThresholdSprite::SetThresholdMask(const std::shared_ptr<KX::Mask>& mask) {
    if (mask == m_Mask) return;
    m_Mask = mask;
    m_NeedsRebuild = true;
    // The progress has not changed, so its level would still equal the built one and Render would
    // skip the rebuild; the reset makes them differ.
    m_BuiltLevel = kNeverBuilt;
}

void ThresholdSprite::SetSourceImage(const std::shared_ptr<KX::Image>& image) {
    if (image == m_SourceImage) return;
    m_SourceImage = image;
    SetSize(static_cast<float>(GetImageFrameWidth()), static_cast<float>(GetImageFrameHeight()));
    // The source and the rebuild marks are set before the early returns below, so they hold even
    // when no copy can be made.
    m_NeedsRebuild = true;
    m_BuiltLevel = kNeverBuilt;
    const std::shared_ptr<KX::ImageFrame> first = image ? image->GetFirstFrame() : nullptr;
    if (!first || first->GetWidth() == 0 || first->GetHeight() == 0) return;
    KX::Renderer* renderer = KX::Renderer::GetApplicationRenderer();
    if (!renderer) return;
    // A kept copy, uploaded again after every write: each rebuild changes it.
    std::shared_ptr<KX::Image> generated =
        renderer->CreateImage(KX::utf8string(kGeneratedImageName), KX::ImageDataOpenGLES2::kKeptCopyReuploaded,
                              first->GetWidth(), first->GetHeight(), KX::RGBA_32_8888, 1, 1, false);
    // The image shown so far stays. If that is the source itself, Rebuild finds target and source
    // to be the same data and writes nothing.
    if (!generated) return;
    // Art drawn for another screen width is shown scaled; the generated copy
    // holds the source's pixels, so it is shown at the same scale.
    generated->GetFirstFrame()->SetScale(image->GetScale());
    // From here on GetImage returns the copy, which is what Rebuild writes into.
    SetImage(generated);
}

void ThresholdSprite::Render(KX::Graphics& graphics) {
    // However often the progress changes between two draws, the pixels are written at most once.
    if (m_NeedsRebuild) {
        const int32_t upper = LevelOf(m_Progress);
        // Small steps can share a level: 0.5 gives 127.5 and 0.501 gives about 127.8, both rounded
        // to 128, so the second needs no new pixels.
        if (upper != m_BuiltLevel) {
            Rebuild(upper, LevelOf(m_MinProgress));
            // Also when nothing could be written: the next try waits for another level.
            m_BuiltLevel = upper;
        }
        m_NeedsRebuild = false;
    }
    KX::Sprite::Render(graphics);
}

bool ThresholdSprite::Shows(uint8_t m, int32_t lower, int32_t upper) const {
    // Inversion comes first, so the band and the white and black flags apply to the turned value.
    // With a band of 0 to 128, a mask value of 200 is hidden, but inverted it becomes 55 and
    // shows.
    const int32_t v = m_Inverse ? kWhite - m : m;
    if (v < lower || v > upper) return false;
    // The two end values need their flag as well as the band: full progress still hides white when
    // m_CanShowWhite is false.
    if (v == kWhite) return m_CanShowWhite;
    if (v == kBlack) return m_CanShowBlack;
    return true;
}

void ThresholdSprite::Rebuild(int32_t upper, int32_t lower) {
    const std::shared_ptr<KX::Image>& shown = GetImage();
    // The mask is read as one byte a pixel, so a bit mask cannot be used; the shown image then
    // keeps its pixels.
    if (!shown || !m_SourceImage || !m_Mask || m_Mask->GetData().empty() || m_Mask->IsBits()) return;
    const std::shared_ptr<KX::ImageFrame> to = shown->GetFirstFrame();
    const std::shared_ptr<KX::ImageFrame> from = m_SourceImage->GetFirstFrame();
    if (!to || !from || !to->GetImageData() || !from->GetImageData()) return;
    KX::ImageData& target = *to->GetImageData();
    KX::ImageData& source = *from->GetImageData();
    // Written in place, the source would lose the alpha that later levels need.
    if (&target == &source) return;
    if (!target.Lock(KX::Lockable::kWrite | KX::Lockable::kDiscard)) return;
    // The target is already locked here and has to be released before giving up.
    if (!source.Lock(KX::Lockable::kRead)) {
        target.Unlock();
        return;
    }
    if (HasPlainPixels(target) && HasPlainPixels(source)) {
        const KX::Mask& mask = *m_Mask;
        // Rows are counted from the bytes really present: 950 bytes at width 100 make 9 rows,
        // whatever height the mask reports. The max keeps a width of 0 from dividing by zero.
        const int maskRows = static_cast<int>(mask.GetData().size() / size_t(std::max(mask.GetWidth(), 1)));
        const int width =
            std::min({from->GetWidth(), ColumnsInside(*from, source), ColumnsInside(*to, target), mask.GetWidth()});
        const int height = std::min(
            {from->GetHeight(), RowsInside(*from, source), RowsInside(*to, target), mask.GetHeight(), maskRows});
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = PixelAt(source, *from, 0, y);
            uint8_t* out = PixelAt(target, *to, 0, y);
            const uint8_t* levels = mask.GetData().data() + size_t(y) * size_t(mask.GetWidth());
            for (int x = 0; x < width; ++x, in += kPixelBytes, out += kPixelBytes) {
                // Copying the whole pixel also restores the alpha that an earlier level set to 0,
                // so the progress can go down as well as up.
                std::copy_n(in, kPixelBytes, out);
                if (!Shows(levels[x], lower, upper)) out[kAlphaByte] = 0;
            }
        }
    }
    // Reached also when the pixel layout did not fit and nothing was copied, so both locks end on
    // each path from here.
    source.Unlock();
    target.Unlock();
}

void ThresholdSprite::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    if (description.IsTable()) SetMaskFromDescription(description);
    // Comes after the mask because SetMask asks for no rebuild, while SetSourceImage does. A
    // source set earlier is kept.
    if (GetImage() && !m_SourceImage) SetSourceImage(GetImage());
}

void ThresholdSprite::SetMaskFromDescription(const KX::LuaVar& description) {
    KX::LuaVar value = description.Get("thresholdMask");
    if (value.IsTable()) value = value.GetCppField();
    if (value.IsLightUserdata()) {
        // Only an address found among the live engine objects is followed;
        // anything else is no object and falls through.
        KX::LuaObject* object = nullptr;
        if (value.TryToObject(object)) {
            // A live object that is not a mask yields an empty pointer, which clears the current
            // mask.
            SetMask(MaskOf(object));
            return;
        }
    }
    if (!value.IsString()) return;
    KX::utf8string name = value.ToString();
    KX::utf8string section;
    // A bare name takes its section from the description: "fade" with section "hud" becomes
    // "fade:hud". A name that already has a colon is used as it is.
    if (name.Find(":") < 0 && description.TryGetString("section", section)) name += ":" + section;
    SetMask(KX::GetMaskResource(name));
}

// ---------------------------------------------------------------------------
// Lua

void ThresholdSprite::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = ThresholdSprite;
    KX::LuaClassBinder<ThresholdSprite> bind(state, KX::DefineLuaClass<KX::Sprite>(state, "ThresholdSprite", "Sprite"));
    // Script writes to the progress go through SetProgress and so are clamped and marked for a
    // rebuild; the inverse flag is stored directly.
    bind.Property(
            "progress", [](T* t) { return t->m_Progress; }, [](T* t, float p) { t->SetProgress(p); })
        .Property(
            "inverse", [](T* t) { return t->m_Inverse; }, [](T* t, bool inverse) { t->m_Inverse = inverse; })
        .Getter("minProgress", [](T* t) { return t->m_MinProgress; })
        .Setter("canShowWhite", [](T* t, bool canShow) { t->SetCanShowWhite(canShow); })
        .Setter("canShowBlack", [](T* t, bool canShow) { t->SetCanShowBlack(canShow); });
}
