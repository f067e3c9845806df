#include "source/dialogs/MinigameDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(MinigameDialog, OnlyTheTwelveMinigameIdsAreMinigames) {
    for (const char* id : {"sorespot", "bloodpressure", "xray", "germmatch", "bandaid", "removal", "serummatch",
                           "ultrasound", "vitamin", "lung", "yoga", "laser"})
        EXPECT_TRUE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
    for (const char* id : {"", "#xray", "Xray", "xray2", "character", "water"})
        EXPECT_FALSE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
}

TEST(MinigameDialog, ClosingHandsTheScoreBack) {
    KX::SmartPtr<MinigameDialog> dialog(new MinigameDialog());
    int score = -1;
    dialog->SetOnScore([&score](int given) { score = given; });
    dialog->DoneCloseMinigame(30);
    EXPECT_EQ(score, 30);
}

}  // namespace
