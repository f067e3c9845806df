// The winners of the bandaid, germ match, laser, removal, ultrasound and
// vitamin games: each does what the game's tutorial page tells a player,
// at the places the game reports for its nodes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/minigames/Bandaid.h"
#include "source/minigames/GermMatch.h"
#include "source/minigames/Laser.h"
#include "source/minigames/Removal.h"
#include "source/minigames/Ultrasound.h"
#include "source/minigames/Vitamin.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace DemoWin {
// Named apart: the folder's tests build as one unit, so names of an
// unnamed namespace would meet those of the other winners.
namespace FirstGames {

// Frames a game that is won by following something may take: longer than
// any demo variation's time.
constexpr int kMostFramesOfPlay = 4000;

// The middle of the node's picture in the frame's coordinates: where a
// player clicks it.
KX::Pointf MiddleInFrame(MinigameDialog& frame, KX::Sprite* node) {
    const KX::Pointf middle = node->GetGlobalCenter();
    return KX::Pointf(middle.x - frame.GetX(), middle.y - frame.GetY());
}

void Click(FrameInput& input, KX::Pointf at) {
    input.Press(at);
    input.Release(at);
}

template <class Game>
Game* Playing(MinigameDialog& frame, const char* name) {
    auto* game = dynamic_cast<Game*>(frame.GetMinigame());
    if (!game) ADD_FAILURE() << "the frame runs no " << name << " game";
    return game;
}

// Each bandaid, taken at its middle, onto a free scratch of its shape and
// mirroring.
void WinBandaid(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<Bandaid>(frame, "bandaid");
    if (!game) return;
    std::vector<bool> covered;
    for (int s = 0; game->GetScratch(s); ++s) covered.push_back(false);
    for (int id = 0; id < game->GetBandaidCount(); ++id) {
        SCOPED_TRACE(id);
        KX::Button* bandaid = game->GetBandaid(id);
        int target = -1;
        for (int s = 0; s < static_cast<int>(covered.size()) && target < 0; ++s) {
            KX::Sprite* scratch = game->GetScratch(s);
            if (!covered[s] && scratch->GetFrame() == bandaid->GetFrame() &&
                scratch->IsFlippedHorizontally() == bandaid->IsFlippedHorizontally() &&
                scratch->IsFlippedVertically() == bandaid->IsFlippedVertically())
                target = s;
        }
        ASSERT_GE(target, 0) << "no free scratch fits the bandaid";
        covered[target] = true;
        input.Press(MiddleInFrame(frame, bandaid));
        ASSERT_EQ(game->GetHeld(), id) << "the press did not pick the bandaid up";
        // Let go where the player sees the scratch: its picture's middle.
        const KX::Pointf onto = MiddleInFrame(frame, game->GetScratch(target));
        input.MoveTo(onto);
        input.Release(onto);
        EXPECT_EQ(game->GetPlacedCount(), id + 1);
    }
}

// Every germ of a kind with a counter; the counter at position k counts
// kind k.
void WinGermMatch(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<GermMatch>(frame, "germ match");
    if (!game) return;
    for (int id = 0; id < game->GetGermCount(); ++id) {
        const int kind = game->GetGermKind(id);
        if (kind < 0 || kind >= game->GetCounterCount()) continue;
        SCOPED_TRACE(id);
        const int found = game->GetFound();
        Click(input, MiddleInFrame(frame, game->GetGerm(id)));
        EXPECT_EQ(game->GetFound(), found + 1);
    }
    EXPECT_EQ(game->GetFound(), game->GetToFind());
}

// The head dragged onto the tattoo locks on; then the knob to the middle of
// the zone, as the ring shows it, and let go, once a tattoo.
void WinLaser(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<Laser>(frame, "laser");
    if (!game) return;
    input.Press(game->GetTarget()->GetLocation());
    input.MoveTo(game->GetTattoo()->GetLocation());
    input.Release(game->GetTattoo()->GetLocation());
    ASSERT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
    const float bar = game->GetSliderBar()->GetX();
    const float travel = game->GetSliderBar()->GetWidth() - game->GetSlider()->GetWidth();
    const KX::Pointf zone(game->GetTarget()->GetX() + bar - travel / 2.0f + travel * (game->GetZoneCentre() + 0.05f),
                          game->GetTarget()->GetY());
    for (int hit = 0; hit < game->GetTattooCount(); ++hit) {
        input.Press(zone);
        input.MoveTo(zone);
        EXPECT_TRUE(game->IsInGreenZone());
        input.Release(zone);
    }
}

// Each splinter in turn, pressed just behind and pulled out the way its
// arrow shows: turned for upright splinters, mirrored for those pulled
// toward smaller coordinates.
void WinRemoval(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<Removal>(frame, "removal");
    if (!game) return;
    for (int i = 0; i < game->GetTaskCount(); ++i) {
        SCOPED_TRACE(i);
        KX::Sprite* arrow = game->GetArrow();
        const bool upright = arrow->GetRotation() != 0.0f;
        const float way = arrow->IsFlippedHorizontally() ? -1.0f : 1.0f;
        const KX::Pointf at = game->GetItem(i)->GetLocation();
        const KX::Pointf behind = upright ? KX::Pointf(at.x, at.y - 20.0f * way) : KX::Pointf(at.x - 20.0f * way, at.y);
        const KX::Pointf out = upright ? KX::Pointf(at.x, at.y + 400.0f * way) : KX::Pointf(at.x + 400.0f * way, at.y);
        input.Press(behind);
        ASSERT_TRUE(game->IsDragging());
        input.MoveTo(out);
        input.Release(out);
        EXPECT_EQ(game->GetRemoved(), i + 1);
    }
}

// The probe held down and kept over the drifting heart until the scans are
// done.
void WinUltrasound(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<Ultrasound>(frame, "ultrasound");
    if (!game) return;
    input.Press(game->GetHeart()->GetLocation());
    for (int frames = 0; frames < kMostFramesOfPlay && frame.GetState() == MinigameDialog::kStateRunning; ++frames)
        input.MoveTo(game->GetHeart()->GetLocation());
    input.Release(game->GetHeart()->GetLocation());
    EXPECT_EQ(game->GetScansDone(), game->GetScansNeeded());
}

// The vitamins in the order of their places.
void WinVitamin(MinigameDialog& frame, FrameInput& input) {
    auto* game = Playing<Vitamin>(frame, "vitamin");
    if (!game) return;
    for (int place = 1; place <= game->GetNumberOfButtons(); ++place) {
        SCOPED_TRACE(place);
        int id = 0;
        while (id < game->GetButtonCount() && game->GetCorrectValue(id) != place) ++id;
        ASSERT_LT(id, game->GetButtonCount()) << "no vitamin has that place";
        Click(input, MiddleInFrame(frame, game->GetButton(id)));
        EXPECT_EQ(game->GetCorrectClicks(), place);
    }
}

}  // namespace FirstGames

const std::map<std::string, Winner>& FirstWinners() {
    static const std::map<std::string, Winner> winners = {
        {"bandaid", FirstGames::WinBandaid},       {"germmatch", FirstGames::WinGermMatch},
        {"laser", FirstGames::WinLaser},           {"removal", FirstGames::WinRemoval},
        {"ultrasound", FirstGames::WinUltrasound}, {"vitamin", FirstGames::WinVitamin},
    };
    return winners;
}

}  // namespace DemoWin
