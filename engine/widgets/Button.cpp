/*
 * A clickable sprite is driven here by the bit flags in m_State. Input handlers change them
 * through SetStateFlag, which on a real change has UpdateFrameToInputState pick the frame,
 * feedback alpha, cursor and label look. A completed press or fire key goes to FireClick, which
 * either calls Click at once or starts m_FlashTimer and leaves Click to Tick. Render and
 * RenderAfterChildren work as a pair around the children: the first may shrink the button, the
 * second adds the highlight or flash and puts the saved scale and position back. Setup reads a Lua
 * description in a fixed order, because later steps build on the image, sounds and sizes set by
 * earlier ones.
 */
#include "engine/widgets/Button.h"

#include <cmath>
#include <cstdio>

#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/BoundingBox.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/MathUtil.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/DebugOutput.h"
#include "engine/script/LuaMethodProperty.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Callback.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

namespace {

// Additive blending for the highlight overlay and the flash.
constexpr int kAdditive = 1;

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

Button::Button(float x, float y, const std::shared_ptr<Image>& image) : BorderSprite(x, y, image), iHitMask(-1.0f) {
    BindLuaClass("Button");
    m_CursorRequest.SetOwner(this);
}

// Besides what the header names, the input lock and the values saved while drawing are not copied:
// they belong to a flash or a draw in progress on the source button.
Button::Button(const Button& other)
    : BorderSprite(other),
      iInputListener(other),
      iHitMask(other),
      m_State(other.m_State),
      m_Sounds(other.m_Sounds),
      m_FireKeys(other.m_FireKeys),
      m_SetFrameToInputState(other.m_SetFrameToInputState),
      m_HasHighlightFrame(other.m_HasHighlightFrame),
      m_HasPressedDownFrame(other.m_HasPressedDownFrame),
      m_HasDisabledFrame(other.m_HasDisabledFrame),
      m_FireOnDown(other.m_FireOnDown),
      m_ClickParticles(other.m_ClickParticles),
      m_FlashDuration(other.m_FlashDuration),
      m_BlockInputDuringFlash(other.m_BlockInputDuringFlash),
      m_CurrentFeedbackAlpha(other.m_CurrentFeedbackAlpha),
      m_HighlightOverAlpha(other.m_HighlightOverAlpha),
      m_DownScale(other.m_DownScale),
      m_DoAutoModal(other.m_DoAutoModal),
      m_FlashTimer(other.m_FlashTimer),
      m_MatchSizeToLabel(other.m_MatchSizeToLabel) {
    BindLuaClass("Button");
    m_CursorRequest.SetOwner(this);
}

Button::~Button() {
    m_Label = nullptr;
    // A button destroyed in the middle of a flash never reaches Click, so the lock has to be given
    // up here for input to flow again.
    m_InputLock.Release();
    m_HighlightImage.reset();
    m_ClickParticles.reset();
    m_FireKeys.Clear();
    ClearCursorRequest();
}

// ---------------------------------------------------------------------------
// State

void Button::SetEnabled(bool enabled) { SetStateFlag(kDisabled, !enabled); }

// Switches one flag and leaves the others alone: with kHighlight set (1), turning kPressed on
// gives 1 | 2 = 3, and turning kHighlight off then gives 2.
void Button::SetStateFlag(int flag, bool on) {
    const int state = on ? (m_State | flag) : (m_State & ~flag);
    // Mouse moves call this constantly. Stopping when nothing changed avoids running the label's
    // Setup again and keeps the feedback alpha that Tick writes during a flash from being
    // overwritten.
    if (state == m_State) return;
    m_State = state;
    UpdateFrameToInputState();
}

bool Button::HasFrameForState(int) const { return true; }

void Button::ClearCursorRequest() { m_CursorRequest.Clear(); }

void Button::SetCursorActive(bool active) { m_CursorRequest.SetActive(active); }

// Derives everything that shows the input state from m_State. Call it after changing the flags or
// the image; SetStateFlag and SetImage already do.
void Button::UpdateFrameToInputState() {
    const bool highlight = (m_State & kHighlight) != 0;
    const bool pressed = (m_State & kPressed) != 0;
    const bool disabled = (m_State & kDisabled) != 0;
    // A button pressed by a fire key asks for its cursor too, since either flag is enough; a
    // disabled or obsolete one does not.
    SetCursorActive(!IsObsolete() && !disabled && (highlight || pressed));

    // Frames are expected in the order normal, highlight, pressed, disabled, and a missing one
    // closes the gap. As 0 or 1, h and p count the frames in front: with all present disabled is 1
    // + 1 + 1 = 3, without a highlight frame it is 2.
    const int h = m_HasHighlightFrame ? 1 : 0;
    const int p = m_HasPressedDownFrame ? 1 : 0;
    int frame = 0;
    if (disabled) {
        frame = m_HasDisabledFrame ? 1 + h + p : 0;
        m_CurrentFeedbackAlpha = 0.0f;
    } else if (pressed && highlight) {
        // The pressed frame follows normal and, if present, highlight: 2 with both, 1 without a
        // highlight frame. Without a pressed frame the highlight frame stands in, or frame 0 if
        // that is missing as well.
        frame = p ? 1 + h : h;
        m_CurrentFeedbackAlpha = m_HighlightOverAlpha;
    } else if (pressed) {
        // Pressed without highlight means the pointer was dragged off or a fire key is down. Frame
        // 1 is the highlight frame if there is one, otherwise the pressed frame. With neither, the
        // frame is 0 and the feedback alpha stays as it was.
        frame = (h || p) ? 1 : 0;
        if (h || p) m_CurrentFeedbackAlpha = 0.0f;
    } else if (highlight) {
        frame = h;
        m_CurrentFeedbackAlpha = m_HighlightOverAlpha;
    } else {
        m_CurrentFeedbackAlpha = 0.0f;
    }

    if (m_SetFrameToInputState && !m_FrameLocked) {
        const std::shared_ptr<Image>& image = GetImage();
        // An image with fewer frames than the flags promise shows its last one: frame 3 of a
        // two-frame image becomes 1. The max keeps an image with no frames at 0 instead of -1.
        if (image && image->GetFrameCount() <= frame) frame = std::max(0, image->GetFrameCount() - 1);
        SetFrame(frame);
    }

    // Per-state looks of the label, from the label's own table.
    if (m_Label) {
        // The names do not map one to one to the flags: "pressed" needs both flags, while either
        // one alone gives "highlight". A fire key held down therefore shows the label's
        // "highlight" look.
        const char* name = disabled                 ? "disabled"
                           : (pressed && highlight) ? "pressed"
                           : (pressed || highlight) ? "highlight"
                                                    : "normal";
        const LuaVar& table = m_Label->GetTable();
        if (table.IsTable()) {
            const LuaVar look = table.Get(name);
            // A state without an entry in the table applies nothing, so the label keeps what the
            // previous state's look gave it. Looks that are meant to undo each other must set the
            // same keys.
            if (look.ToBoolean()) m_Label->Setup(look);
        }
    }
}

void Button::SetImage(const std::shared_ptr<Image>& image) {
    if (image == GetImage()) return;
    BorderSprite::SetImage(image);
    // Has to follow the base call, because the frame is limited by the frame count of the image
    // now in place.
    UpdateFrameToInputState();
}

// The mask comes from the first frame whatever frame is showing, so the clickable shape does not
// change as the button lights up or goes down.
std::shared_ptr<ImageFrame> Button::GetHitMaskFrame() {
    const std::shared_ptr<Image>& image = GetImage();
    return image ? image->GetFirstFrame() : nullptr;
}

// ---------------------------------------------------------------------------
// Sounds and fire keys

void Button::SetSound(const utf8string& kind, const utf8string& name) {
    if (name.IsEmpty()) {
        if (m_Sounds.IsTable()) m_Sounds[kind].AssignNil();
        return;
    }
    // The table is made on first use. Without a main Lua state there is nowhere to put it and the
    // sound is dropped silently.
    if (!m_Sounds.IsTable()) {
        LuaState* state = LuaState::GetMain();
        if (!state) return;
        m_Sounds = LuaVar::NewTableOn(state);
    }
    m_Sounds[kind] = name;
}

// Looks the kind up and adds the shared "section" entry of the same table: with "click" = "tap"
// and "section" = "ui" the resource asked for is "tap:ui". A kind with no string entry is silent.
void Button::PlaySound(const utf8string& kind) {
    if (!m_Sounds.IsTable()) return;
    const LuaVar entry = m_Sounds.Get(kind);
    if (!entry.IsString()) return;
    utf8string name = entry.ToString();
    const LuaVar section = m_Sounds.Get("section");
    if (section.IsString() && !section.ToString().IsEmpty()) name = name + ":" + section.ToString();
    // Without a sound manager there is no sound, and nothing fails.
    if (std::shared_ptr<Sound> sound = GetSoundResource(nullptr, name)) sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

void Button::AddFireKey(const utf8string& key) {
    if (key.IsEmpty()) return;
    uint32_t character = 0;
    if (key.StartsWith("#")) {
        unsigned int value = 0;
        // Text after "#" that is not hexadecimal, or no text at all, adds no key.
        if (std::sscanf(key.c_str(), "#%x", &value) != 1) return;
        character = value;
    } else {
        character = key.CodePointAtByte(0);
    }
    // The character is stored with its lower-case form: "#41" and "A" both give 65 and the
    // lower-case 97. Describe later writes the key back from the character.
    m_FireKeys.PushBack(KeyStroke(static_cast<int32_t>(character), CodePointToLower(character), 0));
}

// Key code and text must both agree with the same stored stroke; a match of one alone does not
// count.
bool Button::MatchesFireKey(const KeyboardMessageData& key) const {
    for (const KeyStroke& fire : m_FireKeys)
        if (key.keyCode == fire.keyCode && key.text == fire.text) return true;
    return false;
}

// A fire key only shows the button as pressed here. The click comes from OnKeyUp or OnChar, and
// m_FireOnDown has no effect on keys.
bool Button::OnKeyDown(const KeyboardMessageData& key) {
    if (!IsEnabled() || !MatchesFireKey(key)) return false;
    SetStateFlag(kPressed, true);
    return true;
}

bool Button::OnKeyUp(const KeyboardMessageData& key) {
    if (!IsEnabled() || !MatchesFireKey(key)) return false;
    // The click happens at the button's centre on the screen.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    // FireClick takes screen coordinates, which the mouse handlers already have; a key has none,
    // so the local middle is converted.
    const Pointf centre = LocalToGlobal(GetWidth() / 2.0f, GetHeight() / 2.0f, true);
    const bool taken = FireClick(centre.x, centre.y);
    SetStateFlag(kPressed, false);
    return taken;
}

bool Button::OnChar(const KeyboardMessageData& key) { return OnKeyUp(key); }

// ---------------------------------------------------------------------------
// Pointer input

bool Button::IsShownForInput() const {
    // The result rests on the smallest alpha along the parent chain, not on the product: a button
    // at 0.6 inside a parent at 0.6 counts as 0.6 and still takes input.
    float alpha = GetColor().alpha;
    if (!IsVisible()) return false;
    for (const GameNode* node = GetParent(); node; node = node->GetParent()) {
        if (!node->IsVisible()) return false;
        // Ancestors that are not sprites have no alpha to add, but the visibility check above
        // applies to them as well.
        if (const Sprite* sprite = dynamic_cast<const Sprite*>(node)) alpha = std::min(alpha, sprite->GetColor().alpha);
    }
    return alpha >= 0.5f;
}

// With auto modal on, the button is modal exactly while the pointer is over it. The mouse handlers
// call this last, so the test uses the position the button has after any click handler ran.
void Button::UpdateModal(float x, float y) {
    if (m_DoAutoModal) SetModal(IsInside(x, y));
}

// Takes screen coordinates and tests the label's rectangle first, then the clip quad together with
// the mask. A button with neither an area nor a label cannot be hit.
bool Button::IsInside(float x, float y) {
    const Rectf bounds = GetClipQuad() ? GetClipQuad()->GetBounds() : Rectf();
    const bool hasArea = bounds.width > 0.0f && bounds.height > 0.0f;
    if (!hasArea && !m_Label) return false;
    const Pointf local = GlobalToLocal(x, y);
    if (m_Label) {
        // The label's rectangle always counts, where the label stands: its
        // offset may put it off the middle, over a hole of the mask or past
        // the button's edge, and a player clicks the words they see.
        const Pointf onLabel = m_Label->GlobalToLocal(x, y);
        // The far edges are excluded: a label 40 wide is hit from 0 up to, but not including, 40.
        if (onLabel.x >= 0.0f && onLabel.x < m_Label->GetWidth() && onLabel.y >= 0.0f &&
            onLabel.y < m_Label->GetHeight())
            return true;
    }
    // The quad is tested with the exact position, the mask with whole pixels: a local x of 12.7
    // looks up column 12.
    if (GetClipQuad() && GetClipQuad()->Contains(local))
        return TestPoint(TruncateToInt(local.x), TruncateToInt(local.y)) != 0;
    return false;
}

// Returns true when the button took the press. A disabled button plays its sound but does not take
// it.
bool Button::OnMouseLeftDown(const MouseMessageData& mouse) {
    // This test is made on the press and not on release or move, so a press already begun can
    // still be finished when the button fades below the limit.
    if (!IsShownForInput()) return false;
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    const bool inside = IsInside(mouse.x, mouse.y);
    SetStateFlag(kHighlight, inside);
    bool taken = false;
    if (inside) {
        if (!IsEnabled()) {
            PlaySound("disabled");
        } else if (m_FireOnDown) {
            const bool fired = FireClick(mouse.x, mouse.y);
            // After firing on the press the button goes dark until the pointer moves over it
            // again. FireClick is virtual, and an override that returns false leaves the highlight
            // on.
            SetStateFlag(kHighlight, !fired);
            SetStateFlag(kPressed, false);
            taken = fired;
        } else {
            SetStateFlag(kPressed, true);
            taken = true;
        }
    }
    UpdateModal(mouse.x, mouse.y);
    return taken;
}

// Completes a click when the press began on this button and the pointer is still inside. Releasing
// outside clears both flags and fires nothing.
bool Button::OnMouseLeftUp(const MouseMessageData& mouse) {
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    const bool inside = IsInside(mouse.x, mouse.y);
    bool highlight = false;
    bool taken = false;
    if (inside) {
        if (!IsEnabled()) {
            highlight = true;
        } else if (m_State & kPressed) {
            // The flags are cleared only after this call, so a handler that runs at once still
            // sees the button as pressed.
            const bool fired = FireClick(mouse.x, mouse.y);
            highlight = !fired;
            taken = fired;
        } else {
            // The release belongs to a press that did not start here, or to one that already fired
            // on the way down. In the second case the highlight must stay off.
            highlight = !m_FireOnDown;
        }
    }
    SetStateFlag(kHighlight, highlight);
    SetStateFlag(kPressed, false);
    UpdateModal(mouse.x, mouse.y);
    return taken;
}

// While the button is held, leaving it clears the highlight but keeps kPressed, so coming back
// shows it as pressed again. The result is false even when the highlight changes.
bool Button::OnMouseMove(const MouseMessageData& mouse) {
    bool highlight = false;
    // A drag that began elsewhere does not light the button up.
    if ((m_State & kPressed) || !(mouse.flags & MouseMessageData::kLeft)) {
        highlight = IsInside(mouse.x, mouse.y);
        // The test of the old flag makes the sound play once on entering, not on each move. A
        // disabled button gets the flag but no sound.
        if (highlight && !(m_State & kHighlight) && IsEnabled()) PlaySound("over");
    }
    SetStateFlag(kHighlight, highlight);
    UpdateModal(mouse.x, mouse.y);
    return false;
}

// Drops hover, press, lock and modality together. The flash timer is not touched, so a click
// waiting for the end of a flash still arrives through Tick.
void Button::ResetInputState() {
    SetStateFlag(kHighlight, false);
    SetStateFlag(kPressed, false);
    ClearCursorRequest();
    m_InputLock.Release();
    if (m_DoAutoModal) SetModal(false);
}

// ---------------------------------------------------------------------------
// Firing, flash and click

bool Button::FireClick(float x, float y) {
    PlaySound("click");
    if (m_ClickParticles) {
        // The effect hangs from the root of the tree rather than from the button, so the button's
        // own scale and position do not apply to it.
        GameNode* root = this;
        while (root->GetParent()) root = root->GetParent();
        SmartPtr<ParticleEffect> effect(new ParticleEffect(m_ClickParticles));
        root->AddChild(effect.Get());
        effect->Start();
        effect->SetLocation(x, y);
    }
    InputHandler* input = GetWidgetServices().inputHandler;
    // The flash needs an input handler as well as a duration above zero. The default of -1 means
    // no flash, and the click runs before this method returns.
    if (m_FlashDuration > 0 && input) {
        // Firing again during a flash restarts the timer but keeps the lock already held.
        if (m_BlockInputDuringFlash && !m_InputLock.IsHeld())
            m_InputLock = LockHolder(input->inputLock, Lockable::kRead);
        m_FlashTimer = m_FlashDuration;
    } else {
        Click();
    }
    return true;
}

// Counts the flash down and delivers the delayed click. The base runs first, and the rest is
// skipped when no flash is going on.
void Button::Tick(int elapsedMs) {
    BorderSprite::Tick(elapsedMs);
    if (m_FlashTimer <= 0) return;
    m_FlashTimer -= elapsedMs;
    if (m_FlashTimer <= 0) {
        // Click may release the button, and the line after it still writes a member.
        SmartPtr<GameNode> hold = HoldIfOwned(this);
        Click();
        m_CurrentFeedbackAlpha = 0.0f;
        return;
    }
    // A triangle wave of three periods over the flash.
    const float x = FloatModulo(static_cast<float>(m_FlashTimer) * 6.0f / static_cast<float>(m_FlashDuration), 2.0f);
    // With a duration of 372, a timer of 372 gives 6.0, so x = 0 and alpha 0; 341 gives 5.5, so x
    // = 1.5 and alpha 0.5; 310 gives 5.0, so x = 1 and alpha 1. At 248 the wave is back at 0.
    m_CurrentFeedbackAlpha = x > 1.0f ? 2.0f - x : x;
}

// Runs the Lua handler first and the listener second. Both FireClick and Tick end up here, so work
// that must accompany each click belongs here.
void Button::Click() {
    // The lock goes before the handlers run, so they start with this button no longer blocking
    // input and may begin something that needs it.
    m_InputLock.Release();
    m_InputLock = LockHolder();
    m_CurrentFeedbackAlpha = 0.0f;
    // The Lua handler may release the button, while the listener fields are read after it.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    FireEvent("onClick");
    if (m_ClickListener) m_ClickListener->OnClick(m_ListenerId);
}

// Returns a reference to the "onClick" slot of the button's table, not the handler's present
// value. Without a table the reference is empty.
LuaTableRef Button::GetClickHandler() {
    const LuaVar& table = GetTable();
    if (!table.IsTable()) return LuaTableRef(LuaVar(), LuaVar());
    return LuaTableRef(table, LuaVar::FromString(table.GetState(), "onClick"));
}

// ---------------------------------------------------------------------------
// Drawing

void Button::Render(Graphics& graphics) {
    if (m_InFlashPass) {
        // The flash pass draws the button lit once more for its own draw.
        const float alpha = GetColor().alpha;
        const int blend = GetBlendMode();
        // Alpha and blend mode are changed for this draw alone and put back below, so the flash
        // leaves no trace in the sprite's settings.
        SetAlpha(alpha * m_CurrentFeedbackAlpha);
        SetBlendMode(kAdditive);
        BorderSprite::Render(graphics);
        SetAlpha(alpha);
        SetBlendMode(blend);
        return;
    }
    // Scales within 0.001 of 1 count as no shrinking. Testing m_ScaledDown keeps a second Render
    // before the restore from saving the shrunken values as the originals.
    if (std::fabs(m_DownScale - 1.0f) > 0.001f && (m_State & kHighlight) && (m_State & kPressed) && !m_ScaledDown) {
        // Shrink around the middle of the rectangle for this draw.
        m_SavedScaleX = GetScaleX();
        m_SavedScaleY = GetScaleY();
        m_SavedX = GetX();
        m_SavedY = GetY();
        m_ScaledDown = true;
        SetScaleX(m_DownScale);
        SetScaleY(m_DownScale);
        const Rectf bounds = GetClipQuad() ? GetClipQuad()->GetBounds() : Rectf();
        const AnchorPoint& anchor = GetAnchor();
        // Scaling works around the anchor, so the location is shifted to keep the middle still.
        // For a width of 100, anchor 0 and scale 0.9 the shift is (50 - 0) * 0.1 = 5, which
        // centres the 90 wide result; with the anchor at 50 it is 0.
        SetLocation(m_SavedX + (bounds.width / 2.0f - anchor.x) * (1.0f - m_DownScale),
                    m_SavedY + (bounds.height / 2.0f - anchor.y) * (1.0f - m_DownScale));
    }
    BorderSprite::Render(graphics);
}

void Button::RenderFlashPass(Graphics& graphics) {
    // Every sprite below the button is drawn at its alpha times the feedback,
    // additively, for this pass only.
    struct Saved {
        Sprite* sprite;
        SmartPtr<GameNode> hold;
        float alpha;
        int blend;
    };
    KXVector<Saved> saved;
    for (GameNode* node = GetFirstChild(); node; node = node->GetNext(this)) {
        Sprite* sprite = dynamic_cast<Sprite*>(node);
        if (!sprite) continue;
        // The entry holds a reference so that the raw sprite pointer is still valid when the
        // values are put back after drawing.
        saved.PushBack(Saved{sprite, HoldIfOwned(node), sprite->GetColor().alpha, sprite->GetBlendMode()});
        sprite->SetAlpha(sprite->GetColor().alpha * m_CurrentFeedbackAlpha);
        sprite->SetBlendMode(kAdditive);
    }
    // Must be set before the subtree is drawn: it sends Render to its lit branch and makes
    // RenderAfterChildren return at once. Otherwise the pass would start another pass of itself.
    m_InFlashPass = true;
    TaskRender::RenderNode(this, graphics);
    m_InFlashPass = false;
    for (Saved& entry : saved) {
        entry.sprite->SetAlpha(entry.alpha);
        entry.sprite->SetBlendMode(entry.blend);
    }
}

void Button::RenderAfterChildren(Graphics& graphics) {
    BorderSprite::RenderAfterChildren(graphics);
    // The nested call also leaves the shrunken scale alone; the outer call restores it once the
    // pass is over.
    if (m_InFlashPass) return;
    const bool highlighted = (m_State & kHighlight) && !(m_State & kDisabled);
    std::shared_ptr<ImageFrame> overlay = m_HighlightImage ? m_HighlightImage->GetFirstFrame() : nullptr;
    // A highlight image takes the place of the flash pass: it shows hover and flash alike, and the
    // subtree is not drawn a second time. An image without a frame draws nothing.
    if (m_HighlightImage && (m_CurrentFeedbackAlpha > 0.0f || highlighted)) {
        if (overlay) {
            // The overlay's frame, centred on the button's rectangle.
            const Rectf bounds = GetClipQuad() ? GetClipQuad()->GetBounds() : Rectf();
            const float ow = static_cast<float>(overlay->GetFullWidth());
            const float oh = static_cast<float>(overlay->GetFullHeight());
            graphics.CopySettings(*this);
            graphics.SetImageFrame(overlay);
            graphics.SetClipRect(Rectf(0.0f, 0.0f, ow, oh));
            graphics.SetBlendMode(kAdditive);
            // An overlay larger than the button spreads evenly on both sides: 120 over a width of
            // 100 starts at (100 - 120) / 2 = -10 from the left edge of the bounds.
            graphics.DrawAt((bounds.width - ow) / 2.0f + bounds.x, (bounds.height - oh) / 2.0f + bounds.y);
        }
    } else if (m_CurrentFeedbackAlpha > 0.0f) {
        // Without an overlay the button and its children are drawn once more, and these fields
        // bring its alpha and blend mode back afterwards.
        m_SavedAlpha = GetColor().alpha;
        m_SavedBlendMode = GetBlendMode();
        SetAlpha(m_SavedAlpha * m_CurrentFeedbackAlpha);
        SetBlendMode(kAdditive);
        RenderFlashPass(graphics);
        SetAlpha(m_SavedAlpha);
        SetBlendMode(m_SavedBlendMode);
    }
    // Comes last so that the overlay and the flash pass are drawn at the shrunken size too.
    if (m_ScaledDown) {
        SetScaleX(m_SavedScaleX);
        SetScaleY(m_SavedScaleY);
        SetLocation(m_SavedX, m_SavedY);
        m_ScaledDown = false;
    }
}

// ---------------------------------------------------------------------------
// Label

void Button::SetLabel(const SmartPtr<Label>& label) {
    // The old label is marked obsolete before its reference is replaced. Passing none therefore
    // removes it and stops there.
    if (m_Label) m_Label->SetObsolete(true);
    m_Label = label;
    if (!m_Label) return;
    // Sizing comes before fitting, because the room for the text is taken from the button's width.
    if (m_MatchSizeToLabel) MatchSizeToLabel();
    m_Label->SetAnchorKind(AnchorPoint::Center);
    // Shrink the text until it fits between the borders. It ends at size 1,
    // or when a step no longer makes the label narrower.
    const float room = GetWidth() - GetBorderLeft() - GetBorderRight();
    while (m_Label->GetWidth() > room && m_Label->GetTextSize() > 1.0f) {
        const float width = m_Label->GetWidth();
        // Steps go down by 2 and stop at 1: 6, 4, 2, then max(1, 0) = 1.
        m_Label->SetTextSize(std::max(1.0f, m_Label->GetTextSize() - 2.0f));
        if (!(m_Label->GetWidth() < width)) break;
    }
    // The label's own position is its offset from the button's centre, where
    // its centre anchor puts it (and where the hit test looks for it). The
    // button's own coordinates start at its anchor point.
    float offsetX = m_Label->GetX();
    // Unequal borders move the middle of the free space, and that replaces the label's own
    // horizontal offset: left 30 and right 10 give +10. With equal borders the label's x is kept
    // as the offset.
    if (GetBorderLeft() != GetBorderRight()) offsetX = (GetBorderLeft() - GetBorderRight()) / 2.0f;
    const Pointf centre = GetLocalCenter();
    m_Label->SetLocation(centre.x + offsetX, centre.y + m_Label->GetY());
    AddChildShared(SmartPtr<GameNode>(m_Label.Get()));
}

void Button::SetSize(float width, float height) {
    // The old centre has to be read before the base changes the geometry; the same holds for the
    // three overrides that follow.
    const Pointf before = GetLocalCenter();
    BorderSprite::SetSize(width, height);
    KeepLabelCentred(before);
}

void Button::StretchToSize(float width, float height) {
    const Pointf before = GetLocalCenter();
    BorderSprite::StretchToSize(width, height);
    KeepLabelCentred(before);
}

void Button::SetAnchorKind(int kind) {
    const Pointf before = GetLocalCenter();
    BorderSprite::SetAnchorKind(kind);
    KeepLabelCentred(before);
}

void Button::SetAnchor(const AnchorPoint& anchor) {
    const Pointf before = GetLocalCenter();
    BorderSprite::SetAnchor(anchor);
    KeepLabelCentred(before);
}

void Button::KeepLabelCentred(const Pointf& centreBefore) {
    if (!m_Label) return;
    const Pointf centre = GetLocalCenter();
    // Applies the difference between the centres and not the new centre, so the label's offset
    // survives. If the width goes from 100 to 140 with the anchor at the left edge, the centre
    // moves from 50 to 70 and the label by +20.
    m_Label->SetLocation(m_Label->GetX() + centre.x - centreBefore.x, m_Label->GetY() + centre.y - centreBefore.y);
}

// Accepts a label object or a description table. Any other value leaves the present label in
// place.
void Button::SetLabelFromValue(const LuaVar& value) {
    Label* object = nullptr;
    if (value.TryToObject(object)) {
        SetLabel(SmartPtr<Label>(object));
        return;
    }
    if (!value.IsTable()) return;
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory) return;
    // The copy lets the default class be filled in without writing to the caller's table.
    LuaVar description = value.Copy(1);
    if (!description.Get("class").IsString()) description["class"] = "Label";
    SmartPtr<Label> label = SmartPtrCast<Label>(factory->CreateObjectFromDescription(description));
    if (!label) return;
    label->SetAlign(eAlignCenter);
    label->OnTextChanged(true);
    const LuaVar normal = value.Get("normal");
    // Alignment and the "normal" look are applied before SetLabel, because it measures the text to
    // fit it.
    if (normal.IsTable()) label->Setup(normal);
    SetLabel(label);
}

void Button::SetCaption(const utf8string& text) {
    // The text changes without the shrinking and placing done by SetLabel. Without a label the
    // text is dropped.
    if (m_Label) m_Label->SetText(text);
}

utf8string Button::GetText() const { return m_Label ? m_Label->GetText() : utf8string(); }

void Button::MatchSizeToLabel() {
    // The box is measured in the parent's coordinates, the same ones as GetX and GetY, so the two
    // can be subtracted below.
    const BoundingBox box = GetBoundingRectRelativeTo(true, true, GetParent());
    if (box.IsEmpty()) return;
    const float w = box.maxX - box.minX;
    const float h = box.maxY - box.minY;
    float dx = box.minX - GetX();
    float dy = box.minY - GetY();
    // A box starting 10 left of the button with a width of 100 gives 10 - 100 = -90, which the max
    // below turns into no margin, so the width becomes 100. One starting 5 to the right keeps dx =
    // 5 and gets that margin on both sides: 110.
    if (dx < 0.0f) dx = std::fabs(dx) - w;
    if (dy < 0.0f) dy = std::fabs(dy) - h;
    SetSize(w + 2.0f * std::max(0.0f, dx), h + 2.0f * std::max(0.0f, dy));
}

void Button::SetHighlightImage(const utf8string& name) { m_HighlightImage = GetImageResource(name); }

// ---------------------------------------------------------------------------
// Reset, description and setup

void Button::Reset() {
    Sprite::Reset();
    iHitMask::Reset();
    iInputListener::Reset();
    // Written directly and not through SetStateFlag, so neither the frame nor the label's look is
    // updated here.
    m_State = 0;
    ClearCursorRequest();
    m_FireKeys.Clear();
    m_ClickParticles.reset();
    m_InputLock.Release();
    m_FlashDuration = -1;
    m_BlockInputDuringFlash = true;
    m_CurrentFeedbackAlpha = 0.0f;
    m_HasHighlightFrame = true;
    m_HasPressedDownFrame = true;
    m_HasDisabledFrame = true;
    m_FireOnDown = false;
    m_HighlightOverAlpha = 0.0f;
    m_DownScale = 1.0f;
    m_DoAutoModal = false;
    m_FlashTimer = 0;
    // The old table is replaced and not emptied, so other references to it keep their entries.
    if (m_Sounds.IsTable()) m_Sounds = m_Sounds.NewTable();
}

void Button::Describe(LuaVar& description) {
    Sprite::Describe(description);
    iHitMask::Describe(description);
    iInputListener::Describe(description);
    if (!description.IsTable()) return;
    // Written only when false, so a description without the key stands for an enabled button.
    if (!IsEnabled()) description["enabled"] = false;
    description["hasHighlightFrame"] = m_HasHighlightFrame;
    if (m_Sounds.IsTable()) {
        description["sounds"].EnsureTable();
        LuaVar sounds = description.Get("sounds");
        for (LuaTableIterator it(m_Sounds); !it.AtEnd(); it.Next()) LuaTableRef(sounds, it.Key()) = it.Value();
    }
    if (!m_FireKeys.IsEmpty()) {
        // Written as Setup reads them: "#" and the character in hexadecimal.
        LuaVar keys = description.NewTable();
        // The character 65 is written as "#41", which AddFireKey turns back into the same key.
        for (const KeyStroke& key : m_FireKeys)
            keys.AppendString(utf8string::Format("#%x", static_cast<unsigned int>(key.character)));
        description["fireKey"] = keys;
    }
    const LuaVar& table = GetTable();
    // A function cannot be written out as text, so the source string that Setup kept is used. With
    // none, the key is cleared in the description.
    const LuaVar onClick = table.IsTable() ? table.Get("__onClickString") : LuaVar();
    if (onClick.HasValue())
        description["__onClickString"] = onClick;
    else
        description["__onClickString"].AssignNil();
}

void Button::Setup(const LuaVar& description) {
    // 1. The image by name, with its default section.
    if (description.IsTable()) {
        const LuaVar image = description.Get("image");
        const LuaVar base = description.Get("baseAnimation");
        utf8string name;
        // A usable "image" wins over "baseAnimation". If it is not a string, the name stays empty
        // and no image is set at this step.
        if (!image.ToBoolean() && base.ToBoolean())
            name = base.AsString();
        else if (image.IsString())
            name = image.ToString();
        if (!name.IsEmpty()) {
            const LuaVar defaultSection = description.Get("defaultSection");
            // The default section is added only when neither the name nor the description gives
            // one: "ok" with the default "ui" becomes "ok:ui", while "ok:menu" stays as it is.
            if (name.Find(":") < 0 && !description.Get("section").ToBoolean() && defaultSection.ToBoolean())
                name = name + ":" + defaultSection.AsString();
            SetImage(GetImageResource(name));
        }
    }

    // 2. The bases.
    BorderSprite::Setup(description);
    iHitMask::Setup(description);
    iInputListener::Setup(description);
    if (!description.IsTable()) return;

    // 3 to 6.
    bool flag = false;
    if (description.TryGetBool("enabled", flag)) SetEnabled(flag);
    description.TryGetBool("hasHighlightFrame", m_HasHighlightFrame);
    description.TryGetBool("hasPressedDownFrame", m_HasPressedDownFrame);
    description.TryGetBool("hasDisabledFrame", m_HasDisabledFrame);
    description.TryGetFloat("currentFeedbackAlpha", m_CurrentFeedbackAlpha);
    description.TryGetBool("fireOnDown", m_FireOnDown);
    description.TryGetBool("blockInputDuringFlash", m_BlockInputDuringFlash);

    // 7. Sounds join the table.
    const LuaVar sounds = description.Get("sounds");
    if (sounds.IsTable()) {
        // Entries are copied into the button's own table, so later calls to SetSound do not change
        // the description. A kind that is already there is overwritten.
        if (!m_Sounds.IsTable()) m_Sounds = sounds.NewTable();
        for (LuaTableIterator it(sounds); !it.AtEnd(); it.Next()) LuaTableRef(m_Sounds, it.Key()) = it.Value();
    }

    // 8. The flash.
    const LuaVar flash = description.Get("flash");
    // A number is a length in milliseconds, cut to a whole number: 250.9 becomes 250. Zero or less
    // makes clicks immediate, as false does, and other types leave the duration alone.
    if (flash.IsNumber())
        m_FlashDuration = TruncateToInt(flash.ToNumber());
    else if (flash.IsBoolean())
        m_FlashDuration = flash.ToBoolean() ? kDefaultFlashMs : -1;

    // 9.
    const struct {
        const char* key;
        const char* kind;
    } soundKeys[] = {
        {"clickSound", "click"}, {"overSound", "over"}, {"disabledSound", "disabled"}, {"soundSection", "section"}};
    // Runs after the "sounds" table, so a single key such as "clickSound" wins over the table's
    // entry, and an empty string removes it.
    for (const auto& entry : soundKeys) {
        const LuaVar value = description.Get(entry.key);
        if (value.IsString()) SetSound(entry.kind, value.ToString());
    }

    // 10.
    const LuaVar fireKeys = description.Get("fireKey");
    if (fireKeys.IsTable()) {
        // Keys are added to those already present, and entries that are not strings are skipped.
        // Calling Setup again without Reset adds them once more.
        for (LuaTableIterator it(fireKeys); !it.AtEnd(); it.Next())
            if (it.Value().IsString()) AddFireKey(it.Value().ToString());
    }

    // 11. A string is the body of a function of self that gives the handler.
    LuaVar table = GetTable();
    const LuaVar onClick = description.Get("onClick");
    if (table.IsTable()) {
        if (onClick.IsString()) {
            // The source is kept beside the handler it produces because Describe can write out
            // only the string.
            table["__onClickString"] = onClick;
            table["onClick"] = table.RunWithSelf(onClick.ToString());
        } else if (onClick.IsCallable()) {
            table["onClick"] = onClick;
        }
        // 12.
        const LuaVar handCursor = table.Get("handCursor");
        if (handCursor.IsBoolean() && !handCursor.ToBoolean()) {
            m_CursorRequest.SetCursorId(0);
        }
    }

    // 13. The highlight overlay: an image object or a resource name.
    const LuaVar highlight = description.Get("highlightImage");
    std::shared_ptr<Image> found;
    // An image object is used as it is and a null one clears the overlay. Only a value that is no
    // object at all goes on to be read as a resource name.
    switch (SpriteLua::ImageFromLua(highlight, found)) {
        case SpriteLua::ObjectValue::kFound: m_HighlightImage = found; break;
        case SpriteLua::ObjectValue::kNull: m_HighlightImage.reset(); break;
        case SpriteLua::ObjectValue::kOther: break;
        case SpriteLua::ObjectValue::kNone:
            if (highlight.IsString()) {
                utf8string name = highlight.ToString();
                const LuaVar section = description.Get("section");
                // Here the description's "section" completes the name, so "glow" with "ui" becomes
                // "glow:ui"; "defaultSection" plays no part.
                if (name.Find(":") < 0 && section.IsString()) name = name + ":" + section.ToString();
                SetHighlightImage(name);
            }
            break;
    }

    // 14.
    const LuaVar match = description.Get("matchSizeToLabel");
    // Accepts true, a number other than zero, or the text "true". It can only switch the setting
    // on, so a false value does not undo an earlier true.
    if ((match.IsBoolean() && match.ToBoolean()) || (match.IsNumber() && match.ToNumber() != 0.0) ||
        (match.IsString() && match.EqualsString("true")))
        m_MatchSizeToLabel = true;

    // 15.
    const LuaVar label = description.Get("label");
    if (label.IsTable()) {
        if (ObjectFactory* factory = ObjectFactory::GetMain()) {
            // The description goes to the factory as it is, without the default class that
            // SetLabelFromValue fills in. An object that is not a Label is not used.
            SmartPtr<Label> made = SmartPtrCast<Label>(factory->CreateObjectFromDescription(label));
            if (made) SetLabel(made);
        }
    }

    // 16.
    if (m_MatchSizeToLabel) MatchSizeToLabel();
}

// Adds an "enabled" change to what the base can animate. If the key is present, the modifier that
// sets it is the one returned, in place of the base's result.
std::shared_ptr<Modifier> Button::CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) {
    std::shared_ptr<Modifier> result = BorderSprite::CreateModifier(tree, description, durationMs);
    bool enabled = false;
    if (description.IsTable() && description.TryGetBool("enabled", enabled)) {
        // The modifier may outlive the button, so it holds a weak reference and does nothing once
        // the button is gone.
        WeakPtr<Button> self(this);
        result = tree.AddModifier(this, CreateFunctionModifier([self, enabled]() {
                                      if (SmartPtr<Button> button = self.Lock()) button->SetEnabled(enabled);
                                  }),
                                  durationMs);
    }
    return result;
}

// The state is printed as the sum of its flags, so 3 means highlight and pressed. Some labels
// differ from the member they show: m_FeedbackFlashTimer prints m_FlashTimer.
void Button::DebugDump() {
    DebugPrint("+++++Button: %s+++++\n", GetName().c_str());
    DebugPrint("\t State: %i\n", m_State);
    DebugPrint("\t Sounds: %s\n", m_Sounds.ToDebugString().c_str());
    DebugPrint("\t SetFrameToInputState: %s\n", TrueFalse(m_SetFrameToInputState));
    DebugPrint("\t HasHighlightFrame: %s\n", TrueFalse(m_HasHighlightFrame));
    DebugPrint("\t HasPressedDownFrame: %s\n", TrueFalse(m_HasPressedDownFrame));
    DebugPrint("\t HasDisabledFrame: %s\n", TrueFalse(m_HasDisabledFrame));
    DebugPrint("\t FireOnDown: %s\n", TrueFalse(m_FireOnDown));
    DebugPrint("\t m_FeedbackFlashDuration: %i\n", m_FlashDuration);
    DebugPrint("\t m_BlockInputDuringFlash: %s\n", TrueFalse(m_BlockInputDuringFlash));
    DebugPrint("\t m_CurrentFeedbackAlpha: %f\n", m_CurrentFeedbackAlpha);
    DebugPrint("\t m_HighlightOverAlpha: %f\n", m_HighlightOverAlpha);
    DebugPrint("\t m_DownScale: %f\n", m_DownScale);
    DebugPrint("\t m_DoAutoModal: %s\n", TrueFalse(m_DoAutoModal));
    DebugPrint("\t m_FeedbackFlashTimer: %i\n", m_FlashTimer);
    DebugPrint("\t m_MatchSizeToContents: %s\n", TrueFalse(m_MatchSizeToLabel));
    DebugPrint("+++++++++++++++++++\n");
}

// ---------------------------------------------------------------------------
// Lua

void Button::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<BorderSprite>(state, "Button", "BorderSprite");
    RegisterLuaMethods(classTable);
}

void Button::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    // The Lua class has BorderSprite as its one base, so the methods of the other two C++ bases
    // must be added to the table here.
    iInputListener::RegisterLuaMethods(classTable);
    iHitMask::RegisterLuaMethods(classTable);

    LuaClassBinder<Button> bind(state, classTable);
    // The last two names are the property to write and the property to read. Each call fills one
    // side and passes nullptr for the other, so "enabled" is completed by the isEnabled binding
    // that follows.
    BindMethodProperty(
        bind, "setEnabled", [](Button* self, bool enabled) { self->SetEnabled(enabled); }, "enabled", nullptr);
    BindMethodProperty(
        bind, "isEnabled", [](Button* self) -> bool { return self->IsEnabled(); }, nullptr, "enabled");
    bind.Setter("label", [](Button* self, const LuaVar& value) { self->SetLabelFromValue(value); });
    BindMethodProperty(
        bind, "getLabel",
        [](Button* self) -> LuaVar {
            const SmartPtr<Label>& label = self->GetLabel();
            // Scripts receive the label's own table, so changes they make reach the label. Without
            // a label they get an empty value on the same Lua state.
            return label ? label->GetTable() : LuaVar(self->GetTable().GetState());
        },
        nullptr, "label");
    BindMethodProperty(
        bind, "setCaption", [](Button* self, const utf8string& text) { self->SetCaption(text); }, "text", nullptr);
    BindMethodProperty(
        bind, "getText", [](Button* self) -> utf8string { return self->GetText(); }, nullptr, "text");
    bind.Setter("highlightAlpha", [](Button* self, float alpha) { self->SetHighlightOverAlpha(alpha); });
    bind.Property(
        "downScale", [](Button* self) -> float { return self->GetDownScale(); },
        [](Button* self, float scale) { self->SetDownScale(scale); });
    bind.Setter("setFrameToInputState", [](Button* self, bool on) { self->SetFrameToInputState(on); });
    bind.Method("setSoundId",
                [](Button* self, const utf8string& kind, const utf8string& name) { self->SetSound(kind, name); });
}

}  // namespace KX
