// The products the shift offers and their icons, as far as orders and trays
// ask for them, and the list of ordered products.

#include <functional>

#include "engine/widgets/WidgetServices.h"
#include "source/game/shift/level/MazLevel.h"

// Cuts out each bracketed variant, so "burger[big]#cheese" becomes "burger#cheese" and
// "burger[big" becomes "burger". Brackets do not nest: the first "]" after a "[" closes it. The
// name is taken by value, so the caller's string stays as it was.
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

// Tries the name as given, then without its brackets, so an offered "burger" also covers
// "burger[big]". With requireValidForTray, the entry that matches must itself carry the tray flag.
bool MazLevel::IsValidProduct(const KX::utf8string& name, bool requireValidForTray) {
    auto offered = [this, requireValidForTray](const KX::utf8string& candidate) {
        return AnyPossibleProduct([&](const KX::utf8string& product, bool validForTray) {
            return product == candidate && (!requireValidForTray || validForTray);
        });
    };
    return offered(name) || offered(StripBracketedParts(name));
}

// Asks for a strictly longer product: a complete name counts only if another product goes on from
// it. The recursion runs at most once, since the stripped name holds no "[" any more.
bool MazLevel::IsValidProductStart(const KX::utf8string& name) {
    if (name.IsEmpty()) return false;
    const int length = name.Length();
    if (AnyPossibleProduct(
            [&](const KX::utf8string& product, bool) { return product.Length() > length && product.StartsWith(name); }))
        return true;
    return name.ContainsChar('[') && IsValidProductStart(StripBracketedParts(name));
}

bool MazLevel::IsValidProductOrStart(const KX::utf8string& name, bool forTray) {
    if (forTray) return IsValidProductStart(name) || IsValidProduct(name, true);
    if (name.IsEmpty()) return false;
    const int length = name.Length();
    // A start only counts where a part or a variant of the product begins.
    if (AnyPossibleProduct([&](const KX::utf8string& product, bool) {
            // With "burger#cheese" offered, "burger" passes because the "#" sits at index 6, its
            // length. "burg" fails, since the search from 4 also finds 6. A full name passes with
            // next set to its length.
            if (!product.StartsWith(name)) return false;
            const int next = product.Length() > length ? product.FindFirstOf(KX::utf8string("#."), length) : length;
            return next == length;
        }))
        return true;
    return name.ContainsChar('[') && IsValidProductOrStart(StripBracketedParts(name), false);
}

// The addition may stand anywhere after the product's first character, not just behind the base:
// "burger" and "#cheese" match "burger#salad#cheese". Brackets are stripped from the base alone.
bool MazLevel::IsValidProductCombination(const KX::utf8string& baseName, const KX::utf8string& addition) {
    if (AnyPossibleProduct([&](const KX::utf8string& product, bool) {
            return product.StartsWith(baseName) && product.Find(addition) > 0;
        }))
        return true;
    return baseName.ContainsChar('[') && IsValidProductCombination(StripBracketedParts(baseName), addition);
}

// True when some product continues the name with a "#" part at once; a continuation with "." does
// not count.
bool MazLevel::CanExtendProduct(const KX::utf8string& name) {
    const int length = name.Length();
    if (AnyPossibleProduct([&](const KX::utf8string& product, bool) {
            return product.Length() > length && product.StartsWith(name) && product.FindChar('#', length) == length;
        }))
        return true;
    return name.ContainsChar('[') && CanExtendProduct(StripBracketedParts(name));
}

// Shared walk behind the product checks. It stops at the first entry the test accepts, so tests
// should not count on seeing the whole list.
bool MazLevel::AnyPossibleProduct(const std::function<bool(const KX::utf8string&, bool)>& test) const {
    for (const PossibleProduct& product : m_PossibleProducts)
        if (test(product.name, product.validForTray)) return true;
    return false;
}

KX::LuaVar MazLevel::LuaPossibleProducts() {
    KX::LuaVar names = KX::LuaVar::NewTableOn(GetTable().GetState());
    for (const PossibleProduct& product : m_PossibleProducts) names.AppendString(product.name);
    return names;
}

// Needs an exact match: with just "burger" offered, "burger[big]" gets the "icon" prefix.
KX::utf8string MazLevel::GetProductIconId(const KX::utf8string& name) {
    const bool possible = AnyPossibleProduct([&](const KX::utf8string& product, bool) { return product == name; });
    return KX::utf8string(possible ? "product" : "icon") + name;
}

// The level's own icon section goes before the shared one, so a level can override a shared icon.
// Gives null when neither has the icon.
std::shared_ptr<KX::Image> MazLevel::GetProductIcon(const KX::utf8string& name) {
    const KX::utf8string resource = KX::utf8string("icon") + name;
    for (const KX::utf8string& section : {GetIconSection(), KX::utf8string("shared")}) {
        if (!section.IsEmpty() && KX::ResourceExists(resource, section))
            return KX::GetImageResource(resource + ":" + section);
    }
    return nullptr;
}

// Without a productSettings table the result is an empty value tied to the level's Lua state.
KX::LuaVar MazLevel::GetProductSettings(const KX::utf8string& productName) {
    const KX::LuaVar settings = GetTable().Get("productSettings");
    return settings.IsTable() ? settings.Get(productName) : KX::LuaVar(GetTable().GetState());
}

void MazLevel::AddOrderedProduct(KX::utf8string name) { m_OrderedProducts.PushBack(name); }

void MazLevel::RemoveOrderedProduct(KX::utf8string name) { m_OrderedProducts.Remove(name); }
