// The room description: the items of `metagameObjects` with their products,
// in the order the interpreter walks the tables (the content lists them).
// Each value is read in its own Lua type only; a value of another type keeps
// the default.

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/app/MazApp.h"
#include "source/scenes/MetagameScene.h"

namespace {

KX::LuaState* RoomLua() {
    KX::Application* application = GetApp();
    return application ? application->GetLuaState().get() : nullptr;
}

// The order of the colours matters: the first one is what a free product shows and what the menu
// falls back to when none is in use. Without a colors table the list stays empty, and GetItemImage
// passes over such a product.
RoomItemProduct ReadRoomProduct(const KX::LuaVar& description) {
    RoomItemProduct product;
    description.TryGetString("productName", product.productName);
    description.TryGetInt("price", product.price);
    description.TryGetString("reaction", product.reaction);
    description.TryGetFloat("particleX", product.particleX);
    description.TryGetFloat("particleY", product.particleY);
    const KX::LuaVar colors = description.Get("colors");
    for (KX::LuaTableIterator it(colors), end; colors.IsTable() && it != end; it.Next())
        product.colors.PushBack(it.Value().ToString());
    return product;
}

RoomItem ReadRoomItem(const KX::utf8string& name, const KX::LuaVar& description) {
    RoomItem item;
    description.TryGetInt("visibleAfterRoom", item.visibleAfterRoom);
    description.TryGetInt("visibleAfterDay", item.visibleAfterDay);
    description.TryGetBool("isFree", item.isFree);
    const KX::LuaVar products = description.Get("products");
    // An item without products is allowed and stays silent; a value of another type is reported,
    // and the item is kept with an empty list.
    if (!products.IsTable() && !products.IsNil())
        KX_LOG_ERROR("%s: the products of the room item %s are not a table (%s)", MetagameScene::kRoomDescriptionFile,
                     name.c_str(), products.GetTypeName().c_str());
    for (KX::LuaTableIterator it(products), end; products.IsTable() && it != end; it.Next()) {
        // A skipped entry takes no place in the list, so product indices count the kept ones: if
        // the second of three is bad, the third gets index 1.
        if (it.Value().IsTable()) {
            item.products.PushBack(ReadRoomProduct(it.Value()));
            continue;
        }
        KX_LOG_ERROR("%s: product %s of the room item %s is not a table (%s); it is skipped",
                     MetagameScene::kRoomDescriptionFile, it.Key().ToString().c_str(), name.c_str(),
                     it.Value().GetTypeName().c_str());
    }
    return item;
}

}  // namespace

KX::LuaVar MetagameScene::RunRoomDescription() {
    KX::LuaState* state = RoomLua();
    if (!state) return KX::LuaVar();
    KX::LuaVar globals = state->GetGlobals();
    const KX::LuaVar levelsOwn = globals.Get("levelDesc");
    // Cleared so that a missing or failing description yields nil instead of the level's own table
    // passing for the room's.
    globals["levelDesc"].AssignNil();
    KX::Application* application = GetApp();
    if (application && application->FileExists(KX::utf8string(kRoomDescriptionFile)))
        state->DoFile(KX::utf8string(kRoomDescriptionFile), -1.0f);
    else
        KX_LOG_ERROR("The room description %s is missing; the room has no items", kRoomDescriptionFile);
    // Has to be read before the next line puts the level's table back under the same name.
    KX::LuaVar roomDesc = globals.Get("levelDesc");
    globals["levelDesc"] = levelsOwn;
    return roomDesc;
}

void MetagameScene::LoadRoomDescription() {
    KX::LuaState* state = RoomLua();
    if (!state) return;
    KX::LuaVar globals = state->GetGlobals();
    // A description that fails before it sets the table leaves no stale one.
    globals["metagameObjects"].AssignNil();
    // The returned levelDesc is not needed here; the run matters for the other global it sets,
    // metagameObjects.
    RunRoomDescription();
    const KX::LuaVar items = globals.Get("metagameObjects");
    if (!items.IsTable()) {
        KX_LOG_ERROR("%s: metagameObjects is not a table (%s); the room has no items", kRoomDescriptionFile,
                     items.GetTypeName().c_str());
        return;
    }
    for (KX::LuaTableIterator it(items), end; it != end; it.Next()) {
        const KX::utf8string name = it.Key().ToString();
        if (!it.Value().IsTable()) {
            KX_LOG_ERROR("%s: the room item %s is not a table (%s); it is skipped", kRoomDescriptionFile, name.c_str(),
                         it.Value().GetTypeName().c_str());
            continue;
        }
        // The entry starts without links to sprite, shadow or effect node, which DressItem fills
        // in later. Loading again replaces entries of the same name and brings back items erased
        // by ApplyRoomToLevel, so the level must be dressed again afterwards.
        const RoomItem item = ReadRoomItem(name, it.Value());
        // Each map gets its own copy, so links bound to the one in m_RoomItems do not appear in
        // this one. The copy also outlasts the erase in ApplyRoomToLevel, which leaves
        // IsFreeItemUnlocked working.
        if (item.isFree) m_FreeRoomItems[name] = item;
        m_RoomItems[name] = item;
    }
}
