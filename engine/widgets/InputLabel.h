#pragma once
// KX::InputLabel: the engine's single-line text entry field. A sprite that
// shows its text through a label it owns, with a blinking cursor sprite, a
// caret and a selection; it takes keys and the mouse as an input listener.
// It filters what may be typed (allowed characters, the font's glyphs, a
// maximum length and width), can mask its text as a password, copies, cuts
// and pastes through the clipboard, selects a word on a double click, fires
// "textChanged", "onReturn", "onEscape" and "onTab", and posts a message
// whenever it gains (1825) or loses (1826) the keyboard focus, of which the
// application keeps one holder. Scripts create it as the class "InputLabel".
//
// A field without a label has nothing to show or edit: it ignores input and
// draws only its own sprite.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/framework/CursorRequest.h"
#include "engine/framework/iInputListener.h"
#include "engine/graphics/Color.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class Label;
class ModifierBlink;

class InputLabel : public Sprite, public iInputListener {
public:
    // Key codes the field handles.
    enum : int {
        kKeyBackspace = 1,
        kKeyTab = 2,
        kKeyDelete = 4,
        kKeyEnter = 5,
        kKeyShift = 6,
        kKeyControl = 9,
        kKeyEscape = 16,
        kKeyEnd = 18,
        kKeyHome = 19,
        kKeyLeft = 20,
        kKeyRight = 22,
    };
    static constexpr int kDefaultBlinkMs = 500;
    // Names of the on-screen keyboard kinds, by value.
    static const char* const kKeyboardNames[9];

    InputLabel();
    InputLabel(const SmartPtr<Label>& label, float x, float y, float width, float height);
    ~InputLabel() override;

    // --- GameNode and Sprite (also the listener's slots) ---
    void Reset() override;
    void Render(Graphics& graphics) override;
    bool IsInside(float x, float y) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;
    void Setup(const LuaVar& description) override;
    void Describe(LuaVar& description) override { Sprite::Describe(description); }

    // --- iInputListener ---
    bool OnKeyDown(const KeyboardMessageData& key) override;
    bool OnKeyUp(const KeyboardMessageData& key) override;
    bool OnChar(const KeyboardMessageData& key) override;
    bool OnMouseMove(const MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;
    bool KeepsChildrenInputState() const override { return false; }

    void SetFocused(bool focused);
    // Shows the text masked at once when switched on.
    void SetPassword(bool password);
    void SetPasswordMask(const utf8string& mask);
    // The current text is not filtered again.
    void SetFilter(const utf8string& filter) { m_Filter = filter; }
    void SetBlinkDurations(int onMs, int offMs);
    void SetCursorImage(const std::shared_ptr<Image>& image);
    void SetMaxLength(int length) { m_MaxLength = length; }
    void SetMaxWidth(int width) { m_MaxWidth = width; }
    void SetTouchToEdit(bool on) { m_TouchToEdit = on; }

    // --- editing ---
    void ApplyText(const utf8string& text);
    void InsertText(const utf8string& text);
    void DeleteAtCaret(bool backwards);
    void MoveCaret(int index, bool extend, bool collapse);
    float GetCaretX(int index) const;
    int CaretIndexAt(float x, float y) const;
    utf8string GetSelectedText() const;
    utf8string FilterText(const utf8string& text) const;
    bool AcceptsChar(uint32_t codePoint) const;
    void UpdateCaret();
    void UpdateSelectionX();
    void StartCursorBlink();

    // --- state ---
    const utf8string& GetText() const { return m_Text; }
    // The password mask repeated per character, or the text itself.
    utf8string GetShownText() const;
    bool IsFocused() const { return m_Focused; }
    bool IsPassword() const { return m_Password; }
    int GetCaret() const { return m_Caret; }
    int GetSelectionStart() const { return m_SelectionStart; }
    int GetSelectionEnd() const { return m_SelectionEnd; }
    int GetMaxLength() const { return m_MaxLength; }
    int GetKeyboard() const { return m_Keyboard; }
    int GetBlinkOnMs() const { return m_BlinkOn; }
    int GetBlinkOffMs() const { return m_BlinkOff; }
    bool IsTouchToEdit() const { return m_TouchToEdit; }
    const SmartPtr<Label>& GetLabel() const { return m_Label; }
    const SmartPtr<Label>& GetCaption() const { return m_Caption; }
    Sprite* GetCursor() const { return m_Cursor.Get(); }
    const CursorRequest& GetCursorRequest() const { return m_CursorRequest; }

    // --- Lua ---
    class InputLabelFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    int Length() const;
    // Sets focus, cursor and caret; tells the application; posts the message
    // when the focus changed and post is set.
    void ApplyFocus(bool focused, bool post);
    // The description's "maxLength", as a number or as its text.
    void ReadMaxLength(const LuaVar& value);
    // Replaces the label or caption from a description value.
    void SetPartFromValue(SmartPtr<Label>& part, const LuaVar& value);
    void StopBlink();
    // The blink anew, visible first.
    void RestartBlink();
    void SelectWordAt(int index);
    void CopyToClipboard(const utf8string& text) const;
    void RenderSelection(Graphics& graphics);

    utf8string m_Text;
    utf8string m_Filter;
    bool m_Focused = false;
    bool m_Password = false;
    utf8string m_PasswordMask;
    bool m_LeftHeld = false;
    bool m_RightHeld = false;
    bool m_DeleteHeld = false;
    bool m_BackspaceHeld = false;
    bool m_Dragging = false;
    bool m_WordSelected = false;
    int m_SelectionStart = 0;
    int m_SelectionEnd = 0;
    int m_LeftOffset = 0;
    int m_TopOffset = 0;
    int m_RightOffset = 0;
    int m_BottomOffset = 0;
    float m_SelectionStartX = 0.0f;
    float m_SelectionEndX = 0.0f;
    Color m_SelectionColor;
    Color m_BorderColor;
    int m_MaxWidth = -1;
    int m_MaxLength = -1;
    int m_Caret = 0;
    SmartPtr<Sprite> m_Cursor;
    float m_CursorX = 0.0f;
    float m_CursorY = 0.0f;
    int m_BlinkOn = kDefaultBlinkMs;
    int m_BlinkOff = kDefaultBlinkMs;
    SmartPtr<Label> m_Label;
    std::shared_ptr<ModifierBlink> m_Blink;
    SmartPtr<Label> m_Caption;
    CursorRequest m_CursorRequest{3};
    int m_Keyboard = 0;
    bool m_TouchToEdit = false;
    // Set while the field tells the application, which calls back.
    bool m_TellingApplication = false;
};

// Registered under "InputLabel": no label, an empty rectangle.
class InputLabel::InputLabelFactory : public FactoryFor<InputLabel> {};

}  // namespace KX
