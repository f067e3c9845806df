#pragma once
// HostedMinigame: what every game the minigame frame hosts shares beyond the
// base. The frame forwards presses and releases only, never moves, so a game
// reads the pointer from the input handler; its play field is made from its
// table through the object factory into the frame; and a game whose
// description cannot be played is still made, so the frame can end it as
// failed at once instead of leaving a patient's order hanging.

#include "engine/math/Point_t.h"
#include "engine/widgets/Callback.h"
#include "source/minigames/Minigame.h"

namespace KX {
class Button;
class Sprite;
}  // namespace KX

class HostedMinigame : public Minigame, public Callback {
public:
    // The games whose buttons only show answer a click by asking the frame
    // whether play runs, and change nothing.
    void OnClick(int id) override;

    // Whether the frame runs the game (not paused, ended or on a tutorial page).
    bool IsActive() const;
    // A description that cannot be played: the frame ends the game failed.
    bool IsUnplayable() const { return m_Unplayable; }

protected:
    // The game of class `Game` for the frame, from its table's variation for
    // the difficulty: the common keys, then `build` on it (false when the
    // game cannot be made at all), then the hosted setup. Empty without a
    // frame or a variation.
    template <class Game, class Build>
    static KX::SmartPtr<Game> BuildHosted(MinigameDialog* host, const char* table, const KX::utf8string& difficulty,
                                          Build build) {
        KX::SmartPtr<Game> game(new Game());
        if (!host || !game->ChooseVariation(host, table, difficulty)) return KX::SmartPtr<Game>();
        game->ReadCommonKeys();
        if (!build(*game)) return KX::SmartPtr<Game>();
        game->FinishHostedSetup();
        return game;
    }

    // The pointer in the frame's coordinates; false while the handler has
    // no position (its sentinel).
    bool ReadPointerInFrame(KX::Pointf& at) const;
    // A node of the play field from its description, added to the parent
    // (the frame when none); empty for a nil description or one the factory
    // cannot make.
    KX::SmartPtr<KX::Sprite> MakeFieldSprite(const KX::LuaVar& description, KX::GameNode* parent = nullptr);
    // A button of the play field: its class is set to "Button" (or, with
    // ownClass, the description's class is kept, "Button" when it names
    // none), it keeps a fixed frame, has no click flash and tells this game
    // `id` when clicked. A node of another class is not made into one: empty.
    KX::SmartPtr<KX::Button> MakeFieldButton(const KX::LuaVar& description, int id, bool fireOnDown,
                                             bool ownClass = false);
    // Logs why the description cannot be played (`where` names the game's
    // constructor) and marks the game for the frame to end as failed.
    void MarkUnplayable(const char* where, const char* format, ...);

private:
    bool m_Unplayable = false;
};
