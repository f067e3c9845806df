// The products the shift offers and their icons, as far as orders and trays
// ask for them, and the list of ordered products.

#include "engine/widgets/WidgetServices.h"
#include "source/game/mazlevel/MazLevel.h"

KX::utf8string StripBracketedParts(KX::utf8string name) {
    for (int open = name.FindChar('['); open >= 0; open = name.FindChar('[')) {
        const int close = name.Find(KX::utf8string("]"), open + 1);
        // An unclosed variant runs to the end of the name.
        name.Erase(open, close < 0 ? -1 : close - open + 1);
    }
    return name;
}

void MazLevel::AddPossibleProduct(const KX::utf8string& name) {
    PossibleProduct product;
    product.name = name;
    m_PossibleProducts.PushBack(product);
}

bool MazLevel::IsValidProduct(const KX::utf8string& name, bool requireValidForTray) {
    auto offered = [this, requireValidForTray](const KX::utf8string& candidate) {
        for (const PossibleProduct& product : m_PossibleProducts) {
            if (product.name == candidate && (!requireValidForTray || product.validForTray)) return true;
        }
        return false;
    };
    return offered(name) || offered(StripBracketedParts(name));
}

std::shared_ptr<KX::Image> MazLevel::GetProductIcon(const KX::utf8string& name) {
    const KX::utf8string resource = KX::utf8string("icon") + name;
    for (const KX::utf8string& section : {GetIconSection(), KX::utf8string("shared")}) {
        if (!section.IsEmpty() && KX::ResourceExists(resource, section))
            return KX::GetImageResource(resource + ":" + section);
    }
    return nullptr;
}

KX::LuaVar MazLevel::GetProductSettings(const KX::utf8string& productName) {
    const KX::LuaVar settings = GetTable().Get("productSettings");
    return settings.IsTable() ? settings.Get(productName) : KX::LuaVar(GetTable().GetState());
}

void MazLevel::AddOrderedProduct(KX::utf8string name) { m_OrderedProducts.PushBack(name); }

void MazLevel::RemoveOrderedProduct(KX::utf8string name) { m_OrderedProducts.Remove(name); }

// Until the shift works out its offer from the level, it offers nothing.
void MazLevel::DeterminePossibleProducts() {}
