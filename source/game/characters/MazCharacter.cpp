/*
 * Drives a character that can sit at a table as two halves. SitAtChair normally clones the
 * character into a top part and hangs it in the table, while the character itself draws just the
 * strip below the table's edge. Until StopSitting or another SitAtChair discards the clone, the
 * setters pass changes of look on to it, so both halves show the same pose. Patients also get idle
 * and seated poses that follow a mood word found in their default animation's layers. The rest
 * covers the shadow, the loop sound's volume and the Lua members.
 */
#include "source/game/characters/MazCharacter.h"

#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundNode.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kGender("gender");
const KX::utf8string kRace("race");
const KX::utf8string kSitting("sitting");
const KX::utf8string kTableClipHeight("tableClipHeight");

// What a patient's mood word makes of its idle and of its seated pose.
struct MoodLook {
    const char* word;
    const char* idle;
    const char* sitSuffix;
};
const MoodLook kMoodLooks[] = {
    {"angry", "idle_dead", "_dead"},
    {"annoyed", "idle_sick", "_sick"},
    {"happy", "idle_happy", "_happy"},
    {"ecstatic", "idle_happy", "_happy"},
};

const MoodLook* FindMoodLook(const KX::utf8string& word) {
    for (const MoodLook& look : kMoodLooks) {
        // The whole word must match. An unknown or empty word ends in null, and the callers then
        // keep the pose without a mood.
        if (word == KX::utf8string(look.word)) return &look;
    }
    return nullptr;
}

// Find gives a position, so 0, a match at the very start, counts as found.
bool NameContains(const KX::utf8string& text, const char* part) { return text.Find(KX::utf8string(part)) >= 0; }

// A held pose or a single pass that stays on its last frame, over the whole frame range.
Animation StayingRequest(const KX::utf8string& name, int32_t cycles, int32_t frameTime) {
    return Animation(name, cycles, frameTime, Animation::kStay, Animation::kPlayDefault, false, Animation::kStoryUnset,
                     -1, -1, Animation::FrozenFrames());
}

// Node positions under a scaled level are divided back into level units.
void UndoLevelScale(KX::GameNode& node) {
    Level* level = GetCurrentLevel();
    if (!level) return;
    float scaleX = level->GetScaleX();
    float scaleY = level->GetScaleY();
    if (LevelLayer* layer = level->GetGameLayer()) {
        scaleX *= layer->GetScaleX();
        scaleY *= layer->GetScaleY();
    }
    // An x of 300 under a level scale of 1.5 and a layer scale of 2 becomes 100. A scale of zero
    // is skipped, as dividing by it gives no usable position.
    if (scaleX != 0.0f) node.SetX(node.GetX() / scaleX);
    if (scaleY != 0.0f) node.SetY(node.GetY() / scaleY);
}

}  // namespace

MazCharacter::MazCharacter() {
    BindLuaClass("MazCharacter");
    SetFloaterPositionY(-FloaterHeight);
    SetAppearance(kGender, KX::utf8string(), GenderLayer);
}

// The top part is not copied, so a clone starts without one and the calls passed on to it end
// there.
MazCharacter::MazCharacter(const MazCharacter& other) : Character(other), m_Chair(other.m_Chair) {
    BindLuaClass("MazCharacter");
    SetFloaterPositionY(-FloaterHeight);
}

MazCharacter::~MazCharacter() { m_TopPart = nullptr; }

KX::SmartPtr<MazCharacter> MazCharacter::Clone() { return KX::SmartPtr<MazCharacter>(new MazCharacter(*this)); }

// Null when no chair is set or the chair is gone. The pointer does not keep the chair alive.
Chair* MazCharacter::GetChair() const { return m_Chair.Lock().Get(); }

// ---------------------------------------------------------------------------
// Both halves show the same thing

void MazCharacter::SetFrame(int32_t index) {
    Character::SetFrame(index);
    if (m_TopPart) m_TopPart->SetFrame(index);
}

void MazCharacter::SetBaseAnimation(const KX::utf8string& value) {
    if (m_TopPart) m_TopPart->SetBaseAnimation(value);
    Character::SetBaseAnimation(value);
}

bool MazCharacter::SetAppearance(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) {
    const bool changed = Character::SetAppearance(name, value, weight);
    return m_TopPart ? m_TopPart->SetAppearance(name, value, weight) : changed;
}

void MazCharacter::RemoveAppearance(const KX::utf8string& name) {
    Character::RemoveAppearance(name);
    if (m_TopPart) m_TopPart->RemoveAppearance(name);
}

void MazCharacter::SetDirection(int32_t direction) {
    if (m_TopPart) m_TopPart->SetDirection(direction);
    Character::SetDirection(direction);
}

void MazCharacter::SetEmotion(const KX::utf8string& emotion) {
    if (m_TopPart) m_TopPart->SetEmotion(emotion);
    Character::SetEmotion(emotion);
}

void MazCharacter::PlayAnimation(const Animation& animation) {
    Character::PlayAnimation(animation);
    if (!m_TopPart) return;
    // The top part never steps by itself: the character's frames reach it.
    m_TopPart->PlayAnimation(StayingRequest(animation.animation, 0, 0));
    // With a height of 200 and a clip height of 60 the top part shows its upper 140 units, and
    // Render leaves the character the rest. Both must read the same value, or the halves would
    // overlap or leave a gap.
    const float clipHeight = CalcValue(kTableClipHeight, 0.0f);
    MazCharacter& top = *m_TopPart;
    top.SetClipRect(KX::Rectf(top.GetX() - top.GetAnchor().x, top.GetY() - top.GetAnchor().y, top.GetWidth(),
                              top.GetHeight() - clipHeight));
}

void MazCharacter::SetFloor(float floor) {
    // With recalcLocalFloor switched off from Lua the character keeps its own floor, while the top
    // part still takes the new one.
    if (m_RecalcLocalFloor) Character::SetFloor(floor);
    if (m_TopPart) m_TopPart->SetFloor(floor);
}

void MazCharacter::SetWorldFloor(float worldFloor) {
    Character::SetWorldFloor(worldFloor);
    if (m_TopPart) m_TopPart->SetWorldFloor(worldFloor);
}

// ---------------------------------------------------------------------------
// Patients' moods

namespace {

// A patient: named so, and of the patient class.
Customer* AsCustomer(MazCharacter& character) {
    const KX::utf8string& name = character.GetName();
    // The name is tested before the class, so a Customer with neither word in its name is treated
    // as an ordinary character and gets no mood poses.
    if (!NameContains(name, "customer") && !NameContains(name, "Customer")) return nullptr;
    return dynamic_cast<Customer*>(&character);
}

bool InDressroomGroup(Customer& customer) {
    CustomerGroup* group = customer.GetGroup();
    return group && group->IsDressroomTable();
}

// The last named layer of the default animation; empty when every layer is unnamed.
KX::utf8string MoodWord(MazCharacter& character) {
    SpriteExt::AnimationLayerList layers;
    character.CollectAnimationLayers(character.GetDefaultAnimation().animation, layers);
    KX::utf8string word;
    for (const SpriteExt::AnimationLayer& layer : layers.layers) {
        // Later names replace earlier ones: layers named "walk" and then "angry" give "angry".
        if (!layer.name.IsEmpty()) word = layer.name;
    }
    return word;
}

}  // namespace

void MazCharacter::PlayDefaultAnimationWithMood() {
    Customer* customer = AsCustomer(*this);
    // The mood matters only while the default animation has no name of its own; a named one is
    // played as it stands.
    if (customer && GetDefaultAnimation().animation.IsEmpty()) {
        // Tested before the mood, so a patient of a dressroom group idles in "idle_normal"
        // whatever its mood word.
        if (InDressroomGroup(*customer)) {
            PlayAnimation(StayingRequest(KX::utf8string("idle_normal"), 1, -1));
            return;
        }
        if (const MoodLook* look = FindMoodLook(MoodWord(*this))) {
            PlayAnimation(StayingRequest(KX::utf8string(look->idle), 1, -1));
            return;
        }
    }
    // Reached by characters that are no patients, by patients with a named default, and by those
    // whose mood word is not in the table.
    PlayAnimation(Animation(GetDefaultAnimation()));
}

// ---------------------------------------------------------------------------
// Sitting

void MazCharacter::SitAtChair(Chair* chair, bool playSound) {
    if (!chair) return;
    // Sitting down again without standing up would otherwise leave the old clone behind. It goes
    // before the direction and pose are set, so neither is passed on to it.
    if (m_TopPart) {
        m_TopPart->SetObsolete(true);
        m_TopPart = nullptr;
    }
    SetDirection(chair->GetDirection());

    KX::utf8string pose = chair->GetSitAnimation();
    Customer* customer = AsCustomer(*this);
    if (customer && GetDefaultAnimation().animation.IsEmpty()) {
        // The suffixes add up: a pose "sit" with the mood word "annoyed" becomes "sit_sick", and
        // in a dressroom group "sit_sick_normal".
        if (const MoodLook* look = FindMoodLook(MoodWord(*this))) pose += KX::utf8string(look->sitSuffix);
        if (InDressroomGroup(*customer)) pose += KX::utf8string("_normal");
    }
    PlayAnimationByName(pose, 0, Animation::kStay, -1, Animation::kPlayDefault, false, Animation::kStoryUnset, -1, -1,
                        Animation::FrozenFrames());

    SetLocation(chair->GetCharacterPos().x, chair->GetCharacterPos().y);
    KX::GameNode::MoveToParentAtScreenPosition(chair, this, false);
    // Corrects the position that the move to the chair leaves behind, so it has to come after it;
    // the top part gets the same pair of steps below.
    UndoLevelScale(*this);

    Table* table = chair->GetLinkedTable();
    if (table) table->CreatePlatesNode();

    // Only exactly false turns the split off; a missing field splits.
    const KX::LuaVar split = chair->GetLuaTable().Get("doTopPartSplit");
    if (!(split.IsBoolean() && !split.ToBoolean())) {
        KX::SmartPtr<MazCharacter> top = Clone();
        // The clone starts as a child of the seated character, one unit lower, and is moved to the
        // table from there, so its place follows from the character's. With no table it stays a
        // child.
        top->SetLocation(0.0f, 1.0f);
        top->SetName(GetName() + "TopPart");
        AddChild(top.Get());
        if (table) {
            KX::GameNode::MoveToParentAtScreenPosition(table, top.Get(), false);
            UndoLevelScale(*top);
        }
        // From here on PlayAnimation and the setters reach both halves, and Render draws just the
        // lower strip of the character.
        m_TopPart = top;
        if (table) table->BringTopPartsToFront();
        top->SetAnchor(GetAnchor());
    }

    // Played again, so that the top part takes the pose and its clip.
    PlayAnimation(Animation(GetCurrentAnimation()));
    if (playSound) PlaySampleByName(KX::utf8string("customer_sits_at_table"), 1.0f, SpritePan(this), 1.0f);
    // Set after the cloning, so the top part holds whatever chair link the character had before
    // this call.
    m_Chair = chair;
}

void MazCharacter::StopSitting() {
    RemoveAppearance(kSitting);
    // Hands the character back to the level; without a current level this step is left out and the
    // rest still runs.
    if (Level* level = GetCurrentLevel()) level->AddNode(KX::SmartPtr<KX::GameNode>(this));
    // The top part goes before the animations below are played, as PlayAnimation would still pass
    // them on to it.
    if (m_TopPart) {
        m_TopPart->SetObsolete(true);
        m_TopPart = nullptr;
    }
    RemoveClipShape();
    PlayDefaultAnimation();
    // Comes second, so that a patient's mood idle has the last word over the plain default.
    PlayDefaultAnimationWithMood();
    m_Chair = nullptr;
}

void MazCharacter::StandUp() {
    // Leaves the work to the chair; does nothing when the station is no chair.
    if (auto* chair = dynamic_cast<Chair*>(GetStation())) chair->StandUp();
}

// ---------------------------------------------------------------------------
// Drawing

void MazCharacter::Render(KX::Graphics& graphics) {
    if (!m_TopPart) {
        Character::Render(graphics);
        return;
    }
    graphics.CopySettings(*this);
    const float clipHeight = CalcValue(kTableClipHeight, 0.0f);
    // From clipHeight above the lower edge down: the part below the table's edge.
    const float scaleX = GetScaleX();
    const float scaleY = GetScaleY();
    // With y 300, height 200, anchor y 100, clip height 60 and scale 0.5, the strip starts at 300
    // + (200 - 100 - 60) * 0.5 = 320. It is a full scaled height tall and ends at 420, beyond the
    // sprite's lower edge at 350, so nothing is cut off at the bottom.
    graphics.PushClipRect(KX::Rectf(GetX() - GetAnchor().x * scaleX,
                                    GetY() + (GetHeight() - GetAnchor().y - clipHeight) * scaleY, GetWidth() * scaleX,
                                    GetHeight() * scaleY));
    if (!GetImage()) KX_LOG_ERROR("MazCharacter %s is missing Image", GetName().c_str());
    Character::Render(graphics);
    // Pairs with PushClipRect above; without it the strip would go on clipping what is drawn next.
    graphics.PopClipShape();
}

// ---------------------------------------------------------------------------
// Shadow

bool MazCharacter::IsNoShadowAnimation(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    // False means that the shadow stays, and so do a missing description table and a missing
    // entry.
    if (!level) return false;
    const KX::LuaVar descs = level->GetTable().Get("animationDescs");
    if (!descs.IsTable()) return false;
    const KX::LuaVar entry = descs.Get(name);
    if (!entry.ToBoolean() || !entry.IsTable()) return false;
    const KX::LuaVar noShadow = entry.Get("noShadow");
    // Only a real true hides the shadow; a number or a text in this field does not.
    return noShadow.IsBoolean() && noShadow.ToBoolean();
}

bool MazCharacter::IsShadowShown() {
    const KX::utf8string& current = GetCurrentAnimation().animation;
    if (IsNoShadowAnimation(current) || !m_ShadowVisible || !IsVisible()) return false;
    // The mark may stand on the animation itself or on one of the layers it is made of; a single
    // marked layer is enough to hide the shadow.
    AnimationLayerList layers;
    CollectAnimationLayers(current, layers);
    for (const AnimationLayer& layer : layers.layers) {
        if (IsNoShadowAnimation(layer.name)) return false;
    }
    return true;
}

void MazCharacter::CalcSpriteShadow() {
    Character::CalcSpriteShadow();
    if (!m_Shadow) return;
    m_Shadow->SetAnchor(KX::AnchorPoint(KX::AnchorPoint::Center));
    m_Shadow->SetPivot(KX::AnchorPoint(KX::AnchorPoint::Center));
    m_Shadow->SetVisible(IsShadowShown());
}

void MazCharacter::UpdateShadowPosition() {
    Character::UpdateShadowPosition();
    // Tested again here, because the animation or the visibility may have changed since
    // CalcSpriteShadow ran.
    if (m_Shadow) m_Shadow->SetVisible(IsShadowShown());
}

// ---------------------------------------------------------------------------
// Tick: the loop sound fades with the presence on screen

void MazCharacter::Tick(int elapsedMs) {
    Character::Tick(elapsedMs);
    const KX::SmartPtr<KX::SoundNode>& loop = GetLoopSound();
    if (!loop || loop->GetVolume() == GetScreenPresence()) return;
    // A paused shift keeps its sounds as they were.
    auto* level = MazLevel::GetCurrent();
    // The volume is left alone while the shift is suspended and catches up with the presence on
    // the first tick after that.
    if (level && level->IsSuspended()) return;
    loop->SetVolume(GetScreenPresence());
}

// ---------------------------------------------------------------------------
// Lua

void MazCharacter::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Character>(state, "MazCharacter", "Character");
    RegisterLuaMembers(classTable);
}

void MazCharacter::RegisterLuaMembers(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using M = MazCharacter;
    // Set on both halves, the top part once more on its own.
    auto appearance = [](const KX::utf8string& name) {
        return [name](M* m, const KX::LuaVar& value) {
            // A value that is no string, nil included, sets the appearance to empty text.
            const KX::utf8string text = value.IsString() ? value.ToString() : KX::utf8string();
            m->SetAppearance(name, text, 0);
            if (m->m_TopPart) m->m_TopPart->SetAppearance(name, text, 0);
        };
    };
    // Scripts seat a character silently, since "sitAtChair" passes false for the sound. "chair"
    // has a getter but no setter here, so a script changes the seat through that method.
    KX::LuaClassBinder<MazCharacter> bind(state, classTable);
    bind.Property(
            "gender", [](M* m) { return m->GetAppearance(kGender); }, appearance(kGender))
        .Property(
            "race", [](M* m) { return m->GetAppearance(kRace); }, appearance(kRace))
        .Getter("chair",
                [](M* m) {
                    Chair* chair = m->GetChair();
                    // Without a chair the script gets an empty value instead of a table.
                    return chair ? chair->GetLuaTable() : KX::LuaVar();
                })
        .Setter("recalcLocalFloor", [](M* m, bool recalc) { m->m_RecalcLocalFloor = recalc; })
        .Method("sitAtChair", [](M* m, Chair* chair) { m->SitAtChair(chair, false); })
        .Method("playDefaultAnimationWithMood", [](M* m) { m->PlayDefaultAnimationWithMood(); });
}
