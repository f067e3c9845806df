// The buy dialog's picture: fitted into picSize, never enlarged, never below
// a tenth, a missing picture left as it is; and its property for scripts.

#include "source/game/metagame/MetagameBuyDialog.h"

#include <gtest/gtest.h>

#include "source/cm/objects/ObjectButton.h"
#include "tests/source/game/metagame/BookTestSupport.h"

namespace {

// The larger side counts: 400 x 100 gives 200 / 400 = 0.5, and so does 100 x 400. 4000 x 100 would
// give 0.05 and is raised to 0.1, while 2000 x 10 meets the lower bound exactly and 1999 x 10
// stays just above it. 100 x 80 would give 2 and is held at 1; a size of 0 x 0 must yield 1 as
// well.
TEST(MetagameBuyDialogFit, ThePictureFitsItsLargerSideBetweenATenthAndOne) {
    struct Case {
        float width;
        float height;
        int picSize;
        float scale;
    };
    const Case cases[] = {
        {400, 100, 200, 0.5f},  {100, 400, 200, 0.5f},   {100, 80, 200, 1.0f},
        {4000, 100, 200, 0.1f}, {2000, 10, 200, 0.1f},   {1999, 10, 200, 200.0f / 1999.0f},
        {0, 0, 200, 1.0f},      {0.5f, 0.9f, 200, 1.0f}, {300, 300, 200, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MetagameBuyDialog::FitScale(c.width, c.height, c.picSize), c.scale)
            << c.width << " x " << c.height;
}

class MetagameBuyDialogTest : public BookTest::BookWorld {};

TEST_F(MetagameBuyDialogTest, TheDialogFitsEachDecorationsPictureIntoPicSize) {
    // Page 1 is replaced before the book opens, so that items 0, 1 and 2 are exactly these three,
    // all on sale.
    world.Run("ShopUpgrades.metagame_page1 = { { object = 'lamp' }, { object = 'wide' }, { object = 'plain' } }");
    MetagameMenu* book = BuildRoom(1);
    ASSERT_NE(book, nullptr);
    book->Open();
    struct Case {
        int item;
        float scale;
    };
    // 400 x 100, 4000 x 100, no picture at all.
    for (const Case c : {Case{0, 0.5f}, Case{1, 0.1f}, Case{2, 1.0f}}) {
        SCOPED_TRACE(c.item);
        book->GetButtons()[c.item]->Click();
        MazDialog* window = book->GetWindow();
        ASSERT_NE(window, nullptr);
        auto* dialog = dynamic_cast<MetagameBuyDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetPicSize(), 200);
        world.State()->GetGlobals()["shown"] = dialog->GetTable();
        EXPECT_EQ(world.Run("return shown.picSize").ToNumber(), 200);
        auto* pic = window->FindChild<KX::Sprite>(KX::utf8string("pic"), true);
        ASSERT_NE(pic, nullptr);
        EXPECT_FLOAT_EQ(pic->GetScaleX(), c.scale);
        EXPECT_FLOAT_EQ(pic->GetScaleY(), c.scale);
        // The window has to be closed in each round, as a click on the next button does nothing
        // while one is open.
        book->OnCancelClick();
    }
}

}  // namespace
