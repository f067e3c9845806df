// The game's character: patients' idles and seated poses by mood, the top
// part split at a chair and held in step with the body, floors, standing up,
// animations without a shadow, the loop sound's volume, and what scripts see.

#include "source/game/characters/MazCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundNode.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using Sprite = SpriteExt;

// A patient whose mood closes its layers, as the patient class has them.
class MoodyPatient : public Customer {
public:
    // The base class collects first, so the mood is the last layer of the list, and an empty mood
    // is still added as a layer.
    void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) override {
        Customer::CollectAnimationLayers(name, layers);
        layers.layers.PushBack(AnimationLayer{mood, 0});
    }
    // Set directly by the test, so a mood can be tried without playing through what would lead to
    // it.
    KX::utf8string mood;
};

// Gives each test a level with one chair and one table in its game layer. The two are not linked
// at first; a test that wants the top part under the table calls SetLinkedTable before the
// character sits down. Characters come from Standing, and scripts reach them and the furniture by
// the name they were given.
class MazCharacterTest : public CmTest::ObjectFixture {
protected:
    MazCharacterTest() : ObjectFixture("MazLevel") {
        chair = Adopt<Chair>("chair");
        chair->SetLocation(300.0f, 400.0f);
        // The seat spot is in the level's units, 10 to the right of the chair and 10 above it. A
        // seated character is therefore expected at (10, -10) within the chair.
        chair->SetCharacterPos(KX::Pointf(310.0f, 390.0f));
        table = Adopt<Table>("table");
        table->SetLocation(250.0f, 350.0f);
    }
    // The furniture is let go here, before the base fixture with its level and script world is
    // taken down.
    ~MazCharacterTest() override {
        chair = nullptr;
        table = nullptr;
    }

    // A node of the class in the game layer, known to scripts by its name.
    template <class T>
    KX::SmartPtr<T> Adopt(const char* name) {
        KX::SmartPtr<T> node(new T());
        node->SetName(KX::utf8string(name));
        level->GetGameLayer()->AddChild(node.Get());
        // A second node with the same name takes over the global, so in a loop the script name
        // means the latest character.
        world.State()->GetGlobals()[name] = node->GetLuaTable();
        return node;
    }

    // A standing character with the base look "body".
    template <class T>
    KX::SmartPtr<T> Standing(const char* name) {
        KX::SmartPtr<T> character = Adopt<T>(name);
        character->SetDefaultSection("ward");
        // No default animation is set, so it is empty until a test gives one. The expected looks
        // of "" below rest on that.
        character->SetBaseAnimation(KX::utf8string("body"));
        return character;
    }

    // Gives a std::string so that comparisons go by the text and a failure prints it.
    static std::string Current(Sprite& sprite) { return sprite.GetCurrentAnimation().animation.c_str(); }

    KX::SmartPtr<Chair> chair;
    KX::SmartPtr<Table> table;
};

TEST_F(MazCharacterTest, OnlyPatientsIdleAndSitByTheirMood) {
    // A row gives the patient's name and mood, whether it has a group and whether that group is at
    // a dressing room table. The last two fields are the looks expected from the default animation
    // with mood and from sitting down.
    struct Case {
        const char* name;
        const char* mood;
        bool grouped;
        bool dressroom;
        const char* defaultAnimation;
        const char* idle;
        const char* pose;
    };
    // Annoyed gives _sick, angry _dead and happy _happy, while normal and selected add nothing. In
    // the dressing room the idle is idle_normal whatever the mood, and the pose gets _normal
    // behind the mood, so ecstatic ends as sit_idle_right_happy_normal. Customer2 shows that
    // capitals in the name do not matter.
    const Case cases[] = {
        {"customer1", "annoyed", true, false, "", "idle_sick", "sit_idle_right_sick"},
        {"customer1", "angry", true, false, "", "idle_dead", "sit_idle_right_dead"},
        {"Customer2", "happy", true, false, "", "idle_happy", "sit_idle_right_happy"},
        {"customer1", "ecstatic", true, true, "", "idle_normal", "sit_idle_right_happy_normal"},
        {"customer1", "annoyed", true, true, "", "idle_normal", "sit_idle_right_sick_normal"},
        {"customer1", "normal", true, false, "", "", "sit_idle_right"},
        {"customer1", "selected", true, false, "", "", "sit_idle_right"},
        // A default animation of its own keeps the patient's own looks.
        {"customer1", "angry", true, false, "stand", "stand", "sit_idle_right"},
        // Without a group there is no dressing room, but the mood still counts.
        {"customer1", "annoyed", false, false, "", "idle_sick", "sit_idle_right_sick"},
        // Not named as a patient: no mood.
        {"nurse", "angry", true, false, "", "", "sit_idle_right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mood);
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        group->SetDressroomTable(c.dressroom);
        KX::SmartPtr<MoodyPatient> patient = Standing<MoodyPatient>(c.name);
        patient->mood = KX::utf8string(c.mood);
        if (c.grouped) patient->SetGroup(group.Get());
        patient->GetDefaultAnimation().animation = KX::utf8string(c.defaultAnimation);

        patient->PlayDefaultAnimationWithMood();
        EXPECT_EQ(Current(*patient), c.idle);
        // Only an idle chosen by mood is checked here: it plays once and stays. Where the result
        // equals the default animation, as in the rows with normal or stand, no mood idle was
        // played.
        if (std::string(c.idle) != c.defaultAnimation) {
            EXPECT_EQ(patient->GetCurrentAnimation().cycles, 1);
            EXPECT_EQ(patient->GetCurrentAnimation().whenFinished, Animation::kStay);
        }
        patient->SitAtChair(chair.Get(), false);
        EXPECT_EQ(Current(*patient), c.pose);
        // The seated pose has 0 cycles where the mood idle has 1, so a pose that kept the idle's
        // setting would be noticed.
        EXPECT_EQ(patient->GetCurrentAnimation().cycles, 0);
        // Takes the patient off the chair, which the next case uses again.
        patient->StopSitting();
    }

    // Named as a patient but of another class: no mood either.
    KX::SmartPtr<MazCharacter> impostor = Standing<MazCharacter>("customer3");
    impostor->SetDirection(Character::DirectionNone);
    // Puts an angry mood among the looks, so the empty result comes from the class and not from a
    // mood that is lacking.
    impostor->SetAppearance(KX::utf8string("mood"), KX::utf8string("angry"), 0);
    impostor->PlayDefaultAnimationWithMood();
    EXPECT_EQ(Current(*impostor), "");
}

TEST_F(MazCharacterTest, SittingSplitsATopPartUnderTheTableUnlessTheChairSaysExactlyFalse) {
    // The first field is Lua text written into an assignment, so nil clears the key left by the
    // row before.
    struct Case {
        const char* doTopPartSplit;
        bool linked;
        bool splits;
    };
    // Only a real false stops the split. A 0 counts as true in Lua and nil means the chair says
    // nothing, so both split, and a chair without a table splits as well.
    const Case cases[] = {
        {"nil", true, true}, {"false", true, false}, {"0", true, true}, {"true", true, true}, {"nil", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doTopPartSplit) + (c.linked ? " at a table" : " alone"));
        world.Run(std::string("chair.doTopPartSplit = ") + c.doTopPartSplit);
        chair->SetLinkedTable(c.linked ? table.Get() : nullptr);
        KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
        // An anchor set before sitting, so that the top part can be seen to take it over.
        patient->SetAnchorPosition(10.0f, 190.0f);

        patient->SitAtChair(chair.Get(), false);
        EXPECT_EQ(patient->GetChair(), chair.Get());
        EXPECT_EQ(patient->GetDirection(), Character::DirectionRight);
        EXPECT_EQ(patient->GetParent(), chair.Get());
        // Its seat spot kept on screen, now in the chair's units.
        EXPECT_FLOAT_EQ(patient->GetX(), 10.0f);
        // The seat at (310, 390) less the chair at (300, 400) gives x 10 and y -10. The character
        // changes its parent without moving on screen.
        EXPECT_FLOAT_EQ(patient->GetY(), -10.0f);

        const KX::SmartPtr<MazCharacter>& top = patient->GetTopPart();
        ASSERT_EQ(bool(top), c.splits);
        // The row with false ends here, as there is no top part to look at.
        if (!top) continue;
        EXPECT_EQ(std::string(top->GetName().c_str()), "patientTopPart");
        // Under the table the top part is drawn with the table and so over its top; without a
        // table the body carries it itself.
        EXPECT_EQ(top->GetParent(), c.linked ? static_cast<KX::GameNode*>(table.Get()) : patient.Get());
        // One unit lower than the body, wherever it hangs.
        EXPECT_FLOAT_EQ(top->GetScreenX(), patient->GetScreenX());
        EXPECT_FLOAT_EQ(top->GetScreenY(), patient->GetScreenY() + 1.0f);
        EXPECT_FLOAT_EQ(top->GetAnchor().y, 190.0f);
        EXPECT_EQ(Current(*top), "sit_idle_right");

        // Sitting again replaces the top part.
        const KX::SmartPtr<MazCharacter> first = top;
        // The copy in first keeps the old top part alive, so its obsolete mark can still be read
        // after the body has taken a new one.
        patient->SitAtChair(chair.Get(), false);
        EXPECT_TRUE(first->IsObsolete());
        EXPECT_NE(patient->GetTopPart(), first);
        patient->StopSitting();
    }
}

TEST_F(MazCharacterTest, TheTopPartFollowsTheBodysFramesLooksFacingAndAnimationsHeldStill) {
    chair->SetLinkedTable(table.Get());
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    patient->SitAtChair(chair.Get(), false);
    ASSERT_TRUE(patient->GetTopPart());
    // A plain reference, good only while the patient stays seated: sitting down again or standing
    // up replaces or drops the top part.
    MazCharacter& top = *patient->GetTopPart();

    patient->SetAppearance(KX::utf8string("race"), KX::utf8string("tall"), 0);
    EXPECT_EQ(std::string(top.GetAppearance(KX::utf8string("race")).c_str()), "tall");
    patient->RemoveAppearance(KX::utf8string("race"));
    bool raceLeft = false;
    // Goes through the list itself, because an empty answer from GetAppearance would not tell a
    // removed look from an emptied one.
    for (const Sprite::Appearance& appearance : top.GetAppearances()) raceLeft |= appearance.name == "race";
    EXPECT_FALSE(raceLeft);
    patient->SetDirection(Character::DirectionLeft);
    EXPECT_EQ(top.GetDirection(), Character::DirectionLeft);
    patient->SetEmotion(KX::utf8string("sad"));
    EXPECT_EQ(std::string(top.GetEmotion().c_str()), "sad");
    patient->SetBaseAnimation(KX::utf8string("gown"));
    EXPECT_EQ(std::string(top.GetBaseAnimation().c_str()), "gown");

    // Every setting here differs from what the top part should have: three cycles, ping-pong and
    // flipped. The top part takes only the name and is held still, so that its frames come from
    // the body instead of running on their own.
    patient->PlayAnimation(Animation(KX::utf8string("wave"), 3, 100, Animation::kDefault, Animation::kPingPong, true, 1,
                                     0, 2, Animation::FrozenFrames()));
    EXPECT_EQ(Current(top), "wave");
    EXPECT_EQ(top.GetCurrentAnimation().cycles, 0);
    EXPECT_EQ(top.GetCurrentAnimation().whenFinished, Animation::kStay);
    EXPECT_EQ(top.GetCurrentAnimation().playbackType, Animation::kPlayDefault);
    EXPECT_FALSE(top.GetCurrentAnimation().flipped);
    // The top part has a clip of its own, so that it shows only its share of the figure.
    EXPECT_TRUE(top.GetClipShape());
}

TEST_F(MazCharacterTest, AFloorKeptByTheBodyStillReachesTheTopPart) {
    chair->SetLinkedTable(table.Get());
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    patient->SitAtChair(chair.Get(), false);
    ASSERT_TRUE(patient->GetTopPart());
    // Scripts can set this key to false to keep the body where it is. The floor is then not taken
    // by the body, and neither is its position changed.
    world.Run("patient.recalcLocalFloor = false");
    const float x = patient->GetX();
    const float y = patient->GetY();

    patient->SetFloor(15.0f);
    EXPECT_FLOAT_EQ(patient->GetFloor(), 0.0f);
    EXPECT_FLOAT_EQ(patient->GetX(), x);
    EXPECT_FLOAT_EQ(patient->GetY(), y);
    // The top part still gets the 15, even though the body's own floor stays 0.
    EXPECT_FLOAT_EQ(patient->GetTopPart()->GetFloor(), 15.0f);

    // With the key set to true the same call reaches the body, so the refusal above came from the
    // key alone.
    world.Run("patient.recalcLocalFloor = true");
    patient->SetFloor(15.0f);
    EXPECT_FLOAT_EQ(patient->GetFloor(), 15.0f);
}

TEST_F(MazCharacterTest, StoppingSittingDropsTheTopPartAndTheClipAndGoesBackToTheGameLayer) {
    chair->SetLinkedTable(table.Get());
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    // A default animation of its own makes it visible that standing up plays it again in place of
    // the seated pose.
    patient->GetDefaultAnimation().animation = KX::utf8string("stand");
    patient->SitAtChair(chair.Get(), false);
    // The sitting look and the clip are put on by hand, to see that standing up removes both,
    // whoever set them.
    patient->SetAppearance(KX::utf8string("sitting"), KX::utf8string("chair"), 0);
    patient->SetClipRect(KX::Rectf(0.0f, 0.0f, 5.0f, 5.0f));
    // Held by the test, so that its obsolete mark can be read once the body no longer has it.
    const KX::SmartPtr<MazCharacter> top = patient->GetTopPart();
    ASSERT_TRUE(top);

    patient->StopSitting();
    EXPECT_TRUE(top->IsObsolete());
    EXPECT_FALSE(patient->GetTopPart());
    EXPECT_EQ(patient->GetChair(), nullptr);
    EXPECT_EQ(patient->GetParent(), level->GetGameLayer());
    EXPECT_FALSE(patient->GetClipShape());
    for (const Sprite::Appearance& appearance : patient->GetAppearances()) EXPECT_FALSE(appearance.name == "sitting");
    EXPECT_EQ(Current(*patient), "stand");

    // Standing already: the default animation again, nothing else.
    patient->StopSitting();
    EXPECT_EQ(Current(*patient), "stand");
    EXPECT_EQ(patient->GetParent(), level->GetGameLayer());
}

TEST_F(MazCharacterTest, NoChairSeatsNobodyAndAChairThatIsGoneIsNoLongerTheCharacters) {
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    // With no chair nothing changes: the patient keeps its parent and gets no top part.
    patient->SitAtChair(nullptr, true);
    EXPECT_EQ(patient->GetParent(), level->GetGameLayer());
    EXPECT_FALSE(patient->GetTopPart());

    patient->SitAtChair(chair.Get(), false);
    ASSERT_EQ(patient->GetChair(), chair.Get());
    // Sitting made the patient a child of the chair, so it is given to the level before the chair
    // is purged.
    level->AddNode(KX::SmartPtr<KX::GameNode>(patient.Get()));
    chair->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    // The fixture's own reference has to go as well. While it is held the chair lives on, and the
    // patient could still find it.
    chair = nullptr;
    EXPECT_EQ(patient->GetChair(), nullptr);
    EXPECT_TRUE(world.Run("return patient.chair == nil").ToBoolean());
}

TEST_F(MazCharacterTest, TheShadowHidesForAnimationsAndLayersThatAskTheLevelForNone) {
    // Only a noShadow of exactly true hides the shadow. The 1 of nod does not, though Lua counts
    // it as true in a condition.
    world.Run(R"(level.animationDescs = {
        sit = { noShadow = true }, wave = { noShadow = false }, nod = { noShadow = 1 }, cast = { noShadow = true } })");
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    struct Case {
        const char* animation;
        const char* layer;
        bool shown;
    };
    // The last row walks, which keeps the shadow, but has cast on a layer: one layer that asks for
    // no shadow is enough.
    const Case cases[] = {
        {"walk", "", true}, {"sit", "", false}, {"wave", "", true}, {"nod", "", true}, {"walk", "cast", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " " + c.layer);
        patient->SetAppearance(KX::utf8string("arm"), KX::utf8string(c.layer), 0);
        patient->PlayAnimationByName(KX::utf8string(c.animation), 0, Animation::kStay, -1, 0, false, 2, -1, -1,
                                     Animation::FrozenFrames());
        EXPECT_EQ(patient->IsShadowShown(), c.shown);
    }
    // Back to an animation and layers that show the shadow, so that only the hidden character can
    // be the cause in the next check.
    patient->PlayAnimationByName(KX::utf8string("walk"), 0, Animation::kStay, -1, 0, false, 2, -1, -1,
                                 Animation::FrozenFrames());
    patient->SetAppearance(KX::utf8string("arm"), KX::utf8string(), 0);
    patient->SetVisible(false);
    EXPECT_FALSE(patient->IsShadowShown());
    // Without the table no animation asks for anything, and the question must be answered with no
    // instead of failing.
    world.Run("level.animationDescs = nil");
    EXPECT_FALSE(MazCharacter::IsNoShadowAnimation(KX::utf8string("sit")));
}

TEST_F(MazCharacterTest, TheLoopSoundFollowsThePresenceOnScreenExceptWhileTheShiftIsPaused) {
    // Volumes are kept only while there is audio.
    struct AudioOn {
        // The old value is saved before the constructor body switches audio on, and the destructor
        // puts it back even when the test ends early, so other tests find the flag as it was.
        bool saved = KX::SoundManager::audioAvailable;
        AudioOn() { KX::SoundManager::audioAvailable = true; }
        ~AudioOn() { KX::SoundManager::audioAvailable = saved; }
    } audio;
    KX::SmartPtr<MazCharacter> walker = Standing<MazCharacter>("walker");
    KX::SmartPtr<KX::SoundNode> loop(new KX::SoundNode());
    walker->SetLoopSound(loop);
    // Partly beyond the left edge of the screen, which gives a volume of 0.5; at x 500, well
    // inside, it is 1.
    walker->SetLocation(-15.0f, 400.0f);
    // The volume is set in Tick and not by moving, so each change of place needs a tick before the
    // check.
    walker->Tick(16);
    EXPECT_NEAR(loop->GetVolume(), 0.5f, 1e-5f);

    // While the level is suspended the walker moves fully into view, yet the tick leaves the
    // volume at 0.5. The first tick after the pause catches up to 1 without another move.
    level->SetSuspended(true);
    walker->SetLocation(500.0f, 400.0f);
    walker->Tick(16);
    EXPECT_NEAR(loop->GetVolume(), 0.5f, 1e-5f);
    level->SetSuspended(false);
    walker->Tick(16);
    EXPECT_NEAR(loop->GetVolume(), 1.0f, 1e-5f);
    walker->PauseLoopSound(true);
}

TEST_F(MazCharacterTest, ScriptsSetLooksOnBothHalvesAndSitWithoutTheSeatSound) {
    // Made before anybody sits, so that it records the sounds asked for from the first seat on.
    CmTest::SoundRecorder sounds;
    chair->SetLinkedTable(table.Get());
    KX::SmartPtr<MazCharacter> patient = Standing<MazCharacter>("patient");
    EXPECT_FLOAT_EQ(patient->GetFloaterPosition().y, -MazCharacter::FloaterHeight);
    // The script call takes no word on sound and sits silently, while from C++ the second argument
    // decides.
    world.Run("patient:sitAtChair(chair)");
    EXPECT_TRUE(world.Run("return patient.chair == chair").ToBoolean());
    EXPECT_TRUE(sounds.asked.empty());
    ASSERT_TRUE(patient->GetTopPart());

    world.Run("patient.gender = 'f'; patient.race = 'tall'");
    // Both values are read back through Lua and joined, so one text proves the two keys at once.
    EXPECT_EQ(std::string(world.Run("return patient.gender .. patient.race").ToString().c_str()), "ftall");
    EXPECT_EQ(std::string(patient->GetTopPart()->GetAppearance(KX::utf8string("gender")).c_str()), "f");
    EXPECT_EQ(std::string(patient->GetTopPart()->GetAppearance(KX::utf8string("race")).c_str()), "tall");

    // Sits down again on the same chair, this time with sound. The exact list shows that the seat
    // sound is asked for once, and that the silent seat before added nothing.
    patient->SitAtChair(chair.Get(), true);
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"customer_sits_at_table"});
    patient->StopSitting();
    // The script's key follows the body: standing up clears it without the script doing anything.
    EXPECT_TRUE(world.Run("return patient.chair == nil").ToBoolean());
}

}  // namespace
