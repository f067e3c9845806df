/*
 * Gives hosted games their link to the frame: whether play runs, where the pointer is, and how
 * sprites and buttons get from a description into the frame. These helpers go through m_Host and
 * answer false or empty without one. MarkUnplayable only logs and raises a flag, so the caller's
 * building goes on unless it returns by itself.
 */
#include "source/minigames/HostedMinigame.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/InputHandler.h"
#include "engine/widgets/Button.h"
#include "source/cm/level/GameApp.h"
#include "source/dialogs/MinigameDialog.h"

void HostedMinigame::OnClick(int) { (void)IsActive(); }

bool HostedMinigame::IsActive() const { return m_Host && m_Host->IsMinigameActive(); }

bool HostedMinigame::ReadPointerInFrame(KX::Pointf& at) const {
    KX::Application* app = GetApp();
    if (!app || !app->GetInputHandler() || !m_Host) return false;
    const KX::Pointf pointer = app->GetInputHandler()->lastMousePosition;
    // One axis without a position is enough to reject the pointer, and `at` is then left
    // untouched.
    if (pointer.x == KX::InputHandler::kNoMousePosition || pointer.y == KX::InputHandler::kNoMousePosition)
        return false;
    at = KX::Pointf(pointer.x - m_Host->GetX(), pointer.y - m_Host->GetY());
    return true;
}

KX::SmartPtr<KX::Sprite> HostedMinigame::MakeFieldSprite(const KX::LuaVar& description, KX::GameNode* parent) {
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (description.IsNil() || !factory || !m_Host) return KX::SmartPtr<KX::Sprite>();
    KX::SmartPtr<KX::Sprite> sprite = KX::SmartPtrCast<KX::Sprite>(factory->CreateObjectFromDescription(description));
    // An object that is no sprite casts to empty and is not added.
    if (sprite) (parent ? parent : m_Host)->AddChild(sprite.Get());
    return sprite;
}

KX::SmartPtr<KX::Button> HostedMinigame::MakeFieldButton(const KX::LuaVar& description, int id, bool fireOnDown,
                                                         bool ownClass) {
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    if (description.IsNil() || !factory || !m_Host) return KX::SmartPtr<KX::Button>();
    // Works on a copy, since the class may be overwritten next and the caller's description has to
    // stay as it was.
    KX::LuaVar entry = description.Copy(1);
    if (!ownClass || !entry.Get("class").IsString()) entry["class"] = "Button";
    KX::SmartPtr<KX::Button> button = KX::SmartPtrCast<KX::Button>(factory->CreateObjectFromDescription(entry));
    if (!button) return button;
    button->SetFrameLocked(true);
    button->SetFlashDuration(0);
    button->SetFireOnDown(fireOnDown);
    button->SetClickListener(this, id);
    m_Host->AddChild(button.Get());
    return button;
}

void HostedMinigame::MarkUnplayable(const char* where, const char* format, ...) {
    char reason[512];
    va_list args;
    va_start(args, format);
    // A reason longer than 511 characters is cut and still terminated.
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    KX_LOG_ERROR("%s: %s; the game cannot be played and ends failed", where, reason);
    m_Unplayable = true;
}
