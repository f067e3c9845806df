/*
 * Edits text shown by a child Label, with a caret, a selection, the clipboard, a character filter,
 * a password mask and limits on length and width. Key and mouse handlers turn events into
 * InsertText, DeleteAtCaret or MoveCaret; the first two pass the whole new text to ApplyText,
 * which updates the label and m_Text and fires textChanged. Caret and selection are character
 * indices into m_Text, and the x positions used for drawing are measured from the shown text,
 * which may be masked. Changes of focus run through ApplyFocus, which keeps the field and the
 * application in step.
 */
#include "engine/widgets/InputLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Keys.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LuaNodeValue.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

namespace {

// Shown once for each character of a password until another mask is set.
constexpr uint32_t kBullet = 0x2022;
// Messages are queued, not delivered at once.
constexpr int kQueued = 2;

const Color kDefaultSelectionColor(0.5f, 1.0f, 0.0f, 1.0f);

// Where a double click's word ends.
bool IsWordSeparator(uint32_t c) { return c == '\t' || c == '.' || c == ',' || c == ' '; }

// Gives one entry for each code point, so that text can be walked by character and not by byte.
std::vector<uint32_t> CodePoints(const utf8string& text) {
    std::vector<uint32_t> out;
    Utf8ToCodePoints(out, text.c_str());
    return out;
}

bool ControlDown() { return IsKeyDown(InputLabel::kKeyControl); }
bool ShiftDown() { return IsKeyDown(InputLabel::kKeyShift); }

GameWindowAbstract* ClipboardWindow() {
    Application* application = Application::GetMain();
    return application ? application->GetGameWindow().get() : nullptr;
}

}  // namespace

// A name's position is the number stored in m_Keyboard, so the order matters: "numberPad" is
// stored as 4.
const char* const InputLabel::kKeyboardNames[9] = {"default",  "ascii",        "numbersPunct", "url",       "numberPad",
                                                   "phonePad", "namePhonePad", "email",        "decimalPad"};

InputLabel::InputLabel() : InputLabel(nullptr, 0.0f, 0.0f, 0.0f, 0.0f) {}

InputLabel::InputLabel(const SmartPtr<Label>& label, float x, float y, float width, float height)
    : Sprite(x, y, width, height),
      m_PasswordMask(CodePointToString(kBullet)),
      m_SelectionColor(kDefaultSelectionColor),
      m_BorderColor(Color::Black),
      m_Label(label) {
    BindLuaClass("InputLabel");
    m_CursorRequest.SetOwner(this);
    if (m_Label) {
        // Switched off before any text is set, so that the text does not change the label's
        // height; Setup does the same for a label it is given.
        m_Label->SetAutoFitHeight(false);
        m_Label->SetText(m_Text);
    }
    UpdateCaret();
}

InputLabel::~InputLabel() {
    // A field going away leaves the focus holder empty and posts nothing: a
    // message would carry a pointer to a field that no longer exists.
    if (m_Focused) ApplyFocus(false, false);
    m_CursorRequest.Clear();
    // Cancelled first, so the animation tree stops driving the cursor sprite before the field lets
    // go of it.
    StopBlink();
    m_Cursor = nullptr;
    m_Caption = nullptr;
    m_Label = nullptr;
}

int InputLabel::Length() const { return m_Text.Length(); }

// ---------------------------------------------------------------------------
// Focus

void InputLabel::SetFocused(bool focused) { ApplyFocus(focused, true); }

void InputLabel::ApplyFocus(bool focused, bool post) {
    // The application tells the field it loses the focus while the field is
    // itself telling the application: that call has nothing left to do.
    if (m_TellingApplication) return;
    // Decides about the message alone. The rest runs on every call, even when the focus stays as
    // it was, and StartCursorBlink depends on that.
    const bool changed = focused != m_Focused;
    m_Focused = focused;
    if (m_Cursor) m_Cursor->SetVisible(focused);
    if (!focused) {
        // Losing the focus drops the selection and any drag, and puts the caret after the last
        // character, where typing goes on when the focus comes back.
        m_Caret = Length();
        m_SelectionStart = m_SelectionEnd = m_Caret;
        m_Dragging = false;
        UpdateCaret();
    }
    Application* application = Application::GetMain();
    if (!application) return;
    // The application may call back into other code that releases this field, and members are
    // still written below; the hold keeps the field alive until then.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    m_TellingApplication = true;
    if (focused)
        application->SetFocusedInputLabel(this);
    else
        application->UnfocusInputLabel(this);
    m_TellingApplication = false;
    // One message per change of focus, however often it is asked for.
    if (post && changed) {
        const int id = focused ? eMsgInputFocusGained : eMsgInputFocusLost;
        application->PostMessage(Message(id, std::make_shared<TemplateMessageData<InputLabel*>>(this)), kQueued);
    }
}

// ---------------------------------------------------------------------------
// Settings

void InputLabel::SetPassword(bool password) {
    m_Password = password;
    // The shown text follows at once, so a secret is never shown in clear.
    if (m_Label) m_Label->SetText(GetShownText());
    // The mask has other widths than the text, so the caret's place has to be measured again.
    UpdateCaret();
}

void InputLabel::SetPasswordMask(const utf8string& mask) {
    m_PasswordMask = mask;
    if (m_Password && m_Label) m_Label->SetText(GetShownText());
    UpdateCaret();
}

void InputLabel::SetBlinkDurations(int onMs, int offMs) {
    m_BlinkOn = onMs;
    m_BlinkOff = offMs;
    // Without a running blink the new times just wait for the next StartCursorBlink.
    if (m_Blink) RestartBlink();
}

void InputLabel::SetCursorImage(const std::shared_ptr<Image>& image) {
    // A null image takes the cursor away altogether; UpdateCaret then does nothing until another
    // image is set.
    if (!image) {
        StopBlink();
        if (m_Cursor) m_Cursor->SetObsolete(true);
        m_Cursor = nullptr;
        return;
    }
    // A later image reuses the same sprite, so there is one cursor however often the image
    // changes.
    if (!m_Cursor) m_Cursor = new Sprite(0.0f, 0.0f);
    m_Cursor->SetImage(image);
    AddChildShared(m_Cursor);
    StartCursorBlink();
    UpdateCaret();
}

void InputLabel::StopBlink() {
    if (m_Blink) AnimTree::CancelModifier(m_Blink);
    m_Blink.reset();
}

void InputLabel::RestartBlink() {
    // Without this the old modifier would go on working on the same sprite beside the new one.
    StopBlink();
    std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal();
    if (!m_Cursor || !tree) return;
    // A new blink goes straight to its end value: visible for the on time,
    // then hidden for the off time.
    m_Blink = std::make_shared<ModifierBlink>(0.0f, 1.0f, 0, 0, m_BlinkOn, m_BlinkOff, -1, false, Easing());
    tree->AddModifier(m_Cursor.Get(), m_Blink, 0);
}

void InputLabel::StartCursorBlink() {
    if (!m_Cursor) return;
    RestartBlink();
    // The focus does not change here: ApplyFocus runs again so that a new cursor sprite gets the
    // right visibility.
    SetFocused(m_Focused);
}

// ---------------------------------------------------------------------------
// Text

utf8string InputLabel::GetShownText() const {
    // The mask is repeated once for each character, and carets are measured on the result with the
    // indices of the real text. This holds for a mask of one character: "abc" under "*" shows
    // "***", and index 2 falls behind the second star.
    if (!m_Password) return m_Text;
    utf8string shown;
    for (int i = 0, n = Length(); i < n; ++i) shown += m_PasswordMask;
    return shown;
}

bool InputLabel::AcceptsChar(uint32_t codePoint) const {
    // An empty filter lets everything through; otherwise it lists the characters allowed. The font
    // check below keeps out characters the label could not draw, and is skipped while there is no
    // label or font.
    if (!m_Filter.IsEmpty() && !m_Filter.ContainsChar(codePoint)) return false;
    if (m_Label && m_Label->GetFont() && !m_Label->GetFont()->HasCharacter(codePoint)) return false;
    return true;
}

utf8string InputLabel::FilterText(const utf8string& text) const {
    utf8string kept;
    // Refused characters are dropped one by one and the rest is kept: with the filter "0123456789"
    // and a font that has the digits, "12-34" becomes "1234".
    for (uint32_t c : CodePoints(text))
        if (AcceptsChar(c)) kept.AppendCodePoint(c);
    return kept;
}

float InputLabel::GetCaretX(int index) const {
    if (!m_Label) return 0.0f;
    // Measures the first `index` characters as they are shown, so in a password field the caret
    // follows the mask.
    return m_Label->MeasureText(GetShownText(), 0, index, 0);
}

void InputLabel::ApplyText(const utf8string& text) {
    utf8string kept = FilterText(text);
    utf8string shown = kept;
    if (m_Password) {
        // Built here and not with GetShownText, which would mask the old m_Text.
        shown = utf8string();
        for (int i = 0, n = kept.Length(); i < n; ++i) shown += m_PasswordMask;
    }
    if (m_MaxWidth > 0 && m_Label) {
        // Both strings lose their last character together, so shown and real text stay in step.
        // With a limit of 100 and characters 12 wide, ten characters (120) are cut to eight (96).
        while (!shown.IsEmpty() && m_Label->MeasureText(shown, 0, -1, 0) > static_cast<float>(m_MaxWidth)) {
            shown = shown.Substring(0, shown.Length() - 1);
            kept = kept.Substring(0, kept.Length() - 1);
        }
    }
    // Set even when the text is unchanged, since the label may be showing something else, such as
    // the placeholder.
    if (m_Label) m_Label->SetText(shown);
    if (!(kept == m_Text)) {
        // Stored before the event, so a handler of textChanged already reads the new text.
        m_Text = kept;
        FireEvent("textChanged");
    }
    m_Caret = std::clamp(m_Caret, 0, Length());
    UpdateCaret();
}

// Puts the filtered text in place of the selection, or at the caret when nothing is selected. With
// "abcdef", the selection from 1 to 3 and "X", the copy becomes "adef", then "aXdef", and the
// caret ends at 2. An empty string just deletes the selection, which is how cutting works.
void InputLabel::InsertText(const utf8string& text) {
    const utf8string add = FilterText(text);
    utf8string copy = m_Text;
    const int length = copy.Length();
    int point = m_Caret;
    if (m_SelectionStart != m_SelectionEnd) {
        const int end = std::min(m_SelectionEnd, length);
        const int start = std::max(m_SelectionStart, 0);
        if (start < end && start < length && end > 0) copy.Erase(start, end - start);
        point = m_SelectionStart;
    }
    point = std::max(point, 0);
    if (point >= copy.Length())
        copy += add;
    else
        copy = copy.Substring(0, point) + add + copy.Substring(point);

    // An insertion that breaks a limit is refused whole, before any member has changed: five
    // characters pasted where three would fit add nothing. ApplyText, in contrast, shortens text
    // that is too wide. A limit of 0 or less means none.
    if (m_MaxLength > 0 && copy.Length() > m_MaxLength) return;
    if (m_MaxWidth > 0 && m_Label && m_Label->MeasureText(copy, 0, -1, 0) > static_cast<float>(m_MaxWidth)) return;

    m_Caret = std::clamp(point, 0, copy.Length());
    UpdateCaret();
    ApplyText(copy);
    // Counts the filtered text and not what was offered, and is clamped because ApplyText may have
    // shortened the result.
    m_Caret = std::clamp(point + add.Length(), 0, Length());
    UpdateCaret();
    m_SelectionStart = m_SelectionEnd = m_Caret;
    m_Dragging = false;
}

void InputLabel::DeleteAtCaret(bool backwards) {
    if (m_Text.IsEmpty()) return;
    int start = m_SelectionStart;
    int end = m_SelectionEnd;
    // Without a selection the range is one character. In "abc" with the caret at 2, Backspace
    // removes 1 to 2 and leaves "ac", while Delete removes 2 to 3 and leaves "ab". Backspace at
    // the start and Delete at the end give a range that the tests below reject, so the text stays.
    if (start == end) {
        start = backwards ? m_Caret - 1 : m_Caret;
        end = start + 1;
    }
    utf8string copy = m_Text;
    const int length = copy.Length();
    end = std::min(end, length);
    start = std::max(start, 0);
    if (start < end && start < length && end > 0) copy.Erase(start, end - start);
    m_Caret = std::clamp(start, 0, copy.Length());
    UpdateCaret();
    ApplyText(copy);
    m_SelectionStart = m_SelectionEnd = m_Caret;
    m_Dragging = false;
}

void InputLabel::MoveCaret(int index, bool extend, bool collapse) {
    const int old = m_Caret;
    m_Caret = std::clamp(index, 0, Length());
    if (extend) {
        // The end of the selection where the caret stood moves along with it. With 2 to 5 selected
        // and the caret at 5, moving to 4 leaves 2 to 4; with the caret at 2, moving to 3 leaves 3
        // to 5. Moving from 2 to 7 passes the other end: the pair becomes 7 and 5, and the swap
        // below makes it 5 to 7.
        if (old == m_SelectionStart && m_Caret < m_SelectionStart)
            m_SelectionStart = m_Caret;
        else if ((old == m_SelectionEnd && m_Caret > m_SelectionEnd) || old != m_SelectionStart)
            m_SelectionEnd = m_Caret;
        else
            m_SelectionStart = m_Caret;
        if (m_SelectionEnd < m_SelectionStart) std::swap(m_SelectionStart, m_SelectionEnd);
        m_SelectionStartX = GetCaretX(m_SelectionStart);
        m_SelectionEndX = GetCaretX(m_SelectionEnd);
    } else if (collapse) {
        // A move without extending drops the selection and ends a drag, so a caller that starts a
        // drag has to set the flag after this call.
        m_SelectionStart = m_SelectionEnd = m_Caret;
        m_Dragging = false;
    }
    UpdateCaret();
}

int InputLabel::CaretIndexAt(float x, float y) const {
    const int length = Length();
    if (length == 0 || !m_Label) return 0;
    Matrix3x3 matrix;
    m_Label->GetScreenToLocalMatrix(matrix);
    // The text begins at minus the anchor in the label's own space, so adding the anchor gives a
    // distance from the start of the text, comparable with GetCaretX.
    const float px = matrix.Apply(x, y).x + m_Label->GetAnchor().x;
    if (px <= 0.0f) return 0;
    for (int i = 0; i <= length; ++i) {
        // Finds the first caret position past the point and takes the nearer of it and the one
        // before. With positions 0, 10 and 20, a point at 14 gives 1 and one at 16 gives 2; the
        // tie at 15 goes to the right. A point past the last position gives the text's length.
        const float cx = GetCaretX(i);
        if (cx > px) {
            if (i == 0) return 0;
            return px - GetCaretX(i - 1) < cx - px ? i - 1 : i;
        }
    }
    return length;
}

utf8string InputLabel::GetSelectedText() const {
    // Needs the start not to lie after the end, which MoveCaret and UpdateSelectionX ensure by
    // swapping.
    return m_Text.Substring(m_SelectionStart, m_SelectionEnd - m_SelectionStart);
}

// Has to be called after the selection indices are written directly: RenderSelection draws from
// the stored x positions and does not measure again.
void InputLabel::UpdateSelectionX() {
    if (m_SelectionEnd < m_SelectionStart) std::swap(m_SelectionStart, m_SelectionEnd);
    m_SelectionStartX = GetCaretX(m_SelectionStart);
    m_SelectionEndX = GetCaretX(m_SelectionEnd);
}

void InputLabel::UpdateCaret() {
    if (!m_Cursor || !m_Label) return;
    float x = GetCaretX(m_Caret) + m_Label->GetOriginX() - m_Label->GetAnchor().x;
    // The cursor's extra x offset applies just behind a character; at the start of the text it is
    // left out.
    if (m_Caret > 0) x += m_CursorX;
    const float y = m_Label->GetOriginY() + m_CursorY;
    // Callers run this after nearly any change, so the comparison keeps a caret that has not moved
    // from starting its blink over each time.
    if (m_Cursor->GetX() != x || m_Cursor->GetY() != y) {
        m_Cursor->SetLocation(x, y);
        // The caret shows solid right after it moves.
        if (m_Blink) RestartBlink();
    }
    AddChildShared(m_Cursor);
}

void InputLabel::SelectWordAt(int index) {
    const std::vector<uint32_t> text = CodePoints(m_Text);
    const int length = static_cast<int>(text.size());
    int start = 0;
    // The index may equal the length when the click lands behind the text, so the search starts at
    // the last character at most. In "one two", index 5 runs back to the space at 3 and starts the
    // word at 4; index 1 finds no separator and starts at 0, and its end is 4, with the space
    // included.
    for (int i = std::min(index, length - 1); i >= 0; --i) {
        if (IsWordSeparator(text[i])) {
            start = i + 1;
            break;
        }
    }
    int end = length;
    for (int i = std::max(index, 0); i < length; ++i) {
        if (IsWordSeparator(text[i])) {
            // A full stop or comma ends the word; a space stays with it.
            end = (text[i] == '.' || text[i] == ',') ? i : i + 1;
            break;
        }
    }
    // A click in front of a leading full stop or comma finds an end of 0; the selection then runs
    // to the end of the text, so ".com" selects "com".
    if (end == 0) end = length;
    m_SelectionStart = start;
    m_SelectionEnd = end;
    UpdateSelectionX();
    m_Caret = std::clamp(end, 0, length);
    UpdateCaret();
    // Tells the release of the button not to stretch the selection to the mouse; the next press
    // clears it.
    m_WordSelected = true;
}

void InputLabel::CopyToClipboard(const utf8string& text) const {
    // The text of a password field does not go to the clipboard, so cutting there just deletes.
    if (!m_Password) WriteClipboardText(ClipboardWindow(), text);
}

// ---------------------------------------------------------------------------
// Keys

bool InputLabel::OnKeyDown(const KeyboardMessageData& key) {
    if (!m_Focused || !m_Label) return false;
    // Editing fires textChanged, and a handler may drop the last reference to this field while the
    // code below still uses it.
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    switch (key.keyCode) {
        case kKeyBackspace: m_BackspaceHeld = true; break;
        case kKeyDelete: m_DeleteHeld = true; break;
        case kKeyLeft: m_LeftHeld = true; break;
        case kKeyRight: m_RightHeld = true; break;
        default: break;
    }
    if (ControlDown()) {
        const bool hasSelection = m_SelectionStart != m_SelectionEnd;
        switch (key.character) {
            case 'A':
            case 'a':
                m_SelectionStart = 0;
                m_SelectionEnd = Length();
                UpdateSelectionX();
                m_Caret = Length();
                UpdateCaret();
                break;
            case 'C':
            case 'c': CopyToClipboard(hasSelection ? GetSelectedText() : m_Text); break;
            case 'V':
            // Pasted text passes the same filter and limits as typed text.
            case 'v': InsertText(ReadClipboardText(ClipboardWindow())); break;
            case 'X':
            case 'x':
                // With nothing selected, cutting takes the whole text, as copying does. Selecting
                // it first lets the InsertText call below remove it.
                if (!hasSelection) {
                    m_SelectionStart = 0;
                    m_SelectionEnd = Length();
                    UpdateSelectionX();
                }
                CopyToClipboard(GetSelectedText());
                InsertText(utf8string());
                break;
            default: break;
        }
    }
    // Works from the held flags and not from this event's key, so each key-down moves or deletes
    // once at most: Left comes first, then Right, Delete and Backspace.
    if (m_LeftHeld)
        MoveCaret(m_Caret - 1, ShiftDown(), true);
    else if (m_RightHeld)
        MoveCaret(m_Caret + 1, ShiftDown(), true);
    else if (m_DeleteHeld)
        DeleteAtCaret(false);
    else if (m_BackspaceHeld)
        DeleteAtCaret(true);
    // A focused field takes every key, including those it has no use for.
    return true;
}

bool InputLabel::OnKeyUp(const KeyboardMessageData& key) {
    if (!m_Focused || !m_Label) return false;
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    switch (key.keyCode) {
        case kKeyBackspace: m_BackspaceHeld = false; return true;
        case kKeyDelete: m_DeleteHeld = false; return true;
        case kKeyLeft: m_LeftHeld = false; return true;
        case kKeyRight: m_RightHeld = false; return true;
        case kKeyTab:
            // The focus is given up before the event, so a handler can pass it to the next field
            // without this one disturbing it afterwards. Enter and Escape keep the same order.
            SetFocused(false);
            FireEvent("onTab");
            return true;
        case kKeyEnter:
            SetFocused(false);
            FireEvent("onReturn");
            return true;
        case kKeyEscape:
            SetFocused(false);
            m_CursorRequest.SetActive(false);
            FireEvent("onEscape");
            return true;
        case kKeyEnd: MoveCaret(Length(), ShiftDown(), true); return true;
        case kKeyHome: MoveCaret(0, ShiftDown(), true); return true;
        default: return false;
    }
}

bool InputLabel::OnChar(const KeyboardMessageData& key) {
    if (!m_Focused || !m_Label) return false;
    // These keys can arrive as characters too. Their work is done in the key handlers, so here
    // they are taken without inserting anything.
    if (key.keyCode == kKeyBackspace || key.keyCode == kKeyControl || key.keyCode == kKeyEscape) return true;
    const uint32_t c = static_cast<uint32_t>(key.character);
    // Tested here although InsertText filters as well: a refused character would reach it as empty
    // text and delete the selection.
    if (AcceptsChar(c)) InsertText(CodePointToString(c));
    return true;
}

// ---------------------------------------------------------------------------
// Mouse

bool InputLabel::IsInside(float x, float y) { return Sprite::IsInside(x, y) || (m_Label && m_Label->IsInside(x, y)); }

bool InputLabel::OnMouseLeftDown(const MouseMessageData& mouse) {
    if (!m_Label) return false;
    SmartPtr<GameNode> hold = HoldIfOwned(this);
    m_WordSelected = false;
    if (IsInside(mouse.x, mouse.y)) {
        SetFocused(true);
        if (mouse.doubleClick) {
            SelectWordAt(CaretIndexAt(mouse.x, mouse.y));
        } else {
            MoveCaret(CaretIndexAt(mouse.x, mouse.y), ShiftDown(), true);
            // Set after MoveCaret, which clears the flag when it drops the selection.
            m_Dragging = true;
        }
    } else {
        SetFocused(false);
    }
    m_CursorRequest.SetActive(!IsObsolete() && m_Focused);
    // False even for a press inside, so the press can go on to other listeners; a focused field
    // needs to hear of a press outside it to give up the focus.
    return false;
}

bool InputLabel::OnMouseLeftUp(const MouseMessageData& mouse) {
    if (!m_Label) return false;
    if (m_Focused) {
        // A drag that ends outside the field keeps the focus; a release outside without a drag
        // gives it up.
        if (m_Dragging && !m_WordSelected)
            MoveCaret(CaretIndexAt(mouse.x, mouse.y), true, false);
        else if (!m_Dragging && !IsInside(mouse.x, mouse.y))
            SetFocused(false);
    }
    m_Dragging = false;
    return false;
}

bool InputLabel::OnMouseMove(const MouseMessageData& mouse) {
    if (!m_Label) return false;
    if (m_Focused && m_Dragging) MoveCaret(CaretIndexAt(mouse.x, mouse.y), true, false);
    // During a drag the cursor request stays active even when the mouse leaves the field.
    m_CursorRequest.SetActive(!IsObsolete() && ((m_Focused && m_Dragging) || IsInside(mouse.x, mouse.y)));
    return false;
}

void InputLabel::ResetInputState() { m_CursorRequest.Clear(); }

// ---------------------------------------------------------------------------
// Drawing

void InputLabel::Render(Graphics& graphics) {
    if (m_TouchToEdit && !m_Focused) return;
    Sprite::Render(graphics);
    if (m_Label && m_SelectionStart != m_SelectionEnd) RenderSelection(graphics);
}

void InputLabel::RenderSelection(Graphics& graphics) {
    graphics.ResetSettings();
    const std::shared_ptr<Font>& font = m_Label->GetFont();
    const float margin = font ? font->GetOutlineWidth() : 0.0f;
    const AnchorPoint& anchor = m_Label->GetAnchor();
    float x = margin + m_SelectionStartX - anchor.x;
    const float y = margin + static_cast<float>(m_TopOffset) - anchor.y;
    float w = m_SelectionEndX - m_SelectionStartX;
    const float h = m_Label->GetHeight() - static_cast<float>(m_BottomOffset + m_TopOffset);
    // The side offsets trim the highlight just where it touches the start or the end of the text.
    // With all text selected, a width of 50, a left offset of 3 and a right one of 2, the
    // rectangle starts 3 further right and is 45 wide.
    if (m_SelectionStart == 0) {
        x += static_cast<float>(m_LeftOffset);
        w -= static_cast<float>(m_LeftOffset);
    }
    if (m_SelectionEnd == Length()) w -= static_cast<float>(m_RightOffset);

    // Both transforms are brought up to date first, because their matrices are multiplied below.
    UpdateTransform();
    m_Label->UpdateTransform();
    graphics.PushTransform(GetLocalMatrix() * m_Label->GetLocalMatrix());
    graphics.SetColor(m_BorderColor);
    // One unit larger than the fill on each side, which leaves room for the border around it.
    graphics.SetClipRect(Rectf(x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f));
    graphics.DrawOutline(true);
    graphics.SetColor(m_SelectionColor);
    graphics.FillRectangle(Rectf(x, y, w, h));
    graphics.PopTransform();
    graphics.SetDrawn(true);
}

// ---------------------------------------------------------------------------
// Description

void InputLabel::SetPartFromValue(SmartPtr<Label>& part, const LuaVar& value) {
    SmartPtr<Label> made;
    const LuaNodeSource source = NodeFromLuaValue(value, made);
    if (source == LuaNodeSource::kNothing) return;
    // A description may name the label already in use; that one must not be marked obsolete.
    if (part && part != made) part->SetObsolete(true);
    part = made;
}

void InputLabel::Setup(const LuaVar& description) {
    Sprite::Setup(description);
    iInputListener::Setup(description);
    if (!description.IsTable()) return;

    // The label comes before the other keys: the filter asks its font, and the caret and the width
    // limit are measured with it.
    SetPartFromValue(m_Label, description.Get("label"));
    if (m_Label) {
        m_Label->SetTextFlags(0);
        m_Label->SetAutoFitHeight(false);
        if (!m_Label->GetParent()) AddChildShared(m_Label);
    }
    SetPartFromValue(m_Caption, description.Get("caption"));
    if (m_Caption && !m_Caption->GetParent()) AddChildShared(m_Caption);

    const LuaVar cursorImage = description.Get("cursorImage");
    std::shared_ptr<Image> image;
    if (cursorImage.IsString()) {
        utf8string name = cursorImage.ToString();
        utf8string section;
        // The section is joined to the name with a colon, so "cursor" with the section "blue" asks
        // for "cursor:blue".
        if (description.TryGetString("section", section) && !section.IsEmpty()) name = name + ":" + section;
        SetCursorImage(GetImageResource(name));
    } else if (SpriteLua::ImageFromLua(cursorImage, image) != SpriteLua::ObjectValue::kNone) {
        SetCursorImage(image);
    }

    utf8string text;
    // The description's own filter, maxLength and maxWidth are read after this, so they bear on
    // later edits and not on this first text.
    if (description.TryGetString("text", text)) ApplyText(text);
    ReadMaxLength(description.Get("maxLength"));
    if (description.TryGetString("filter", text)) SetFilter(text);
    bool flag = false;
    if (description.TryGetBool("focused", flag)) SetFocused(flag);
    // Masks the text already applied at once.
    if (description.TryGetBool("password", flag)) SetPassword(flag);
    if (description.TryGetString("passwordMask", text)) SetPasswordMask(text);

    float number = 0.0f;
    if (description.TryGetFloat("maxWidth", number)) m_MaxWidth = static_cast<int>(number);
    if (description.TryGetFloat("leftOffset", number)) m_LeftOffset = static_cast<int>(number);
    if (description.TryGetFloat("rightOffset", number)) m_RightOffset = static_cast<int>(number);
    if (description.TryGetFloat("topOffset", number)) m_TopOffset = static_cast<int>(number);
    if (description.TryGetFloat("bottomOffset", number)) m_BottomOffset = static_cast<int>(number);
    description.TryGetFloat("cursorX", m_CursorX);
    description.TryGetFloat("cursorY", m_CursorY);
    const LuaVar selectionColor = description.Get("selectionColor");
    // The colour keys change red, green and blue alone; the alpha has a key of its own and is kept
    // when that is missing.
    if (selectionColor.HasValue()) m_SelectionColor.SetRGB(Color(selectionColor));
    if (description.TryGetFloat("selectionAlpha", number)) m_SelectionColor.alpha = number;
    const LuaVar borderColor = description.Get("borderColor");
    if (borderColor.HasValue()) m_BorderColor.SetRGB(Color(borderColor));
    if (description.TryGetFloat("borderAlpha", number)) m_BorderColor.alpha = number;
    if (description.TryGetFloat("durationOn", number)) {
        float off = number;
        // Off falls back to the on time: a durationOn of 400 alone gives 400 and 400. A
        // durationOff without durationOn is not read.
        description.TryGetFloat("durationOff", off);
        SetBlinkDurations(static_cast<int>(number), static_cast<int>(off));
    }
    if (description.TryGetString("keyboard", text)) {
        for (int i = 0; i < static_cast<int>(std::size(kKeyboardNames)); ++i)
            if (text == kKeyboardNames[i]) m_Keyboard = i;
    }
    UpdateCaret();
    description.TryGetBool("touchToEdit", m_TouchToEdit);
    // Goes to the label alone and not to m_Text, so the next ApplyText replaces it. It has to stay
    // last, as the text and password keys above set the label too.
    if (description.TryGetString("placeholder", text) && !text.IsEmpty() && m_Label) m_Label->SetText(text);
}

// Lua reads a number as its text wherever text is asked for, so a length
// written as 16 holds as surely as one written as "16". A value beyond what a
// length can be is logged and changes nothing: converting it would be
// undefined.
void InputLabel::ReadMaxLength(const LuaVar& value) {
    if (!value.IsString() && !value.IsNumber()) return;
    // A fraction is cut off, so 16.9 gives 16. Text that holds no number reads as 0, which
    // InsertText treats as no limit.
    const double length = std::trunc(std::atof(value.ToString().c_str()));
    if (!std::isfinite(length) || std::fabs(length) > static_cast<double>(std::numeric_limits<int>::max())) {
        KX_LOG_ERROR("The text field \"%s\" has a maxLength of %s; its limit stays %d", GetName().c_str(),
                     value.ToString().c_str(), m_MaxLength);
        return;
    }
    m_MaxLength = static_cast<int>(length);
}

void InputLabel::Reset() {
    Sprite::Reset();
    iInputListener::Reset();
    // Done while text and cursor are still in place, since ApplyFocus uses both. The field lives
    // on here, so the message may be posted.
    if (m_Focused) ApplyFocus(false, true);
    m_Text = utf8string();
    m_Filter = utf8string();
    m_Password = false;
    m_PasswordMask = CodePointToString(kBullet);
    m_MaxLength = -1;
    m_Caret = 0;
    m_CursorX = m_CursorY = 0.0f;
    // Label and caption are given up, not emptied: until Setup supplies a new label, the key and
    // mouse handlers return at once.
    for (SmartPtr<Label>* part : {&m_Label, &m_Caption}) {
        if (*part) (*part)->SetObsolete(true);
        *part = nullptr;
    }
    if (m_Cursor) m_Cursor->SetObsolete(true);
    m_Cursor = nullptr;
    StopBlink();
    m_BlinkOn = m_BlinkOff = 0;
    m_Keyboard = 0;
    m_SelectionStart = m_SelectionEnd = 0;
    m_SelectionStartX = m_SelectionEndX = 0.0f;
    m_LeftOffset = m_TopOffset = m_RightOffset = m_BottomOffset = 0;
    m_SelectionColor = kDefaultSelectionColor;
    m_BorderColor = Color::Black;
    m_WordSelected = m_Dragging = false;
    m_MaxWidth = -1;
    m_CursorRequest.Clear();
    m_LeftHeld = m_RightHeld = m_DeleteHeld = m_BackspaceHeld = false;
    m_TouchToEdit = false;
}

// ---------------------------------------------------------------------------
// Lua

void InputLabel::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Sprite>(state, "InputLabel", "Sprite");
    RegisterLuaMethods(classTable);
}

void InputLabel::RegisterLuaMethods(LuaVar& classTable) { iInputListener::RegisterLuaMethods(classTable); }

}  // namespace KX
