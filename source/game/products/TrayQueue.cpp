/*
 * Tracks the ingredients gathered toward a compound product and shows them both in a balloon at
 * the work place and as previews on the tray. Almost every decision starts by splitting the
 * gathered ingredients plus those of the level's work tasks into sequences, one for each product.
 * StartIngredient animates the next ingredient while its work runs, and CommitIngredient then adds
 * it to the gathered ones. Tick closes an idle compound and places the previews. Ingredients are
 * joined into product names, and the current MazLevel decides which names are valid; without that
 * level nearly all methods do nothing or answer false.
 */
#include "source/game/products/TrayQueue.h"

#include <algorithm>

#include "engine/framework/AnimTree.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/ProductAnimations.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

using ProductAnimations::StopAnimationsOf;

// Time the balloon takes to fade out once its ingredients are cleared; the balloon is marked
// obsolete only after that.
constexpr int kClearFadeMs = 500;
// The compound balloon: one row of three cells above the work place.
constexpr int kBalloonWidth = 220;
constexpr int kBalloonHeight = 120;
// Three cells of 60 take 180 of the balloon's 220 width, so changing the cell size or the number
// of slots means checking the frame width too.
constexpr int kBalloonCell = 60;
constexpr int kBalloonLayer = 7;
// Lower limit for a step's duration, so that a zero or very short work time still gives a visible
// animation.
constexpr int kShortestStepMs = 100;
constexpr int kShortestFadeInMs = 200;
// Merging icons slide this much longer than the step's own share, so they meet 20 ms after the
// step's time is over.
constexpr int kMergeExtraMs = 20;
constexpr int kMergeFadeMs = 10;
constexpr int kJoinFadeMs = 100;
constexpr int kPlusBackMs = 150;

// Names used to decide what may be gathered or combined. The tray's previews and the count of
// pending products use the other hook, so an object can show something different from what it
// counts as.
constexpr const char* kLogicHook = "getIngredientNameForLogic";
constexpr const char* kIconHook = "getIngredientNameForTrayIcon";

// Every work task of the level that has a work object, the running ones
// first. The lists are read by index and each task held while it is
// visited: a script hook on the way may add or end tasks.
template <class Visit>
void ForEachWorkTask(Visit visit) {
    Level* level = GetCurrentLevel();
    TaskSystem* system = level ? level->GetTaskSystem() : nullptr;
    if (!system) return;
    for (const KX::KXVector<TaskSystem::TaskPtr>* list : {&system->GetRunningTasks(), &system->GetWaitingTasks()}) {
        for (int i = 0; i < list->Count(); ++i) {
            const TaskSystem::TaskPtr task = (*list)[i];
            auto* work = dynamic_cast<WorkTask*>(task.get());
            const KX::SmartPtr<Object> object(work ? work->GetWorkObject() : nullptr);
            if (object) visit(task.get(), object.Get());
        }
    }
}

// The object's hook called as a method when it has a true value there.
KX::LuaVar CallHookIfSet(Object* object, const char* hook, std::initializer_list<KX::LuaVar> arguments) {
    KX::LuaVar table = object->GetTable();
    if (!IsTrue(table.Get(hook))) return KX::LuaVar();
    return table[hook].CallMethod(arguments);
}

// Compares the object itself and not its name: two work objects giving the same ingredient are
// told apart.
bool Yields(const IngredientSequence& sequence, const Object* source) {
    for (const IngDesc& ingredient : sequence)
        if (ingredient.source.Get() == source) return true;
    return false;
}

// Along x only: y stays where the slot is.
std::shared_ptr<KX::Modifier> MoveToX(KX::Sprite* slot, float x, int ms) {
    return ProductAnimations::On<KX::ModifierLocationLine>(slot, x, slot->GetLocation().y, ms, false, KX::Easing());
}

}  // namespace

// Names are joined in order with no separator, and the result is what the level is asked about:
// "bun" then "ham" gives "bunham", while the other order gives "hambun". An empty sequence gives
// an empty name.
KX::utf8string JoinIngredientNames(const IngredientSequence& ingredients) {
    KX::utf8string joined;
    for (const IngDesc& ingredient : ingredients) joined += ingredient.name;
    return joined;
}

// The owner may be null; the methods that need the tray check for it. With a null character the
// tasks of every actor are collected.
TrayQueue::TrayQueue(Tray* owner, Object* character) : m_Owner(owner), m_Character(character) {}

TrayQueue::~TrayQueue() = default;

// Drops the gathered ingredients and lets their balloon fade away. The running animations are
// stopped first so that they don't compete with the fade.
void TrayQueue::ClearCurrentIngredients() {
    m_Current.Clear();
    if (m_CompoundBalloon) {
        OrderBalloon* balloon = m_CompoundBalloon.Get();
        StopAnimationsOf(balloon);
        std::shared_ptr<KX::Modifier> fade =
            ProductAnimations::On<KX::ModifierAlpha>(balloon, 0.0f, kClearFadeMs, false, KX::Easing());
        ProductAnimations::RunOnLevel(fade);
        fade->AtEnd(ProductAnimations::On<KX::ModifierObsolete>(balloon));
        // Let go at once, while the old balloon is still fading, so that the next ingredient opens
        // a new balloon instead of reusing this one.
        m_CompoundBalloon = KX::SmartPtr<OrderBalloon>();
    }
    // The next update sets the first preview's icon again.
    if (!m_PreviewNodes.IsEmpty()) m_PreviewNodes[0]->SetName(KX::utf8string());
}

bool TrayQueue::HasIngredientFrom(const Object* source) const {
    for (const IngDesc& ingredient : m_Current)
        if (ingredient.source.Get() == source) return true;
    return false;
}

KX::utf8string TrayQueue::GetCurrentName() const { return JoinIngredientNames(m_Current); }

// Splits the gathered ingredients, followed by those of the work tasks, into one sequence per
// product. A run grows as long as its joined name plus the next name is a valid product or the
// start of one; otherwise a new run begins. With "bun" gathered and tasks giving "ham" and "cola",
// where "bunham" is valid but "bunhamcola" is not, the result is {bun, ham} and {cola}. The last
// run is added without a check of its own.
IngredientSequences TrayQueue::CollectIngredientSequences(const char* hook) const {
    IngredientSequences result;
    IngredientSequence running = m_Current;
    if (MazLevel* level = MazLevel::GetCurrent()) {
        const Actor* character = m_Character;
        ForEachWorkTask([&](Task* task, Object* object) {
            // Tasks that no actor has taken on are left out, as are other actors' tasks when the
            // queue belongs to one character.
            if (!task->GetActor() || (character && task->GetActor() != character)) return;
            const KX::utf8string name = CallHookIfSet(object, hook, {}).ToString();
            if (name.IsEmpty()) return;
            if (!running.IsEmpty()) {
                const KX::utf8string joined = JoinIngredientNames(running);
                if (!level->IsValidProductOrStart(joined + name, false)) {
                    Object* last = running[running.Count() - 1].source.Get();
                    // A run that can't be extended is kept if its name is valid or if its last
                    // work object's script accepts it; otherwise it is dropped. That applies to
                    // the gathered ingredients too, so the first sequence need not begin with
                    // them.
                    const bool product =
                        level->IsValidProductOrStart(joined, false) ||
                        (last && IsTrue(CallHookIfSet(
                                     last, "isValidProductForCommit",
                                     {task->GetTable(), KX::LuaVar::FromString(last->GetTable().GetState(), joined)})));
                    if (product) result.AppendDefault().Swap(running);
                    running.Clear();
                }
            }
            running.PushBack(IngDesc{name, KX::SmartPtr<Object>(object)});
        });
    }
    if (!running.IsEmpty()) result.AppendDefault().Swap(running);
    return result;
}

// Called when work on an ingredient begins. True means the work fits the first sequence, either
// shown in the balloon or needing no balloon; false means the source isn't part of it or there is
// nothing to add. The idle time restarts in either case, which postpones the automatic closing in
// Tick.
bool TrayQueue::StartIngredient(int duration, const KX::Pointf& point, int pointerKind, bool mergeStart,
                                Object* source) {
    m_Elapsed = 0;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return false;
    IngredientSequences sequences = CollectIngredientSequences(kLogicHook);
    if (sequences.IsEmpty() || !Yields(sequences[0], source)) return false;
    // What is gathered is already a whole product: the work here starts the next one.
    if (m_Current.Count() == sequences[0].Count()) {
        sequences.Erase(sequences.begin());
        ClearCurrentIngredients();
        if (sequences.IsEmpty()) return false;
    }
    // Taken only after the erase above, which moves the sequences and would leave an earlier
    // reference pointing at the wrong one.
    const IngredientSequence& first = sequences[0];
    if (first.Count() == 1) {
        const IngDesc& only = first[0];
        // Nothing to combine for a product of one ingredient.
        if (level->IsValidProduct(only.name, false) || !HasIcon(only.name) ||
            (only.source && IsTrue(only.source->GetTable().Get("noCompound"))))
            return true;
    }
    // Possible when the gathered run was dropped while collecting and a shorter one took its
    // place. Indexing by the gathered count would then run past the end, so the balloon is only
    // opened or reset.
    if (m_Current.Count() >= first.Count()) {
        OpenBalloon(point, pointerKind);
        return false;
    }
    const IngDesc& next = first[m_Current.Count()];
    const KX::utf8string combined = GetCurrentName() + next.name;
    // A finished product always merges into one icon and closes the balloon; a mere start does so
    // only if the caller asks for it.
    const bool merge =
        (mergeStart && level->IsValidProductOrStart(combined, false)) || level->IsValidProduct(combined, false);
    ShowInBalloon(duration, point, pointerKind, next, merge, first.Count() <= 1);
    return true;
}

// Gathers the first sequence's next ingredient, found by the number already gathered: with one
// gathered, {bun, ham} gives "ham". The result is true even if the source isn't in that sequence
// and nothing was gathered; false means there is nothing left to add.
bool TrayQueue::CommitIngredient(Object* source) {
    const IngredientSequences sequences = CollectIngredientSequences(kLogicHook);
    if (sequences.IsEmpty() || m_Current.Count() >= sequences[0].Count()) return false;
    if (Yields(sequences[0], source)) Gather(sequences[0][m_Current.Count()]);
    return true;
}

// Gives up a compound that can no longer be completed by the pending work. With no other sequence
// waiting it is cleared at once; otherwise the first ingredient of the next sequence decides.
void TrayQueue::CheckCompoundIngredients() {
    MazLevel* level = MazLevel::GetCurrent();
    if (m_Current.IsEmpty() || !level) return;
    const IngredientSequences sequences = CollectIngredientSequences(kLogicHook);
    // Only gathered ingredients that nothing pending continues and that make no product are a dead end.
    if (sequences.IsEmpty() || sequences[0].Count() != m_Current.Count() ||
        level->IsValidProduct(GetCurrentName(), false))
        return;
    if (sequences.Count() == 1) {
        ClearCurrentIngredients();
        return;
    }
    const KX::utf8string& next = sequences[1][0].name;
    // The same ingredient again starts the same compound: keep it.
    if (m_Current.Count() == 1 && m_Current[0].name == next && level->CanExtendProduct(next)) return;
    // Cleared if the next ingredient can stand on its own, or if it can't be combined with the
    // first gathered one. Otherwise the compound stays open.
    if (level->IsValidProductOrStart(next, false) || !level->IsValidProductCombination(sequences[0][0].name, next))
        ClearCurrentIngredients();
}

// An ingredient that can start a product by itself is accepted even with a full tray. Only one
// that has to continue the last sequence, pending work included, needs a free slot.
bool TrayQueue::IsValidNextIngredient(const KX::utf8string& name) const {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return false;
    if (level->IsValidProductOrStart(name, false)) return true;
    if (m_Owner && m_Owner->IsFull()) return false;
    const IngredientSequences sequences = CollectIngredientSequences(kLogicHook);
    if (sequences.IsEmpty()) return false;
    return level->IsValidProductOrStart(JoinIngredientNames(sequences[sequences.Count() - 1]) + name, false);
}

// Looks at the gathered ingredients only; unlike IsValidNextIngredient, it ignores pending work.
bool TrayQueue::MakesValidProductOrStart(const KX::utf8string& name) const {
    MazLevel* level = MazLevel::GetCurrent();
    return level && level->IsValidProductOrStart(GetCurrentName() + name, true);
}

bool TrayQueue::MakesValidProduct(const KX::utf8string& name) const {
    MazLevel* level = MazLevel::GetCurrent();
    return level && level->IsValidProduct(GetCurrentName() + name, true);
}

// Counts the pending products as if they were already on the tray: with 3 slots, 1 product and 2
// pending ones, 2 + 1 >= 3 gives true. The objects' prepare hook has to run before the icon names
// are collected.
bool TrayQueue::WillFillTray() const {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level || !m_Owner) return false;
    PrepareTrayIcons();
    const IngredientSequences sequences = CollectIngredientSequences(kIconHook);
    int pending = 0;
    for (int i = 0; i < sequences.Count(); ++i) {
        const KX::utf8string joined = JoinIngredientNames(sequences[i]);
        // The last one may still be under way; the others are finished products.
        const bool last = i + 1 == sequences.Count();
        if (last ? level->IsValidProductOrStart(joined, false) : level->IsValidProduct(joined, false)) ++pending;
    }
    return pending + m_Owner->GetProducts().Count() >= m_Owner->GetMaxSize();
}

// Reaches every task with a work object, whatever its actor, so it isn't limited to this queue's
// character.
void TrayQueue::PrepareTrayIcons() {
    ForEachWorkTask([](Task*, Object* object) { CallHookIfSet(object, "prepareGetIngredientForTrayLoop", {}); });
}

bool TrayQueue::HasIcon(const KX::utf8string& product) const {
    MazLevel* level = MazLevel::GetCurrent();
    return level && KX::ResourceExists(level->GetProductIconId(product), level->GetIconSection());
}

// Places one preview for each sequence that has an icon, starting at the given slot. The slot is
// moved on by one step per preview, so the caller gets back the next free position and can pass it
// to another queue.
void TrayQueue::UpdatePreviews(KX::Pointf& slot) {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level || !m_Owner) return;
    KX::KXVector<KX::utf8string> names;
    for (const IngredientSequence& sequence : CollectIngredientSequences(kIconHook)) {
        KX::utf8string joined = JoinIngredientNames(sequence);
        if (HasIcon(joined)) names.PushBack(joined);
    }
    EnsurePreviewNodes(names.Count());
    const KX::Pointf step = m_Owner->GetSlotStep();
    for (int i = 0; i < names.Count(); ++i) {
        KX::Sprite* node = m_PreviewNodes[i].Get();
        node->SetLocation(slot.x, slot.y);
        // The node's name records which icon it shows, so the picture is loaded only when the
        // product changes. Emptying the name elsewhere forces the icon to be set again.
        if (node->GetName() != names[i]) {
            node->SetName(names[i]);
            if (auto* picture = dynamic_cast<KX::Sprite*>(node->GetFirstChild()))
                picture->SetImage(level->GetProductIcon(names[i]));
        }
        slot = KX::Pointf(slot.x + step.x, slot.y + step.y);
    }
    const float lastIndex = static_cast<float>(m_Owner->GetMaxSize() - 1);
    const KX::Pointf first = m_Owner->GetFirstSlot();
    // With the default layout and 3 slots the last one is at x = 57 + 2 * 92 = 241, so a preview
    // at 333 is hidden. A side column is checked the other way round, as its slots run toward
    // smaller y.
    const KX::Pointf lastSlot(first.x + lastIndex * step.x, first.y + lastIndex * step.y);
    for (int i = 0; i < m_PreviewNodes.Count(); ++i) {
        KX::Sprite* node = m_PreviewNodes[i].Get();
        const KX::Pointf at = node->GetLocation();
        const bool onTray = m_Owner->IsSideLayout() ? at.y >= lastSlot.y : at.x <= lastSlot.x;
        node->SetVisible(i < names.Count() && onTray);
        // Spare nodes are kept for reuse; without a name they get a fresh icon when they are
        // needed again.
        if (i >= names.Count()) node->SetName(KX::utf8string());
    }
}

// A duration of zero or less turns automatic closing off. Once the time is reached the condition
// stays false, so the clearing happens once until StartIngredient resets the time.
void TrayQueue::Tick(int elapsedMs, KX::Pointf& previewSlot) {
    if (m_AutoCloseDuration > 0 && m_Elapsed < m_AutoCloseDuration) {
        m_Elapsed += elapsedMs;
        if (m_Elapsed >= m_AutoCloseDuration) ClearCurrentIngredients();
    }
    Level* level = GetCurrentLevel();
    if (m_CompoundBalloon && level) {
        const float factor = level->GetTimeFactor();
        // Only ever lowers the alpha: the balloon may be fainter than the time factor, but not
        // more opaque.
        if (m_CompoundBalloon->GetColor().alpha > factor) m_CompoundBalloon->SetAlpha(factor);
    }
    UpdatePreviews(previewSlot);
}

// Makes a balloon unless one exists for ingredients already gathered, and returns whether it is
// new. The slots are, in order, the left icon, the plus and the right icon; ShowInBalloon and
// GetProductScreenPos rely on these positions.
bool TrayQueue::OpenBalloon(const KX::Pointf& point, int pointerKind) {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return false;
    const bool newBalloon = m_Current.IsEmpty() || !m_CompoundBalloon;
    if (newBalloon) {
        if (m_CompoundBalloon) m_CompoundBalloon->SetObsolete(true);
        m_CompoundBalloon = KX::SmartPtr<OrderBalloon>(new OrderBalloon(2, 6));
        OrderBalloon* balloon = m_CompoundBalloon.Get();
        balloon->SetFrameSize(pointerKind, kBalloonWidth, kBalloonHeight);
        balloon->AddSlot(nullptr);
        balloon->AddSlot(KX::GetImageResource(KX::utf8string("compound_merge_plus")));
        balloon->AddSlot(nullptr);
        balloon->SetMaxSlotsPerRow(-1);
        balloon->SetCellSize(kBalloonCell, 0);
        balloon->SetLocation(point.x, point.y);
        // Added to layer 0 first so that the point is read in that layer's coordinates; the move
        // to the upper layer then keeps the place on the screen.
        if (LevelLayer* game = level->GetLayer(0)) game->AddChild(balloon);
        if (LevelLayer* above = level->GetLayer(kBalloonLayer))
            KX::GameNode::ReparentKeepingScreenPosition(above, balloon, false, false);
    }
    // A reused balloon still carries the last step's changes, with icons moved and the plus or
    // right icon faded, so its slots are put back before the next step.
    m_CompoundBalloon->ArrangeSlots();
    for (const KX::SmartPtr<KX::Sprite>& slot : m_CompoundBalloon->GetSlots()) {
        StopAnimationsOf(slot.Get());
        slot->SetAlpha(1.0f);
    }
    return newBalloon;
}

// Plays one step over the work's duration. A new balloon fades in with the first ingredient on the
// left. In an open one the gathered product is on the left and the new ingredient on the right,
// and the two are brought together.
void TrayQueue::ShowInBalloon(int duration, const KX::Pointf& point, int pointerKind, const IngDesc& next, bool merge,
                              bool popSound) {
    using ProductAnimations::On;
    using ProductAnimations::RunOnLevel;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    const bool newBalloon = OpenBalloon(point, pointerKind);
    OrderBalloon* balloon = m_CompoundBalloon.Get();
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& slots = balloon->GetSlots();
    if (slots.Count() < 3) return;
    KX::Sprite* left = slots[0].Get();
    KX::Sprite* plus = slots[1].Get();
    KX::Sprite* right = slots[2].Get();

    const KX::Easing linear;
    const int d = std::max(kShortestStepMs, duration);
    if (newBalloon) {
        left->SetImage(level->GetProductIcon(next.name));
        right->SetAlpha(0.0f);
        balloon->SetAlpha(0.0f);
        RunOnLevel(On<KX::ModifierAlpha>(balloon, 1.0f, std::max(kShortestFadeInMs, d), false, linear));
    } else {
        const KX::utf8string combined = GetCurrentName() + next.name;
        left->SetImage(level->GetProductIcon(GetCurrentName()));
        right->SetImage(level->GetProductIcon(next.name));
        // The icons rest for the first 40% and move during the other 60%. With d = 1000 the plus
        // fades within 550 ms, the wait lasts 400 ms and the move 600 ms.
        const int t = static_cast<int>(0.6 * d);
        RunOnLevel(On<KX::ModifierAlpha>(plus, 0.0f, static_cast<int>(0.55 * d), false, linear));
        std::shared_ptr<KX::Modifier> wait = On<KX::ModifierDelay>(right, d - t);
        RunOnLevel(wait);
        if (merge) {
            // Both icons slide to x 0, vanish there, and the balloon fades out and is then marked
            // obsolete. Everything hangs on the end of the left icon's move, which lasts as long
            // as the right one's.
            std::shared_ptr<KX::Modifier> move = wait->AtEnd(MoveToX(left, 0.0f, t + kMergeExtraMs));
            wait->AtEnd(MoveToX(right, 0.0f, t + kMergeExtraMs));
            move->AtEnd(On<KX::ModifierAlpha>(left, 0.0f, kMergeFadeMs, false, linear));
            move->AtEnd(On<KX::ModifierAlpha>(right, 0.0f, kMergeFadeMs, false, linear));
            move->AtEnd(On<KX::ModifierAlpha>(balloon, 0.0f, d, false, linear))
                ->AtEnd(On<KX::ModifierObsolete>(balloon));
        } else {
            std::shared_ptr<KX::Modifier> move = wait->AtEnd(MoveToX(right, left->GetLocation().x, t));
            move->AtEnd(On<KX::ModifierAlpha>(right, 0.0f, kJoinFadeMs, false, linear));
            // The new ingredient slides onto the left icon, which then changes to the combined
            // product. The function runs later, so it holds its own references to the sprite and
            // the image.
            const KX::SmartPtr<KX::Sprite> held(left);
            const std::shared_ptr<KX::Image> icon = level->GetProductIcon(combined);
            move->AtEnd(KX::CreateFunctionModifier([held, icon] { held->SetImage(icon); }))
                ->AtEnd(On<KX::ModifierAlpha>(plus, 1.0f, kPlusBackMs, false, linear));
        }
    }
    if (newBalloon && popSound) PlaySampleByName(KX::utf8string("balloon_pops_up:sound"), 1.0f, 0.0f, 1.0f);
}

// The first preview's name is emptied so that the next update sets its icon again. At least one
// node has to exist for that, even before the first update.
void TrayQueue::Gather(const IngDesc& ingredient) {
    m_Current.PushBack(ingredient);
    EnsurePreviewNodes(1);
    m_PreviewNodes[0]->SetName(KX::utf8string());
}

// Nodes are only added, and there is at least one even for n = 0. Each is an unpictured sprite
// whose first child is the centred picture; UpdatePreviews looks for the picture there.
void TrayQueue::EnsurePreviewNodes(int n) {
    KX::Sprite* holder = m_Owner ? m_Owner->GetTraySprite() : nullptr;
    while (m_PreviewNodes.Count() < std::max(n, 1)) {
        KX::SmartPtr<KX::Sprite> node(new KX::Sprite());
        node->SetTag(TrayProductTag::Preview);
        KX::SmartPtr<KX::Sprite> picture(new KX::Sprite());
        picture->SetAnchorKind(KX::AnchorPoint::Center);
        node->AddChild(picture.Get());
        m_PreviewNodes.PushBack(node);
        if (holder) holder->AddChild(node.Get());
        if (m_Owner) m_Owner->AddToPreviewBlink(node.Get());
    }
}

// While the balloon is on a layer, this is the point where merging icons meet: they slide to x 0
// in the contents, so only the slot's y is added. Otherwise the object's own getProductCenter is
// asked, and without one the result is an empty value.
KX::LuaVar TrayQueue::GetProductScreenPos(const KX::LuaVar& object) const {
    OrderBalloon* balloon = m_CompoundBalloon.Get();
    if (m_Owner && balloon && balloon->GetParent() && balloon->GetSlots().Count() >= 3) {
        KX::LuaVar point = KX::LuaVar::NewTableOn(m_Owner->GetTable().GetState());
        const KX::Pointf at = balloon->GetLocation();
        const KX::Pointf contents = balloon->GetContents()->GetLocation();
        point["x"] = at.x + contents.x;
        point["y"] = at.y + contents.y + balloon->GetSlots()[2]->GetLocation().y;
        return point;
    }
    const KX::LuaVar centre = object.IsTable() ? object.Get("getProductCenter") : KX::LuaVar();
    return centre.IsCallable() ? centre.Call({object}) : KX::LuaVar();
}
