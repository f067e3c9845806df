#pragma once
// Tray: a character's tray, normally the hero's: a level object holding the
// products made for it in a row of slots (or a column, at the side of the
// screen) until they are delivered, removed by a click or lost. Products
// slide into their slots; one removed by the player plays its "delete"
// animation in place, and delivered ones fly off to their target. The
// shift's challenge hears of every change.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/Object.h"
#include "source/game/products/TrayQueue.h"

namespace KX {
class Modifier;
class ModifierBlink;
}  // namespace KX

// The tags of the children of a tray's product holder.
namespace TrayProductTag {
constexpr int Removable = 33;
constexpr int Fixed = 42;
constexpr int Leaving = 66;
constexpr int Preview = 99;
// In a slot the challenge blocked: not delivered.
constexpr int Blocked = 100;
}  // namespace TrayProductTag

class Tray : public Object {
public:
    Tray();
    ~Tray() override;

    // --- replaced object operations ---
    // Slides the products into their slots and highlights the icon under the
    // mouse; the object's own update does not run for a tray.
    void Tick(int elapsedMs) override;
    // A click on a removable product's icon removes it; always handled.
    bool OnClick() override;
    void Setup(const KX::LuaVar& description) override;

    // Products already on the tray stay.
    void SetMaxSize(int count);
    int GetMaxSize() const { return m_MaxSize; }
    void SetSideLayout(bool side);
    bool IsSideLayout() const { return m_SideLayout; }
    void SetDisplayed(bool displayed);
    bool IsDisplayed() const { return m_Displayed; }
    bool IsLevelTray() const { return m_IsLevelTray; }
    void SetLevelTray(bool levelTray) { m_IsLevelTray = levelTray; }
    bool IsFull() const { return m_Products.Count() >= m_MaxSize; }
    // The level's main tray: the one named "tray".
    bool IsMainTray() const { return m_MainTray; }
    void SetMainTray(bool main) { m_MainTray = main; }

    // The product node in the next slot; null (and nothing done) when full.
    KX::Sprite* AddProduct(const KX::utf8string& name, const KX::LuaVar& source);
    // As the player's click does; the level's onRemoveProductFromTray may
    // replace the animation.
    void RemoveProduct(KX::Sprite* product);
    // Delivered or flown away: each icon flies to the target (or shrinks
    // without one), and the product goes when its flight ends.
    void RemoveProductsToTarget(const KX::KXVector<KX::SmartPtr<KX::Sprite>>& products, KX::GameNode* target);
    // The last modifier of the flight; null without an icon.
    static std::shared_ptr<KX::Modifier> RemoveIconToTarget(KX::Sprite* icon, KX::GameNode* target);
    // Three blinks of the tray's image; red and with a sound when full.
    void DoBlink(bool full);
    // A "locked_slot" sprite on every slot whose bit is set.
    void ShowLockedSlots(uint32_t bits);

    // That character's ingredient queue, made on first use; a null
    // character stands for every actor.
    TrayQueue* GetQueue(Object* character);
    const std::vector<std::unique_ptr<TrayQueue>>& GetQueues() const { return m_Queues; }
    // Adds the product and shows it flying from the screen point onto its
    // slot; products whose settings give a melt time melt when it runs out.
    // Nothing happens when the tray is full.
    void ThrowToTray(TrayQueue* queue, const KX::utf8string& name, const KX::Pointf& point, const KX::LuaVar& source);
    // The melt time ran out: the decayed picture plays and the product drops off.
    void MeltProduct(KX::Sprite* product);
    void DropMeltedProduct(KX::Sprite* product);

    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetProducts() const { return m_Products; }
    // Previews of pending products pulse together.
    void AddToPreviewBlink(KX::Sprite* preview);
    KX::Sprite* GetTraySprite() const { return m_TraySprite.Get(); }
    const KX::Pointf& GetSlotStep() const { return m_SlotStep; }
    const KX::Pointf& GetFirstSlot() const { return m_FirstSlot; }

    class TrayFactory;
    // "Tray" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void TickProducts(int elapsedMs);
    // Where the first preview goes: the slot after the last product.
    KX::Pointf SlotAfterProducts() const;
    // A step on the product's chain that calls the member with the product.
    std::shared_ptr<KX::Modifier> CreateTrayFunctionModifier(void (Tray::*member)(KX::Sprite*), KX::Sprite* product);
    void UpdateImage();
    void AddProductNode(KX::Sprite* node);
    // The built-in removal: the icon fades and grows while "delete" plays.
    void PlayRemoval(KX::Sprite* product);

    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Products;
    KX::SmartPtr<KX::Sprite> m_TraySprite;
    int m_MaxSize = 3;
    KX::Pointf m_SlotStep{92.0f, 0.0f};
    KX::Pointf m_FirstSlot{57.0f, 55.0f};
    bool m_Displayed = true;
    bool m_IsLevelTray = false;
    bool m_SideLayout = false;
    bool m_MainTray = false;
    // Queues keep their addresses: the Lua methods hand them around.
    std::vector<std::unique_ptr<TrayQueue>> m_Queues;
    // One endless blink shared by the previews of pending products.
    std::shared_ptr<KX::ModifierBlink> m_PreviewBlink;
};

class Tray::TrayFactory : public KX::FactoryFor<Tray> {};
