/*
 * Scrolls a wide sprite sideways by moving its own x, so that one of its stops comes to rest under
 * a fixed needle. Setup fixes the stops and limits and joins the application's listeners. The
 * mouse handlers record a drag and its last speed; after the release Tick turns these into a
 * run-out, then into a glide to a stop, which ScrollStep carries out frame by frame. m_TargetStop
 * names the stop aimed at, and Tick compares m_Stopped with the frame before to call the scripts
 * `scrollStart` and `scrollStop`.
 */
#include "source/scenes/SwipeSpriteLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/math/Fans_t.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/GameWindowSize.h"

namespace {

// Shared by all scrollers: the last Layout or SetDragThreshold call decides for every one of them.
float g_DragThreshold = 13.0f;

// Limits not given yet.
constexpr float kUnsetMin = 99999.0f;
constexpr float kUnsetMax = -99999.0f;

// Zero stays zero, so a scroller exactly at its target gets no direction and does not move.
float SignOf(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

}  // namespace

float SwipeSpriteLight::GetDragThreshold() { return g_DragThreshold; }
void SwipeSpriteLight::SetDragThreshold(float units) { g_DragThreshold = units; }

SwipeSpriteLight::SwipeSpriteLight() : KX::Sprite(0.0f, 0.0f, nullptr) {
    BindLuaClass("SwipeSpriteLight");
    // With both curves linear the slowing factor in ScrollStep is simply t; Setup replaces
    // m_EaseB.
    m_EaseA = [](float t) { return t; };
    m_EaseB = [](float t) { return t; };
}

SwipeSpriteLight::~SwipeSpriteLight() {
    // Undoes the AddListener of Setup, so the application keeps no pointer to a destroyed
    // scroller.
    if (KX::Application* application = KX::Application::GetMain()) application->RemoveListener(this);
}

void SwipeSpriteLight::Reset() {
    KX::Sprite::Reset();
    KX::iInputListener::Reset();
}

void SwipeSpriteLight::Describe(KX::LuaVar& description) {
    KX::Sprite::Describe(description);
    KX::iInputListener::Describe(description);
}

void SwipeSpriteLight::ResetInputState() {}

// ---------------------------------------------------------------------------
// Setup and layout

void SwipeSpriteLight::Setup(const KX::LuaVar& description) {
    // The needle defaults to the middle of the window and must be set before the limits are
    // derived from it.
    KX::Sprite::Setup(description);
    KX::iInputListener::Setup(description);
    m_NeedlePosition = GameWindowUnitSize().x * 0.5f;
    const KX::LuaVar stops = description.IsTable() ? description.Get("stops") : KX::LuaVar();
    // A `stops` table replaces earlier stops and limits. Its entries are numbers or names of child
    // sprites, whose horizontal centres are taken. They keep the order given, and
    // GetFractionalStop expects them to ascend.
    if (stops.IsTable()) {
        m_Stops.clear();
        m_ScrollLimitMin = kUnsetMin;
        m_ScrollLimitMax = kUnsetMax;
        for (int i = 1; i <= stops.GetLength(); ++i) {
            const KX::LuaVar stop = stops.Get(i);
            if (stop.IsNumber()) {
                m_Stops.push_back(static_cast<float>(stop.ToNumber()));
            } else if (stop.IsString()) {
                auto* node = FindChild<KX::Sprite>(stop.ToString(), true);
                if (node)
                    m_Stops.push_back((node->GetLeft() + node->GetRight()) * 0.5f);
                else
                    KX_LOG_ERROR("The scroller \"%s\" has no stop node \"%s\"; the stop is left out", GetName().c_str(),
                                 stop.ToCString());
            }
        }
        description.TryGetFloat(KX::utf8string("scrollLimitMin"), m_ScrollLimitMin);
        description.TryGetFloat(KX::utf8string("scrollLimitMax"), m_ScrollLimitMax);
        description.TryGetFloat(KX::utf8string("needlePosition"), m_NeedlePosition);
    } else if (description.IsTable() && description.Get("stopsByMagic").HasValue()) {
        GetStopsFromChildren();
    }
    // Limits are derived when neither was given and there are two stops or more. The margin of 1
    // spares an exact comparison of floats.
    if (m_ScrollLimitMin > kUnsetMin - 1.0f && m_ScrollLimitMax < kUnsetMax + 1.0f && m_Stops.size() >= 2) {
        m_DerivedLimits = true;
        DeriveLimits();
    }
    if (m_Stops.empty()) {
        // The fallback is six pages of 2048. With the needle at 1024 and scale 1, the first stop
        // rests at x = 1024 - 1024 = 0 and the last at 1024 - 11264 = -10240, which are exactly
        // the limits.
        m_Stops = {1024.0f, 3072.0f, 5120.0f, 7168.0f, 9216.0f, 11264.0f};
        m_ScrollLimitMax = 0.0f;
        m_ScrollLimitMin = -10240.0f;
        m_DerivedLimits = false;
    }
    m_EaseA = [](float t) { return t; };
    // With this curve the slowing factor in ScrollStep becomes t * (1 - t) + t, which brakes later
    // than the linear pair.
    m_EaseB = [](float) { return 0.0f; };
    if (KX::Application* application = KX::Application::GetMain()) application->AddListener(this);
    // The mouse handlers pass events on to the children themselves, which lets them withhold the
    // release that ends a drag.
    SetChildrenInputActive(false);
}

// At rest a stop lies under the needle: x = needle - stop * s. The limits
// (in units of the content, scaled when used) reach half a page beyond the
// first and the last stop.
void SwipeSpriteLight::DeriveLimits() {
    if (m_Stops.size() < 2) return;
    // Stands in for a scale of 0, which would divide by zero below.
    const float s = GetScaleX() != 0.0f ? GetScaleX() : 1.0f;
    const float first = m_Stops.front();
    const float last = m_Stops.back();
    // For stops from 1024 to 11264, six in all, h = 10240 / 6 / 2 = 853.3. With the needle at 1024
    // and scale 1 the limits become -11093.3 and 853.3.
    const float h = (last - first) / static_cast<float>(m_Stops.size()) * 0.5f;
    m_ScrollLimitMin = (m_NeedlePosition - (last + h) * s) / s;
    m_ScrollLimitMax = (m_NeedlePosition - (first - h) * s) / s;
}

void SwipeSpriteLight::GetStopsFromChildren() {
    std::vector<KX::Sprite*> named;
    for (KX::GameNode::ChildIterator child(this); child; ++child) {
        auto* sprite = dynamic_cast<KX::Sprite*>(*child);
        if (sprite && !sprite->GetName().IsEmpty()) named.push_back(sprite);
    }
    // Leaves stops and limits untouched, so Setup can still fall back to its default pages.
    if (named.size() < 2) return;
    // Stops must ascend for GetFractionalStop, and the children may be in any order. Children at
    // the same x keep their order.
    std::stable_sort(named.begin(), named.end(),
                     [](const KX::Sprite* a, const KX::Sprite* b) { return a->GetX() < b->GetX(); });
    m_Stops.clear();
    for (const KX::Sprite* sprite : named) m_Stops.push_back((sprite->GetLeft() + sprite->GetRight()) * 0.5f);
    m_DerivedLimits = true;
    DeriveLimits();
    KX_LOG_INFO("SwipeSpriteLight::GetStopsFromChildren: StopsFromChildren set: min/max: %f, %f", m_ScrollLimitMin,
                m_ScrollLimitMax);
}

// Derived limits depend on the needle and are worked out again; limits given in the description
// stay.
void SwipeSpriteLight::SetNeedlePosition(float x) {
    m_NeedlePosition = x;
    if (m_DerivedLimits) DeriveLimits();
}

void SwipeSpriteLight::Layout() {
    KX::Sprite::Layout();
    const float width = GameWindowUnitSize().x;
    // A window 1500 units wide asks for a drag of more than 100 units. A width of 0 keeps the
    // former threshold.
    if (width > 0.0f) SetDragThreshold(width / 15.0f);
}

void SwipeSpriteLight::OnMessage(const KX::Message& message) {
    // Just noted here; the next Tick puts the scroller back on its target stop.
    if (message.type == kWindowRestoredMessage) m_WindowRestored = true;
}

// ---------------------------------------------------------------------------
// Stops

float SwipeSpriteLight::Clamped(float x) const {
    // The limits are in content units, x is in the parent's: at scale 0.5, limits of -10240 and 0
    // let x run from -5120 to 0.
    const float s = GetScaleX();
    const float low = m_ScrollLimitMin * s;
    const float high = m_ScrollLimitMax * s;
    if (x <= low) return low;
    if (x <= high) return x;
    return high;
}

// Gives 0 for an empty list too, so callers check for stops before they index with the result.
int SwipeSpriteLight::ClampedStop(int index) const {
    const int last = static_cast<int>(m_Stops.size()) - 1;
    return std::clamp(index, 0, std::max(last, 0));
}

// Tells where the needle stands, counted in stops. With stops 1024 and 3072, the needle at 1024,
// scale 1 and x = -1024, p is 2048 and the result 0.5. Before the first stop it is negative: x =
// 1024 gives -0.5.
float SwipeSpriteLight::GetFractionalStop() const {
    const size_t n = m_Stops.size();
    if (n <= 1) return 0.0f;
    const float s = GetScaleX();
    // The content's x under the needle. Written as needle + |x| it would
    // read a page pulled right of the origin as pulled left.
    const float p = m_NeedlePosition - GetX();
    for (size_t i = 1; i < n; ++i) {
        const float here = m_Stops[i] * s;
        if (here < p) continue;
        const float before = m_Stops[i - 1] * s;
        // Two stops at the same place would divide by zero.
        if (here == before) return static_cast<float>(i);
        return static_cast<float>(i - 1) + (p - before) / (here - before);
    }
    // Past the last stop. Reading 0 here would send a glide the wrong way,
    // against the lower limit, for good: it goes on beyond the last stop
    // instead, so the glide turns back to it.
    const float last = m_Stops[n - 1] * s;
    // The last gap is extended: with the six default stops and p = 12288 the result is 4 + 3072 /
    // 2048 = 5.5.
    const float before = m_Stops[n - 2] * s;
    if (last == before) return static_cast<float>(n - 1);
    return static_cast<float>(n - 2) + (p - before) / (last - before);
}

// Asks about the target, so it already holds while the glide there is under way. The exact
// comparison works because targets are set from whole numbers.
bool SwipeSpriteLight::IsAtFirstStop() const { return m_TargetStop == 0.0f; }

bool SwipeSpriteLight::IsAtLastStop() const { return m_TargetStop == static_cast<float>(m_Stops.size()) - 1.0f; }

// Jumps at once, within the limits. kKeepStop leaves the target alone and just lines the scroller
// up again. The callback gets the index as passed in, before clamping.
void SwipeSpriteLight::ScrollToStop(int index) {
    if (m_Stops.empty()) return;
    if (index != kKeepStop) m_TargetStop = static_cast<float>(ClampedStop(index));
    const float s = GetScaleX();
    const float f = GetFractionalStop();
    const int i = ClampedStop(static_cast<int>(m_TargetStop));
    const float goal = -m_Stops[static_cast<size_t>(i)] * s;
    const float x = GetX();
    const float c = x - m_NeedlePosition;
    // Being past the target (f greater) means moving right. With the needle at 1024, x = 0 and a
    // target stop at 3072, the sign is -1 and the distance |-3072 + 1024| = 2048, so x becomes
    // -2048, which is needle - stop.
    SetX(Clamped(x + SignOf(f - m_TargetStop) * std::fabs(goal - c)));
    NotifyStopChanged(index, false);
}

// Sets the glide up; ScrollStep, called from Tick, does the moving. The speed is in units per
// frame, and its lower bound lets a glide asked for with speed 0 still arrive.
void SwipeSpriteLight::GlideToStop(int index, float speed) {
    if (m_Stops.empty()) return;
    m_TargetStop = static_cast<float>(ClampedStop(index));
    m_GlideSpeed = std::max(speed, kMinGlideSpeed);
    m_Scrolling = true;
    m_Stopped = false;
    NotifyStopChanged(static_cast<int>(m_TargetStop), true);
}

void SwipeSpriteLight::ScrollToPreviousStop(float speed) {
    if (m_TargetStop != 0.0f) GlideToStop(static_cast<int>(m_TargetStop) - 1, speed);
}

// Needs no check at the end, since GlideToStop clamps the index to the last stop.
void SwipeSpriteLight::ScrollToNextStop(float speed) { GlideToStop(static_cast<int>(m_TargetStop) + 1, speed); }

// `started` is true when a glide begins and false for jumps, drags and the end of a glide. Drags
// and glide ends pass 0 as the stop, whatever the real one is.
void SwipeSpriteLight::NotifyStopChanged(int stop, bool started) {
    if (m_StopChangedCallback) m_StopChangedCallback(stop, started);
}

void SwipeSpriteLight::ScrollStep() {
    if (m_Stops.empty()) {
        m_Scrolling = false;
        m_Stopped = true;
        return;
    }
    const float s = GetScaleX();
    const float f = GetFractionalStop();
    const int i = ClampedStop(static_cast<int>(m_TargetStop));
    const float goal = -m_Stops[static_cast<size_t>(i)] * s;
    const float dir = SignOf(f - m_TargetStop);
    const float step = m_GlideSpeed * dir;
    // c and goal are both measured from the needle, so d is the distance left to the target.
    const float c = GetX() - m_NeedlePosition;
    const float d = std::fabs(goal - c);
    float delta;
    bool ended = false;
    // A full step would overshoot, so the rest is covered exactly: speed 50 with 30 left moves 30
    // and ends. A glide that starts on its target ends here at once. Once slowing has begun, the
    // easing below finishes the way instead.
    if (m_GlideSpeed > d && !m_Slowing) {
        delta = d * dir;
        ended = true;
    } else if (d < kSlowDownWithin) {
        m_Slowing = true;
        const float t = d / kSlowDownWithin;
        // Shrinks the step as the target nears. With Setup's curves, t = 0.5 gives 0.25 + 0.5 =
        // 0.75 of a step. The factor tends to 0 with t, so the last sliver is covered in one move.
        delta = (m_EaseA(t) * (1.0f - t) + (1.0f - m_EaseB(1.0f - t)) * t) * step;
        if (t < 0.001f) {
            delta = d * dir;
            ended = true;
        }
    } else {
        delta = step;
    }
    const float wanted = m_NeedlePosition + c + delta;
    const float x = Clamped(wanted);
    SetX(x);
    const float low = m_ScrollLimitMin * s;
    const float high = m_ScrollLimitMax * s;
    if (ended || x < low || x > high) {
        m_Scrolling = false;
        // Cleared so that the next glide starts at full speed; m_Stopped lets Tick report the end.
        m_Slowing = false;
        m_Stopped = true;
        NotifyStopChanged(0, false);
    }
}

// ---------------------------------------------------------------------------
// Frames

void SwipeSpriteLight::Tick(int elapsedMs) {
    KX::Sprite::Tick(elapsedMs);
    // A held button suspends all movement. Otherwise one of the three runs in a frame, in this
    // order: run-out, choice of a stop, glide.
    if (!m_Dragging && !m_MouseDown) {
        if (m_ThrowSpeed != 0.0f && std::fabs(m_ThrowSpeed) < kInertiaBelow) {
            SetX(Clamped(GetX() + m_ThrowSpeed));
            // A throw of 10, if below kInertiaBelow, moves 10, 9, 8.1 and so on for 23 frames,
            // until it falls under 0.9 and is dropped. The next frame then picks a stop.
            m_ThrowSpeed *= 0.9f;
            if (std::fabs(m_ThrowSpeed) < 0.9f) m_ThrowSpeed = 0.0f;
            m_Stopped = false;
        } else if (m_Moved) {
            float t = GetFractionalStop();
            // A throw too fast for the run-out still has its speed here and shifts the choice by
            // one stop. From 1.3, a throw to the left gives 2.3 and so stop 2, one to the right
            // gives 0.3 and so stop 0. Without a throw the nearest stop wins.
            if (m_ThrowSpeed != 0.0f) t -= SignOf(m_ThrowSpeed);
            t = std::round(t);
            const float last = static_cast<float>(m_Stops.size()) - 1.0f;
            t = t <= 0.0f ? 0.0f : std::min(t, std::max(last, 0.0f));
            GlideToStop(static_cast<int>(t), std::fabs(m_ThrowSpeed));
            m_Moved = false;
        } else if (m_Scrolling) {
            ScrollStep();
        }
    }
    // Compares whole frames, so a glide that starts and ends between two comparisons calls neither
    // script.
    if (m_WasStopped && !m_Stopped) CallScript("scrollStart");
    if (!m_WasStopped && m_Stopped) CallScript("scrollStop");
    m_WasStopped = m_Stopped;
    if (m_WindowRestored) {
        m_WindowRestored = false;
        ScrollToStop(static_cast<int>(m_TargetStop));
    }
}

// Calls the function of that name in the sprite's Lua table, with the table itself and the target
// stop; without such a function nothing happens.
void SwipeSpriteLight::CallScript(const char* name) {
    const KX::LuaVar& table = GetTable();
    if (!table.IsTable()) return;
    const KX::LuaVar function = table.Get(name);
    if (function.IsCallable())
        function.Call(table, KX::LuaVar::FromNumber(table.GetState(), static_cast<int>(m_TargetStop)));
}

// ---------------------------------------------------------------------------
// Mouse

bool SwipeSpriteLight::InHitArea(const KX::MouseMessageData& mouse) {
    // Without a clip shape the scroller takes the mouse everywhere. The clip is compared in the
    // parent's space, which stays put while this sprite's x scrolls. The right and bottom edges
    // lie outside.
    const std::shared_ptr<KX::ClipShape>& clip = GetClipShape();
    if (!clip) return true;
    KX::GameNode* parent = GetParent();
    const KX::Pointf p = parent ? parent->GlobalToLocal(mouse.x, mouse.y) : KX::Pointf(mouse.x, mouse.y);
    const KX::Rectf area = clip->GetBounds();
    const float dx = p.x - area.x;
    const float dy = p.y - area.y;
    return dx >= 0.0f && dx < area.width && dy >= 0.0f && dy < area.height;
}

// Visits children and grandchildren, no deeper, until the visitor returns true. Nodes that are
// obsolete, hidden or no input listeners are passed over.
bool SwipeSpriteLight::ForEachInputChild(const std::function<bool(KX::Sprite*, KX::iInputListener*)>& visitor) {
    auto visit = [&visitor](KX::GameNode* node) {
        if (!node || node->IsObsolete() || !node->IsVisible() || !node->IsInputListener()) return false;
        auto* sprite = dynamic_cast<KX::Sprite*>(node);
        auto* listener = dynamic_cast<KX::iInputListener*>(node);
        return sprite && listener && visitor(sprite, listener);
    };
    for (KX::GameNode::ChildIterator child(this); child; ++child) {
        // A handler may remove the child, whose own children are still to be walked below.
        const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(*child);
        if (visit(*child)) return true;
        for (KX::GameNode::ChildIterator grandchild(*child); grandchild; ++grandchild)
            if (visit(*grandchild)) return true;
    }
    return false;
}

bool SwipeSpriteLight::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (!InHitArea(mouse)) return false;
    if (m_SwipeEnabled) {
        // From here on Tick neither runs out nor glides, so a press stops a moving scroller at
        // once.
        m_MouseDown = true;
        m_MouseDownX = m_LastMouseX = mouse.x;
        m_MouseDownY = m_LastMouseY = mouse.y;
        m_DragStartX = GetX();
        m_DragStartY = GetY();
    }
    ForEachInputChild([&mouse](KX::Sprite*, KX::iInputListener* child) { return child->OnMouseLeftDown(mouse); });
    // False even when a child took the press.
    return false;
}

bool SwipeSpriteLight::OnMouseMove(const KX::MouseMessageData& mouse) {
    if (!m_MouseDown) {
        if (InHitArea(mouse)) {
            ForEachInputChild([&mouse](KX::Sprite*, KX::iInputListener* child) { return child->OnMouseMove(mouse); });
        } else {
            // The mouse has left the area, so the children drop their hover state. Returning false
            // makes the walk reach all of them.
            ForEachInputChild([](KX::Sprite* child, KX::iInputListener*) {
                child->ResetInputState();
                return false;
            });
        }
        return false;
    }
    if (!m_SwipeEnabled) return false;
    const float dx = mouse.x - m_MouseDownX;
    if (!m_Dragging) {
        // The move that crosses the threshold starts the drag without shifting the content. With a
        // threshold of 100, a dx of 120 starts it, and a next dx of 130 moves x by the full 130.
        // The children lose their pressed state, so that a drag does not end as a click.
        if (std::fabs(dx) > g_DragThreshold) {
            m_Dragging = true;
            m_Stopped = false;
            KX::iInputListener::ResetInputStateOfChildren(this);
        }
    } else {
        const float x = Clamped(m_DragStartX + dx);
        if (x != GetX()) {
            SetX(x);
            NotifyStopChanged(0, false);
        }
    }
    // Set below the threshold too, so Tick looks for a stop after such a release as well.
    m_Moved = true;
    // The distance of the latest move event alone; Tick uses it as units per frame.
    m_ThrowSpeed = mouse.x - m_LastMouseX;
    m_LastMouseX = mouse.x;
    m_LastMouseY = mouse.y;
    return m_Dragging;
}

bool SwipeSpriteLight::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    // Read before the flags are cleared. After a drag the children are reset instead of getting
    // the release, and the event is reported as handled.
    const bool dragged = m_Dragging;
    m_MouseDown = false;
    m_Dragging = false;
    if (dragged) {
        KX::iInputListener::ResetInputStateOfChildren(this);
    } else {
        ForEachInputChild([&mouse](KX::Sprite*, KX::iInputListener* child) { return child->OnMouseLeftUp(mouse); });
    }
    return dragged;
}

// ---------------------------------------------------------------------------
// Lua

void SwipeSpriteLight::RegisterLuaClass(KX::LuaState* state) {
    // Adds no properties or methods of its own here, just the class with its base "Sprite".
    if (!state) return;
    KX::DefineLuaClass<KX::Sprite>(state, "SwipeSpriteLight", "Sprite");
}
