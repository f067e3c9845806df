#pragma once
// KX::Button: the engine's clickable widget. A nine-slice sprite that shows
// one frame per input state (normal, highlight, pressed, disabled), takes
// mouse and fire-key input as an input listener, may restrict its hit area to
// a pixel mask, plays its sounds, may carry a centred label, and fires its
// click: the "onClick" handler of its Lua table, then an optional listener.
//
// With a flash, a click first lights the button up for the flash's length
// (holding the input handler's lock, so that all input in between is
// dropped) and reaches its handlers only when the flash ends. Scripts create
// it as the class "Button".

#include <cstdint>
#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/Lockable.h"
#include "engine/framework/CursorRequest.h"
#include "engine/framework/KeyStroke.h"
#include "engine/framework/iInputListener.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/iHitMask.h"

class Callback;

namespace KX {

class Label;
class ParticleLibrary;

class Button : public BorderSprite, public iInputListener, public iHitMask {
public:
    // State flags.
    static constexpr int kHighlight = 1;
    static constexpr int kPressed = 2;
    static constexpr int kDisabled = 4;
    static constexpr int kChecked = 8;
    // What "flash" = true stands for.
    static constexpr int kDefaultFlashMs = 372;

    explicit Button(float x = 0.0f, float y = 0.0f, const std::shared_ptr<Image>& image = nullptr);
    // Copies the settings, not the listener, the frame lock, the highlight
    // image or the label; the cursor request starts fresh.
    Button(const Button& other);
    ~Button() override;

    // --- GameNode and Sprite (also the listener's and the mask's slots) ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    void Render(Graphics& graphics) override;
    void RenderAfterChildren(Graphics& graphics) override;
    bool IsInside(float x, float y) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;
    void Tick(int elapsedMs) override;
    LuaTableRef GetClickHandler() override;
    std::shared_ptr<Modifier> CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) override;
    void SetImage(const std::shared_ptr<Image>& image) override;
    void Setup(const LuaVar& description) override;
    // Both keep the label where it was relative to the centre.
    void SetSize(float width, float height) override;
    void StretchToSize(float width, float height) override;
    // The label keeps its place on the button whatever point anchors it.
    void SetAnchorKind(int kind) override;
    void SetAnchor(const AnchorPoint& anchor) override;

    // --- the button's own virtual operations ---
    virtual void UpdateFrameToInputState();
    virtual bool HasFrameForState(int state) const;
    virtual void SetEnabled(bool enabled);
    virtual void SetFireOnDown(bool on) { m_FireOnDown = on; }
    virtual void SetStateFlag(int flag, bool on);
    // "click", "over" or "disabled", from the sounds table.
    virtual void PlaySound(const utf8string& kind);
    // Releases the input lock and runs the handlers.
    virtual void Click();
    virtual void DebugDump();
    // Sound, particles, then the flash or the click at once; true.
    virtual bool FireClick(float x, float y);

    // --- iInputListener ---
    bool OnKeyDown(const KeyboardMessageData& key) override;
    bool OnKeyUp(const KeyboardMessageData& key) override;
    bool OnChar(const KeyboardMessageData& key) override;
    bool OnMouseMove(const MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;
    bool OnCancel() override { return false; }
    bool KeepsChildrenInputState() const override { return false; }

    // --- iHitMask ---
    std::shared_ptr<ImageFrame> GetHitMaskFrame() override;

    // --- label ---
    // Replaces the label (none removes it), fits it between the borders and
    // adds it as a child.
    void SetLabel(const SmartPtr<Label>& label);
    const SmartPtr<Label>& GetLabel() const { return m_Label; }
    // A label object, or a description of one (class "Label" unless it names another).
    void SetLabelFromValue(const LuaVar& value);
    void SetCaption(const utf8string& text);
    utf8string GetText() const;
    // Grows the button to enclose itself and its descendants.
    void MatchSizeToLabel();

    // --- settings ---
    bool IsEnabled() const { return (m_State & kDisabled) == 0; }
    int GetState() const { return m_State; }
    void SetHighlightImage(const utf8string& name);
    // Shares another button's highlight: a copy does not take it.
    void SetHighlightImage(const std::shared_ptr<Image>& image) { m_HighlightImage = image; }
    const std::shared_ptr<Image>& GetHighlightImage() const { return m_HighlightImage; }
    // An empty name removes the entry.
    void SetSound(const utf8string& kind, const utf8string& name);
    const LuaVar& GetSounds() const { return m_Sounds; }
    // A key from "#" and a hexadecimal number, or the text's first character.
    void AddFireKey(const utf8string& key);
    const KXVector<KeyStroke>& GetFireKeys() const { return m_FireKeys; }
    void SetClickListener(Callback* listener, int id) {
        m_ClickListener = listener;
        m_ListenerId = id;
    }
    void SetFrameLocked(bool locked) { m_FrameLocked = locked; }
    void SetFlashDuration(int ms) { m_FlashDuration = ms; }
    int GetFlashDuration() const { return m_FlashDuration; }
    int GetFlashTimer() const { return m_FlashTimer; }
    void SetBlockInputDuringFlash(bool on) { m_BlockInputDuringFlash = on; }
    bool HoldsInputLock() const { return m_InputLock.IsHeld(); }
    void SetClickParticles(const std::shared_ptr<ParticleLibrary>& library) { m_ClickParticles = library; }
    void SetDoAutoModal(bool on) { m_DoAutoModal = on; }
    void SetHighlightOverAlpha(float alpha) { m_HighlightOverAlpha = alpha; }
    void SetDownScale(float scale) { m_DownScale = scale; }
    float GetDownScale() const { return m_DownScale; }
    void SetFrameToInputState(bool on) { m_SetFrameToInputState = on; }
    void SetMatchSizeToLabel(bool on) { m_MatchSizeToLabel = on; }
    float GetCurrentFeedbackAlpha() const { return m_CurrentFeedbackAlpha; }
    void SetCurrentFeedbackAlpha(float alpha) { m_CurrentFeedbackAlpha = alpha; }
    CursorRequest& GetCursorRequest() { return m_CursorRequest; }

    // --- Lua ---
    class ButtonFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    bool MatchesFireKey(const KeyboardMessageData& key) const;
    // The smallest alpha of the button and its sprite ancestors, and whether
    // they are all visible.
    bool IsShownForInput() const;
    void UpdateModal(float x, float y);
    void ClearCursorRequest();
    void SetCursorActive(bool active);
    // Draws the subtree once more, lit by the flash.
    void RenderFlashPass(Graphics& graphics);
    // Moves the label as far as the button's centre moved in its own
    // coordinates (a new size or anchor), from where it was before.
    void KeepLabelCentred(const Pointf& centreBefore);

    Callback* m_ClickListener = nullptr;
    int m_ListenerId = 0;
    bool m_FrameLocked = false;
    CursorRequest m_CursorRequest{2};
    int m_State = 0;
    LuaVar m_Sounds;
    KXVector<KeyStroke> m_FireKeys;
    bool m_SetFrameToInputState = true;
    bool m_HasHighlightFrame = true;
    bool m_HasPressedDownFrame = true;
    bool m_HasDisabledFrame = true;
    bool m_FireOnDown = false;
    std::shared_ptr<ParticleLibrary> m_ClickParticles;
    std::shared_ptr<Image> m_HighlightImage;
    LockHolder m_InputLock;
    int m_FlashDuration = -1;
    bool m_BlockInputDuringFlash = true;
    float m_CurrentFeedbackAlpha = 0.0f;
    SmartPtr<Label> m_Label;
    float m_HighlightOverAlpha = 0.0f;
    float m_DownScale = 1.0f;
    bool m_DoAutoModal = false;
    int m_FlashTimer = 0;
    bool m_MatchSizeToLabel = false;
    bool m_ScaledDown = false;
    float m_SavedScaleX = 1.0f;
    float m_SavedScaleY = 1.0f;
    float m_SavedX = 0.0f;
    float m_SavedY = 0.0f;
    float m_SavedAlpha = 1.0f;
    int m_SavedBlendMode = 0;
    // Set while the flash pass draws the button's subtree.
    bool m_InFlashPass = false;
};

// Registered under "Button".
class Button::ButtonFactory : public FactoryFor<Button> {};

}  // namespace KX
