// How a level sprite turns its named appearances and an animation request
// into one image: the appearances and the animation become weighted layers,
// the layers are joined by "_" into candidate names, the best candidate that
// exists in the sprite's resource section is chosen and remembered, a "left"
// layer may be served by the mirrored "right" image, and images marked as
// layer resources are drawn over the body. Then how the chosen animation
// starts and what happens when it ends.

#include <algorithm>
#include <vector>

#include "engine/core/NumberFormat.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

const KX::utf8string kAnimationBaseAppearance("base");
const KX::utf8string kLeft("left");
const KX::utf8string kRight("right");
// setAppearance's weight when the description gives none, or "high".
constexpr int32_t kDefaultAppearanceWeight = 8192;

// An empty section leaves the bare name; otherwise "hero_walk" in section "forest" becomes
// "hero_walk:forest".
KX::utf8string InSection(const KX::utf8string& name, const KX::utf8string& section) {
    return section.IsEmpty() ? name : name + ":" + section;
}

// The required bit is taken off before weights are added up, so AnimationLayerWeight 0x40000200
// scores 0x200. Left in, two required layers would add up to 0x80000000 and drown the real scores.
uint32_t Score(int32_t weight) {
    return static_cast<uint32_t>(weight) & ~static_cast<uint32_t>(SpriteExt::RequiredLayer);
}

}  // namespace

// State shared by all levels of one recursive search. It refers to the caller's layers and section
// without copying them, so it must not outlive them. The candidate is one string that is extended
// and cut back in place, while best holds the winner so far.
struct SpriteExt::LayerSearch {
    LayerSearch(const KX::KXVector<AnimationLayer>& layers_, const KX::utf8string& section_)
        : layers(layers_), section(section_), used(static_cast<size_t>(layers_.Count()), false) {}
    const KX::KXVector<AnimationLayer>& layers;
    const KX::utf8string& section;
    uint32_t requiredMask = 0;
    std::vector<bool> used;
    KX::utf8string candidate;
    KX::utf8string best;
    uint32_t bestScore = 0;
    int32_t bestDepth = 0;
};

// ---------------------------------------------------------------------------
// Appearances

bool SpriteExt::SetAppearanceEntry(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) {
    for (Appearance& appearance : m_Appearances) {
        if (appearance.name != name) continue;
        // Weight 0 means "keep the present weight", so the same value with weight 0 counts as no
        // change.
        if (appearance.value == value && (weight == 0 || weight == appearance.weight)) return false;
        appearance.value = value;
        if (weight != 0) appearance.weight = weight;
        return true;
    }
    // New names go to the end. The order matters, because the first non-empty entry becomes the
    // root of every candidate name.
    m_Appearances.PushBack(Appearance{name, value, weight});
    return true;
}

// Weight 0 keeps whatever weight the base entry was given before.
void SpriteExt::SetBaseAnimation(const KX::utf8string& value) { SetAppearance(kAnimationBaseAppearance, value, 0); }

KX::utf8string SpriteExt::GetBaseAnimation() { return GetAppearance(kAnimationBaseAppearance); }

KX::utf8string SpriteExt::GetAppearance(const KX::utf8string& name) {
    for (const Appearance& appearance : m_Appearances) {
        if (appearance.name == name) return appearance.value;
    }
    // Asking for an unknown name adds an empty slot for it, so even a read can grow the list.
    // Callers must not hold iterators into m_Appearances across this call.
    SetAppearanceEntry(name, KX::utf8string(), 0);
    return KX::utf8string();
}

// False means either that nothing changed or that the change is stored but neither the current nor
// the default animation can be played with it.
bool SpriteExt::SetAppearance(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) {
    if (!SetAppearanceEntry(name, value, weight)) return false;
    return ReplayAppearances();
}

void SpriteExt::RemoveAppearance(const KX::utf8string& name) {
    for (Appearance* appearance = m_Appearances.begin(); appearance != m_Appearances.end(); ++appearance) {
        if (appearance->name != name) continue;
        m_Appearances.Erase(appearance);
        ReplayAppearances();
        // Names are unique in the list, and the erase invalidates the loop's pointer, so the
        // search ends here.
        return;
    }
}

// Without a base look the play call only clears the image and leaves the current animation
// remembered, so a base set later can bring it back. Otherwise the current animation is preferred,
// then the default; when neither fits, the old image stays.
bool SpriteExt::ReplayAppearances() {
    if (GetBaseAnimation().IsEmpty() || CanPlayAnimation(m_CurrentAnimation.animation)) {
        PlayAnimation(m_CurrentAnimation);
        return true;
    }
    if (!CanPlayAnimation(m_DefaultAnimation.animation)) return false;
    PlayAnimation(m_DefaultAnimation);
    return true;
}

// ---------------------------------------------------------------------------
// Layers and the full name

void SpriteExt::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    for (const Appearance& appearance : m_Appearances)
        layers.layers.PushBack(AnimationLayer{appearance.value, appearance.weight});
    // A request for the base look itself adds no layer, otherwise base "idle" would search for
    // "idle_idle". GetBaseAnimation may append to m_Appearances, so it is called only after the
    // loop over that list has ended.
    if (!name.IsEmpty() && name != GetBaseAnimation())
        layers.layers.PushBack(AnimationLayer{name, AnimationLayerWeight});
}

SpriteExt::AnimationLayerList SpriteExt::CollectNamedLayers(const KX::utf8string& name) {
    AnimationLayerList collected;
    CollectAnimationLayers(name, collected);
    AnimationLayerList named;
    named.flipState = collected.flipState;
    for (const AnimationLayer& layer : collected.layers) {
        // An empty name would put a doubled "_" into the candidates, as in "hero__walk", and
        // multiply the combinations to search.
        if (!layer.name.IsEmpty()) named.layers.PushBack(layer);
    }
    return named;
}

KX::utf8string SpriteExt::ResolveFullAnimationName(AnimationLayerList& layers, const KX::utf8string& section,
                                                   bool& complete) {
    complete = false;
    if (layers.layers.IsEmpty()) return KX::utf8string();
    // The first layer as collected (the base look) roots every candidate,
    // even when a required appearance outweighs it.
    std::vector<int32_t> order(static_cast<size_t>(layers.layers.Count()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    // Heaviest first, with ties in collected order. The search tries layers in this order and
    // keeps the first of equal candidates, so heavier layers come earlier in the chosen name.
    std::stable_sort(order.begin(), order.end(),
                     [&layers](int32_t a, int32_t b) { return layers.layers[a].weight > layers.layers[b].weight; });
    AnimationLayerList sorted;
    sorted.flipState = layers.flipState;
    int32_t rootIndex = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Follows the first collected layer through the sort: weights 0, 8192 and 0x40000200 are
        // reordered to 0x40000200, 8192, 0, which makes rootIndex 2.
        if (order[i] == 0) rootIndex = static_cast<int32_t>(i);
        sorted.layers.PushBack(layers.layers[order[i]]);
    }
    const AnimationLayer& root = sorted.layers[rootIndex];
    uint32_t requiredMask = 0;
    for (const AnimationLayer& layer : sorted.layers) {
        // The whole weight goes into the mask, not just the shared required bit, because only the
        // score bits tell required layers apart. Weights 0x40001000 and 0x40000200 give
        // 0x40001200, so a candidate needs both layers to cover it.
        if (layer.weight & RequiredLayer) requiredMask |= static_cast<uint32_t>(layer.weight);
    }

    // Every combination is searched once per sprite: the memo is keyed by the
    // sorted layer names alone and outlives changes of resources and section.
    for (const SectionCacheEntry& entry : m_SectionCache) {
        if (entry.layers.layers.Count() != sorted.layers.Count()) continue;
        bool same = true;
        for (int i = 0; same && i < sorted.layers.Count(); ++i)
            same = entry.layers.layers[i].name == sorted.layers[i].name;
        if (!same) continue;
        complete = entry.complete;
        return entry.name;
    }

    LayerSearch search(sorted.layers, section);
    search.requiredMask = requiredMask;
    search.used[static_cast<size_t>(rootIndex)] = true;
    search.candidate = root.name;
    // The root alone is the fallback and the score to beat. Its existence is not checked here;
    // FindFullAnimationName does that for whatever name comes back.
    search.best = root.name;
    search.bestScore = Score(root.weight);
    SearchLayerCombinations(search, 1, search.bestScore, static_cast<uint32_t>(root.weight));

    // The scores carry no required bit, so it is put back before the comparison. With mask
    // 0x40001200, a best score of 0x1200 is complete, while 0x1000 lacks 0x200 and is not. Without
    // required layers the mask is 0 and every result is complete.
    complete = ((search.bestScore | static_cast<uint32_t>(RequiredLayer)) & requiredMask) == requiredMask;
    m_SectionCache.PushBack(SectionCacheEntry{sorted, search.best, complete});
    return search.best;
}

// Extends the candidate by each unused layer in turn, in every order. The depth counts the layers
// after the root, starting at 1. The number of candidates grows factorially: four layers already
// give 3 + 6 + 6 = 15, which is why results are memoized.
void SpriteExt::SearchLayerCombinations(LayerSearch& search, int32_t depth, uint32_t score, uint32_t flags) {
    const int32_t count = search.layers.Count();
    for (int32_t k = 0; k < count; ++k) {
        if (search.used[static_cast<size_t>(k)]) continue;
        const AnimationLayer& layer = search.layers[k];
        const int kept = search.candidate.Length();
        search.candidate += "_";
        search.candidate += layer.name;
        const uint32_t newScore = score + Score(layer.weight);
        const uint32_t newFlags = flags | static_cast<uint32_t>(layer.weight);
        // Deeper candidates are tried before their prefixes.
        if (depth + 1 < count) {
            // Marked only while deeper levels run, so a layer occurs once at most in a candidate
            // but is free again for its siblings.
            search.used[static_cast<size_t>(k)] = true;
            SearchLayerCombinations(search, depth + 1, newScore, newFlags);
            search.used[static_cast<size_t>(k)] = false;
        }
        // A higher score wins, and at equal scores the longer name, so a layer of weight 0 is
        // still used when its image exists. Full ties keep the earlier find.
        const bool better = newScore > search.bestScore || (newScore == search.bestScore && depth > search.bestDepth);
        // The resource lookup comes last, so it runs only for candidates that could become the
        // best.
        if (better && (newFlags & search.requiredMask) == search.requiredMask &&
            KX::ResourceExists(search.candidate, search.section)) {
            search.best = search.candidate;
            search.bestScore = newScore;
            search.bestDepth = depth;
        }
        // Cuts the candidate back to the prefix this level was given, ready for the next layer.
        search.candidate.Erase(kept);
    }
}

bool SpriteExt::FindFullAnimationName(AnimationLayerList& layers, KX::utf8string& name, bool force, bool applyFlip) {
    if (GetBaseAnimation().IsEmpty()) return false;
    if (m_AllowAutoHorizontalFlip) {
        // Decided once per layer list. ApplyAnimation comes back with the same list after removing
        // an overlay; deciding again would find no "left" any more, reset the state to 0 and lose
        // the mirroring.
        if (layers.flipState == 2) {
            layers.flipState = 0;
            for (AnimationLayer& layer : layers.layers) {
                if (layer.name != kLeft) continue;
                layer.name = kRight;
                layers.flipState = 1;
                break;
            }
        }
        // Queries pass false here so that asking does not turn the visible sprite. State 0 also
        // takes back an earlier mirroring.
        if (applyFlip) SetFlipHorizontal(layers.flipState == 1);
    }
    bool complete = true;
    KX::utf8string candidate;
    // A single layer has nothing to combine, so its name is the candidate and counts as complete,
    // bypassing the memo.
    if (layers.layers.Count() == 1)
        candidate = layers.layers[0].name;
    else
        candidate = ResolveFullAnimationName(layers, m_DefaultSection, complete);
    // Playing forces the best partial match; CanPlayAnimation insists on all required layers.
    if (!complete && !force) return false;
    // Needed even after a search, because the fallback root was not looked up and a memoized name
    // may come from another section.
    if (!KX::ResourceExists(candidate, m_DefaultSection)) return false;
    name = candidate;
    return true;
}

// Works on a layer list of its own and leaves image, flip and current animation alone, though the
// result of the search is memoized.
bool SpriteExt::CanPlayAnimation(const KX::utf8string& name) {
    AnimationLayerList layers = CollectNamedLayers(name);
    KX::utf8string found;
    return FindFullAnimationName(layers, found, false, false);
}

// ---------------------------------------------------------------------------
// Playing

void SpriteExt::PlayAnimationByName(const KX::utf8string& name, int32_t cycles, int32_t whenFinished, int32_t frameTime,
                                    int32_t playbackType, bool flipped, int32_t playDuringStory, int32_t startFrame,
                                    int32_t endFrame, const Animation::FrozenFrames& frozenFrames) {
    PlayAnimation(Animation(name, cycles, frameTime, whenFinished, playbackType, flipped, playDuringStory, startFrame,
                            endFrame, frozenFrames));
}

void SpriteExt::PlayAnimation(const Animation& animation) {
    // Cleared here and not in ApplyAnimation, which calls itself once per overlay and collects the
    // overlay images across those calls.
    m_LayerImages.Clear();
    AnimationLayerList layers = CollectNamedLayers(animation.animation);
    ApplyAnimation(animation, layers);
}

void SpriteExt::PlayDefaultAnimation() { PlayAnimation(m_DefaultAnimation); }

void SpriteExt::ReplayCurrentAnimation() {
    // Playing overwrites the current animation, so the request is copied first.
    const Animation current = m_CurrentAnimation;
    PlayAnimation(current);
}

// The basic sprite uses the default animation's frame time for every name; being virtual, it lets
// subclasses choose by name.
int32_t SpriteExt::GetFrameTimeFor(const KX::utf8string&) { return m_DefaultAnimation.frameTime; }

void SpriteExt::ApplyAnimation(const Animation& animation, AnimationLayerList& layers) {
    // Taken before anything moves, as the depth order below needs the difference between the old
    // and new world floor.
    const float floorBefore = GetWorldFloor();
    if (GetBaseAnimation().IsEmpty()) {
        SetImage(nullptr);
        return;
    }
    KX::utf8string full = animation.animation;
    if (!FindFullAnimationName(layers, full, true, true)) {
        // The request is remembered although no image serves it, so a later change of appearance
        // can try it again. The image shown stays.
        m_CurrentAnimation = animation;
        return;
    }

    // An overlay drawn over the body: show the body without that layer.
    if (KX::IsLayerResource(InSection(full, m_DefaultSection))) {
        // The overlay is taken to be the last part of the name: "hero_walk_hat" gives "hat". That
        // layer is removed, its image is kept for drawing on top, and the shorter list is resolved
        // again as "hero_walk". Each round removes one layer, so the recursion ends.
        const KX::utf8string overlay = full.Substring(full.ReverseFindChar('_') + 1);
        for (AnimationLayer* layer = layers.layers.begin(); layer != layers.layers.end(); ++layer) {
            if (layer->name != overlay) continue;
            layers.layers.Erase(layer);
            m_LayerImages.PushBack(KX::GetImageResource(InSection(full, m_DefaultSection)));
            ApplyAnimation(animation, layers);
            return;
        }
    }

    int32_t frameTime = animation.frameTime == -1 ? GetFrameTimeFor(animation.animation) : animation.frameTime;
    if (frameTime <= 0) {
        frameTime = m_DefaultAnimation.frameTime;
        // Without a usable frame time, only a request with 0 cycles goes on, since it has no
        // passes to time. Any other is dropped, and the previous animation and image stay.
        if (frameTime <= 0 && animation.cycles != 0) return;
    }

    const int32_t remembered = GetFrame();
    // The request may be the current animation itself.
    const KX::LuaVar callback = animation.onFinishedCallback;
    m_CurrentAnimation = animation;
    m_CurrentAnimation.frameTime = frameTime;
    m_AnimationFull = full;
    if (IsTrue(callback)) m_CurrentAnimation.onFinishedCallback = callback;

    SetImage(KX::GetImageResource(InSection(m_AnimationFull, m_DefaultSection)));
    // Time left over from the previous animation must not shorten the first frame of this one.
    m_FrameTimeAccumulator = 0;

    // An image without frames counts as one frame.
    const int32_t last = std::max(GetFrameCount(), 1) - 1;
    if (m_RetainFrame) {
        // The old frame is carried over but kept inside the new image: frame 7 becomes 4 when the
        // image has five frames.
        SetFrame(remembered > 0 ? std::min(remembered, last) : 0);
    } else {
        Animation& current = m_CurrentAnimation;
        // The start is corrected first because the end is checked against it. With ten frames,
        // start 3 and end -1 become 3 to 9, a range of 7. The range therefore cannot fall below 1,
        // which the tick relies on when dividing.
        if (current.startFrame < 0 || current.startFrame > last) current.startFrame = 0;
        if (current.endFrame < current.startFrame || current.endFrame > last) current.endFrame = last;
        const bool backwards = current.reversed || current.playbackType == Animation::kPlayReversed;
        SetFrame(backwards ? current.endFrame : current.startFrame);
        m_RangeFrameCount = current.endFrame - current.startFrame + 1;
    }

    OnFloorChanged(0.0f);
    SyncPosition();
    CalcSpriteObstructs();
    // Runs after the floor and position updates, so the difference includes what the new image
    // changed.
    UpdateDepthOrder(GetWorldFloor() - floorBefore, true);
    CalcSpriteShadow();
    UpdateOverheadPosition();
    UpdateShadowPosition();

    if (Level* level = GetCurrentLevel()) {
        // Settled before the hold duration is asked for, so the level sees the final setting.
        // Without a level it stays unset.
        if (m_CurrentAnimation.playDuringStory == Animation::kStoryUnset)
            m_CurrentAnimation.playDuringStory = level->ShouldPlayAnimationInStory(m_CurrentAnimation) ? 1 : 0;
        m_HoldRemaining = level->GetAnimationHoldDuration(m_CurrentAnimation);
    }
    // Comes after the automatic flip and so overrides it. A request that is not flipped leaves the
    // present flip as it is.
    if (m_CurrentAnimation.flipped) SetFlipHorizontal(true);
}

void SpriteExt::FinishCycleAnimation() {
    // An endless animation never finishes, unless it has nothing to step.
    if (m_CurrentAnimation.cycles < 0 && GetFrameCount() > 1) return;
    // The callbacks may drop the last other hold on this sprite.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Set before the callbacks run, so that an animation started by one of them keeps its own
    // cycle count.
    m_CurrentAnimation.cycles = 0;

    if (IsTrue(m_CurrentAnimation.onFinishedCallback)) {
        KX::LuaVar table = GetTable();
        KX::LuaState* state = table.GetState();
        table["onFinishedCallback"] = m_CurrentAnimation.onFinishedCallback;
        const KX::LuaVar stored = table.Get("onFinishedCallback");
        // The script function is called with the sprite's own table as its argument; a value that
        // is not a function is stored but not called.
        if (stored.IsFunction()) stored.Call(table);
        // A finish calls the script once: later finishes find 0.
        table["onFinishedCallback"] = KX::LuaVar::FromNumber(state, 0);
        m_CurrentAnimation.onFinishedCallback = KX::LuaVar::FromNumber(state, 0);
    }
    if (m_CurrentAnimation.onFinished) {
        // Called through a copy, because the function may play another animation, and that
        // overwrites the member it is stored in.
        const std::function<void()> onFinished = m_CurrentAnimation.onFinished;
        onFinished();
    }

    const Animation& current = m_CurrentAnimation;
    const bool backwards = current.reversed || current.playbackType == Animation::kPlayReversed;
    // Backwards playback starts at endFrame and finishes at startFrame, so rewind and stay swap
    // their frames. The default animation is not started again when it is the one that finished.
    switch (current.whenFinished) {
        case Animation::kRewind: SetFrame(backwards ? current.endFrame : current.startFrame); break;
        case Animation::kDefault:
            if (current.animation != m_DefaultAnimation.animation) PlayAnimation(m_DefaultAnimation);
            break;
        case Animation::kStay: SetFrame(backwards ? current.startFrame : current.endFrame); break;
        default: break;
    }
}

void SpriteExt::SetAnimationDuration(int32_t ms) {
    const int32_t frames = GetFrameCount();
    // Guards the division below, where 0 or negative cycles count as one pass. For example, 1200
    // ms over 6 frames and 2 cycles gives 100 ms per frame; remainders are dropped.
    if (frames < 1) return;
    m_CurrentAnimation.frameTime = ms / (frames * std::max(m_CurrentAnimation.cycles, 1));
}

// ---------------------------------------------------------------------------
// Frames

void SpriteExt::SetFrame(int32_t index) {
    // Out-of-range requests are ignored, not clamped, so callers must limit the index themselves
    // if they want the last frame.
    if (index == GetFrame() || index < 0) return;
    if (GetImage() && index >= GetImage()->GetFrameCount()) return;
    KX::BorderSprite::SetFrame(index);
    // The shadow may have fewer frames than the body, so the index wraps: body frame 5 on a
    // four-frame shadow shows frame 1. The lower bound of 1 avoids a modulo by zero.
    if (m_Shadow) m_Shadow->SetFrame(index % std::max(m_Shadow->GetFrameCount(), 1));
}

// ---------------------------------------------------------------------------
// Lua

void SpriteExt::RegisterAnimationMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using S = SpriteExt;
    KX::LuaClassBinder<SpriteExt> bind(state, classTable);
    bind.Method("canPlayAnimation", [](S* s, const KX::utf8string& name) { return s->CanPlayAnimation(name); })
        .Method("playAnimation", [](S* s, const KX::LuaVar& request) { s->PlayAnimation(Animation(request)); })
        .Method("matchFrameTimeTo",
                [](S* s, const KX::LuaVar& duration) {
                    // A string names a tunable value, so the duration goes through this sprite's
                    // adders and multipliers; anything else is read as milliseconds.
                    const double ms = duration.IsString() ? static_cast<double>(s->CalcValue(duration.ToString(), 0.0f))
                                                          : duration.ToNumberOrZero();
                    s->SetAnimationDuration(KX::TruncateToInt(ms));
                })
        .Method("finishCycleAnimation", [](S* s) { s->FinishCycleAnimation(); })
        .Method("setAppearance",
                [](S* s, const KX::LuaVar& description) {
                    if (!description.IsTable()) return;
                    // Each field may be given by key or by position, and the key wins: {id =
                    // "hat", value = "red"} equals {"hat", "red"}.
                    auto field = [&description](const char* key, int index) {
                        KX::LuaVar value = description.Get(key);
                        return value.IsNil() ? description.Get(index) : value;
                    };
                    // A number is used as the weight itself, where 0 keeps the present one. A
                    // missing value or "high" gives 8192, and any other string gives 1.
                    const KX::LuaVar worth = field("worth", 3);
                    int32_t weight = kDefaultAppearanceWeight;
                    if (worth.IsNumber())
                        weight = KX::TruncateToInt(worth.ToNumber());
                    else if (worth.IsString() && worth.ToString() != "high")
                        weight = 1;
                    const KX::LuaVar mandatory = field("mandatory", 4);
                    // Only a real boolean true counts. The bit is added on top of the weight, so
                    // 8192 becomes 0x40002000 and its score stays 8192.
                    if (mandatory.IsBoolean() && mandatory.ToBoolean()) weight |= RequiredLayer;
                    s->SetAppearance(field("id", 1).AsString(), field("value", 2).AsString(), weight);
                })
        .Method("removeAllAppearances", [](S* s) {
            // The slots that every character keeps; the rest go, with no replay.
            static const char* const kKept[] = {"mood", "gender", "special", "base"};
            // Copying the survivors in order keeps their relative positions, and with them which
            // layer roots the names.
            KX::KXVector<Appearance> kept;
            for (const Appearance& appearance : s->m_Appearances) {
                if (std::any_of(std::begin(kKept), std::end(kKept),
                                [&](const char* name) { return appearance.name == name; }))
                    kept.PushBack(appearance);
            }
            s->m_Appearances = kept;
        });
}
