// Players for the blood pressure, lung, serum, sore spot, x-ray and yoga
// games. Each acts on what the screen shows: the needle where the gauge
// twitches, the circles, the recipe's signs, the spots that show under the
// lens, the bones out of place and the guide's pose. None reads a game's
// answer (a passcode, a reveal id, a hidden spot's place) that a player
// could not see.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/minigames/BloodPressure.h"
#include "source/minigames/Lung.h"
#include "source/minigames/SerumMatch.h"
#include "source/minigames/SoreSpot.h"
#include "source/minigames/XRay.h"
#include "source/minigames/Yoga.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace DemoWin {
// Named, not anonymous: the files of this folder compile as one unit, and
// the other players' file keeps helpers of its own.
namespace SecondPlay {

constexpr int kFrameMs = 16;

bool Running(const MinigameDialog& frame) { return frame.GetState() == MinigameDialog::kStateRunning; }

// The middle of the node's picture as drawn, in the frame's coordinates
// (whatever the node's anchor).
KX::Pointf MiddleOf(const MinigameDialog& frame, KX::Sprite* node) {
    const KX::Pointf a = node->LocalToGlobal(0.0f, 0.0f, true);
    const KX::Pointf b = node->LocalToGlobal(node->GetWidth(), node->GetHeight(), true);
    return KX::Pointf((a.x + b.x) / 2.0f - frame.GetX(), (a.y + b.y) / 2.0f - frame.GetY());
}

// The height in the frame's coordinates of the node's picture `down` units
// below its top.
float EdgeOf(const MinigameDialog& frame, KX::Sprite* node, float down) {
    return node->LocalToGlobal(0.0f, down, true).y - frame.GetY();
}

void Click(FrameInput& input, KX::Pointf at) {
    input.Press(at);
    input.Release(at);
}

template <class Game>
Game* GameOf(const MinigameDialog& frame, const char* what) {
    auto* game = dynamic_cast<Game*>(frame.GetMinigame());
    if (!game) ADD_FAILURE() << "the frame shows no " << what << " game";
    if (!Running(frame)) ADD_FAILURE() << "the " << what << " game does not run";
    return game && Running(frame) ? game : nullptr;
}

void ExpectWon(const MinigameDialog& frame, const char* what) {
    if (frame.GetState() != MinigameDialog::kStateEnded || !frame.WasSuccess())
        ADD_FAILURE() << "the " << what << " game was not won (frame state " << frame.GetState() << ")";
}

// --- blood pressure ---

// The dial's number k stands at 180 + 33 k degrees; the keypad reads 1 to 9
// then 0, left to right, row by row.
constexpr float kDialRestDegrees = 180.0f;
constexpr float kDialStepDegrees = 33.0f;
constexpr int kDialNumbers = 10;
// Between two readings the gauge rests longer than this; within a twitch it
// moves at nearly every frame.
constexpr int kGaugeQuietFrames = 6;
// A pump's rise takes 100 ms; the next squeeze follows once it has ended.
constexpr int kPumpBeatMs = 128;

int DialNumber(float rotation) {
    const float degrees = rotation * 180.0f / 3.1415927f;
    return static_cast<int>(std::lround((degrees - kDialRestDegrees) / kDialStepDegrees));
}

int KeyOfNumber(int number) { return (number + kDialNumbers - 1) % kDialNumbers; }

void WinBloodPressure(MinigameDialog& frame, FrameInput& input) {
    BloodPressure* game = GameOf<BloodPressure>(frame, "blood pressure");
    if (!game) return;
    KX::Sprite* gauge = game->GetGauge();
    KX::Sprite* needle = game->GetNeedle();
    const KX::Pointf bulb = MiddleOf(frame, game->GetPump());
    for (int squeeze = 0; squeeze < 40 && Running(frame) && game->GetPhase() == BloodPressure::kPhasePumping;
         ++squeeze) {
        Click(input, bulb);
        input.Wait(kPumpBeatMs);
    }
    // The numbers where the gauge starts to twitch, read off the needle.
    std::vector<int> numbers;
    KX::Pointf last = gauge->GetLocation();
    int quiet = kGaugeQuietFrames;
    for (int step = 0; step < 2000 && Running(frame) && game->GetPhase() == BloodPressure::kPhaseRelease; ++step) {
        input.Wait(kFrameMs);
        const KX::Pointf now = gauge->GetLocation();
        if (now != last) {
            if (quiet >= kGaugeQuietFrames) numbers.push_back(DialNumber(needle->GetRotation()));
            quiet = 0;
        } else {
            ++quiet;
        }
        last = now;
    }
    std::string read;
    for (int number : numbers) read += std::to_string(number) + " ";
    for (int number : numbers) {
        if (!Running(frame)) break;
        const KX::Rectf key = game->GetKey(KeyOfNumber(number));
        Click(input, KX::Pointf(key.x + key.width / 2.0f, key.y + key.height / 2.0f));
    }
    if (frame.GetState() != MinigameDialog::kStateEnded || !frame.WasSuccess())
        ADD_FAILURE() << "the gauge twitched at " << read << "for " << frame.GetCheckboxes().Count() << " boxes";
}

// --- lung ---

// Every circle sounds the same until clicked, and a wrong one costs nothing:
// listen at each in turn until every finding is found.
void WinLung(MinigameDialog& frame, FrameInput& input) {
    Lung* game = GameOf<Lung>(frame, "lung");
    if (!game) return;
    for (int id = 0; id < game->GetCircleCount() && Running(frame); ++id) {
        KX::Button* circle = game->GetCircle(id);
        if (circle->IsVisible()) Click(input, MiddleOf(frame, circle));
    }
    ExpectWon(frame, "lung");
}

// --- serum match ---

// The vials by id, and the sign picture of each colour.
const char* const kSerumColours[SerumMatch::kVialCount] = {"blue", "yellow", "purple", "orange", "red", "green"};

int VialOfSign(KX::Sprite* sign) {
    for (int id = 0; id < SerumMatch::kVialCount; ++id) {
        const std::shared_ptr<KX::Image> picture =
            KX::GetImageResource(KX::utf8string(kSerumColours[id]) + "_sign:serum_match_minigame");
        if (picture && picture == sign->GetImage()) return id;
    }
    return -1;
}

void WinSerumMatch(MinigameDialog& frame, FrameInput& input) {
    SerumMatch* game = GameOf<SerumMatch>(frame, "serum");
    if (!game) return;
    for (int i = 0; game->GetSign(i) && Running(frame); ++i) {
        const int vial = VialOfSign(game->GetSign(i));
        if (vial < 0) {
            ADD_FAILURE() << "sign " << i << " shows no vial's colour";
            continue;
        }
        if (game->GetVial(vial)->IsVisible()) Click(input, MiddleOf(frame, game->GetVial(vial)));
    }
    if (!game->IsFillingPhase()) {
        ADD_FAILURE() << "the serum does not fill after the recipe's vials";
        return;
    }
    // Hold on the barrel until the serum's lower edge reaches the green mark.
    KX::Sprite* serum = game->GetSerum();
    const KX::Pointf barrel(MiddleOf(frame, serum).x, EdgeOf(frame, serum, 0.0f) + 20.0f);
    for (int attempt = 0; attempt < 3 && Running(frame); ++attempt) {
        input.Press(barrel);
        for (int step = 0; step < 400 && EdgeOf(frame, serum, serum->GetHeight()) < game->GetMarkY() - 2.0f * kFrameMs;
             ++step)
            input.Wait(kFrameMs);
        input.Release(barrel);
    }
    ExpectWon(frame, "serum");
}

// --- sore spot ---

// Held on a spot that showed, the glass stays until the spot is found.
void ScanShownSpot(MinigameDialog& frame, FrameInput& input, SoreSpot* game, KX::Pointf& pointer) {
    for (int id = 0; id < game->GetSpotCount(); ++id) {
        KX::Button* spot = game->GetSpot(id);
        if (game->IsFound(id) || !spot->IsVisible()) continue;
        // The spot to the lens's middle.
        const KX::Rectf lens = game->GetLensRect();
        pointer.x += spot->GetX() - (lens.x + lens.width / 2.0f);
        pointer.y += spot->GetY() - (lens.y + lens.height / 2.0f);
        input.MoveTo(pointer);
        const int patience = static_cast<int>(game->GetScanDuration()) + 500;
        for (int ms = 0; ms < patience && !game->IsFound(id) && Running(frame); ms += kFrameMs) input.Wait(kFrameMs);
        if (!game->IsFound(id)) ADD_FAILURE() << "spot " << id << " under the lens is not found";
    }
}

// Sweeps the glass over the picture row by row, the rows and the steps
// closer than the lens is wide.
void WinSoreSpot(MinigameDialog& frame, FrameInput& input) {
    SoreSpot* game = GameOf<SoreSpot>(frame, "sore spot");
    if (!game) return;
    const KX::Rectf picture = game->GetBackgroundRect();
    const float step = SoreSpot::kLensSide * 0.6f;
    const float halfWidth = picture.width / 2.0f;
    const float halfHeight = picture.height / 2.0f;
    KX::Pointf pointer(-halfWidth, -halfHeight);
    input.Press(pointer);
    bool leftToRight = true;
    for (float y = -halfHeight; y <= halfHeight + step && Running(frame); y += step) {
        for (float s = -halfWidth; s <= halfWidth + step && Running(frame); s += step) {
            pointer = KX::Pointf(leftToRight ? s : -s, y);
            input.MoveTo(pointer);
            ScanShownSpot(frame, input, game, pointer);
        }
        leftToRight = !leftToRight;
    }
    input.Release(pointer);
    ExpectWon(frame, "sore spot");
}

// --- x-ray ---

void WinXRay(MinigameDialog& frame, FrameInput& input) {
    XRay* game = GameOf<XRay>(frame, "x-ray");
    if (!game) return;
    for (int id = 0; id < game->GetBoneCount() && Running(frame); ++id) {
        if (game->IsInPlace(id)) continue;
        const KX::Pointf from = MiddleOf(frame, game->GetBone(id));
        const KX::Pointf to = game->GetTargetPosition(id);
        input.Press(from);
        if (game->GetSelected() != id) ADD_FAILURE() << "bone " << id << " is not picked up where it shows";
        input.MoveTo(KX::Pointf((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f));
        input.MoveTo(to);
        input.Release(to);
        if (!game->IsInPlace(id)) ADD_FAILURE() << "bone " << id << " is not set on its place";
    }
    ExpectWon(frame, "x-ray");
}

// --- yoga ---

// Each part clicked on until it shows the guide's pose.
void WinYoga(MinigameDialog& frame, FrameInput& input) {
    Yoga* game = GameOf<Yoga>(frame, "yoga");
    if (!game) return;
    for (int part = 0; part < Yoga::kPartCount && Running(frame); ++part) {
        KX::Button* body = game->GetPart(part);
        KX::Sprite* guide = game->GetGuide(part);
        for (int click = 0; click < body->GetFrameCount() && body->GetFrame() != guide->GetFrame() && Running(frame);
             ++click)
            Click(input, MiddleOf(frame, body));
        if (Running(frame) && body->GetFrame() != guide->GetFrame())
            ADD_FAILURE() << "part " << part << " does not reach the guide's pose " << guide->GetFrame();
    }
    ExpectWon(frame, "yoga");
}

}  // namespace SecondPlay

const std::map<std::string, Winner>& SecondWinners() {
    static const std::map<std::string, Winner> winners = {
        {"bloodpressure", SecondPlay::WinBloodPressure},
        {"lung", SecondPlay::WinLung},
        {"serummatch", SecondPlay::WinSerumMatch},
        {"sorespot", SecondPlay::WinSoreSpot},
        {"xray", SecondPlay::WinXRay},
        {"yoga", SecondPlay::WinYoga},
    };
    return winners;
}

}  // namespace DemoWin
