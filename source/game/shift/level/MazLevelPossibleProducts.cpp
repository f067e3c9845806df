// Which products the shift offers: every product icon of the level whose
// ingredients the level's objects supply, with the script's product settings
// told which groups, tips and happiness bonuses supplied each product.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// One offered ingredient: the tokens it provides, the product group that
// offered it last and its happiness bonus (0 for none).
struct Offer {
    std::vector<std::string> tokens;
    std::string group;
    int happiness = 0;
};

// "#" + the piece, cut before its first "." (a variant needs the plain ingredient).
KX::utf8string TokenOf(const KX::utf8string& piece) {
    const KX::utf8string token = KX::utf8string("#") + piece;
    const int dot = token.FindChar('.');
    // Only the first dot counts: "cake.big.red" becomes "#cake".
    return dot < 0 ? token : token.Substring(0, dot);
}

// Empty pieces are dropped, so a leading or doubled separator adds no part: "#bun##ham" split at
// "#" gives "bun" and "ham".
std::vector<KX::utf8string> PiecesOf(const KX::utf8string& name, const char* separator) {
    KX::KXVector<KX::utf8string> pieces;
    name.Split(pieces, KX::utf8string(separator));
    std::vector<KX::utf8string> kept;
    for (const KX::utf8string& piece : pieces)
        if (!piece.IsEmpty()) kept.push_back(piece);
    return kept;
}

// A product's parts split at "#" then "+"; the listing line notes each cut variant.
std::vector<std::string> RequirementsOf(const KX::utf8string& product, std::string* listingLine) {
    // For example, "#bun.big+ham" requires "#bun" and "#ham".
    std::vector<std::string> tokens;
    for (const KX::utf8string& part : PiecesOf(product, "#")) {
        for (const KX::utf8string& piece : PiecesOf(part, "+")) {
            const KX::utf8string token = TokenOf(piece);
            if (listingLine && piece.ContainsChar('.'))
                *listingLine += " (#" + piece.Bytes() + " -> " + token.Bytes() + ")";
            tokens.push_back(token.Bytes());
        }
    }
    return tokens;
}

// An ingredient splits at "#" only: "a+b" is one ingredient of its own.
std::vector<std::string> IngredientTokensOf(const KX::utf8string& ingredient) {
    // One ingredient can carry several tokens, so "#bun#ham" alone can meet two requirements of a
    // product.
    std::vector<std::string> tokens;
    for (const KX::utf8string& piece : PiecesOf(ingredient, "#")) tokens.push_back(TokenOf(piece).Bytes());
    return tokens;
}

// Adds a key made of room, product group and choice number to the player's statistics. Each call
// adds one, so running the product search again records the choices again.
void RecordChoice(const Object& object) {
    auto* player = GetCurrentMazPlayer();
    if (!player) return;
    const KX::utf8string room = Player::GetEpisodeRoom(ClampEpisode(player->GetEpisode()));
    player->GetGameStatistics().AddChoiceMade(room + "_" + object.GetProductGroup() + "_" +
                                              KX::IntToString(object.GetProductChoice()));
}

// Emptying the lines after appending lets the same vector serve the button section first and the
// product section next.
void AppendSortedLines(std::string& listing, std::vector<std::string>& lines) {
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) listing += line;
    lines.clear();
}

}  // namespace

// Works in two passes: first the level's objects are asked for their ingredients, then each
// product name of the icon section is tested against those offers. The script settings and the log
// listing are filled along the way.
void MazLevel::DeterminePossibleProducts() {
    KX::LuaState* state = GetTable().GetState();
    const bool listingOn = state && IsTrue(state->GetGlobals().Get("PRINT_POSSIBLE_PRODUCTS"));
    std::string listing = "Buttons:";
    std::vector<std::string> lines;

    KX::LuaVar settings = GetTable().Get("productSettings");
    if (settings.IsNil() && state) settings = KX::LuaVar::NewTableOn(state);

    // The maps are ordered by name, so offers are tried in the same order whatever order the
    // objects came in. That matters because the search for a product stops at the offer that
    // completes it.
    std::map<std::string, Offer> offers;
    std::map<std::string, int> groupTips;
    KX::KXVector<Object*> objects;
    // Without a game layer there are no offers, and the product list ends up empty.
    if (GetGameLayer()) CollectObjects(GetGameLayer(), objects, true);
    for (Object* object : objects) {
        KX::LuaVar table = object->GetLuaTable();
        const KX::LuaVar dontUse = table.Get("dontUseInLevel");
        // Only a boolean true excludes an object; any other type is ignored. An excluded object
        // has no choice recorded either.
        if (dontUse.IsBoolean() && dontUse.ToBoolean()) continue;
        const std::string group = object->GetProductGroup().Bytes();
        // Done before the ingredient checks, so an object with a product group is recorded even if
        // it lists no ingredients.
        if (!group.empty()) RecordChoice(*object);
        const KX::LuaVar list = table.Get("listPossibleIngredients");
        if (!IsTrue(list)) continue;
        if (listingOn) lines.push_back("\n\t\t" + object->GetName().Bytes() + ": ");
        // The object's table is passed as the argument, as a Lua colon call would do.
        const KX::LuaVar ingredients = list.Call(table);
        if (!ingredients.IsTable()) continue;
        const KX::LuaVar tip = table.Get("tip");
        const KX::LuaVar happiness = table.Get("increaseHappiness");
        for (KX::LuaTableIterator it(ingredients), end; it != end; it.Next()) {
            const KX::utf8string name = it.Value().ToString();
            if (name.IsEmpty()) continue;
            if (listingOn) lines.back() += name.Bytes() + ", ";
            // Objects offering the same ingredient share one entry. A later object replaces the
            // group only if it has one, and the happiness only with a positive number: after a 2,
            // an object without a bonus leaves the 2 in place.
            Offer& offer = offers[name.Bytes()];
            offer.tokens = IngredientTokensOf(name);
            if (!group.empty()) {
                offer.group = group;
                if (tip.IsNumber()) groupTips[group] = static_cast<int>(tip.ToNumber());
            }
            // The test is made on the truncated value, so 0.5 becomes 0 and counts as no bonus.
            if (happiness.IsNumber() && static_cast<int>(happiness.ToNumber()) > 0)
                offer.happiness = static_cast<int>(happiness.ToNumber());
        }
    }
    if (listingOn) {
        AppendSortedLines(listing, lines);
        listing += "\n\tAvailable products:";
    }

    // Cleared before the candidates are tested, so a repeated call rebuilds the list instead of
    // adding to it.
    m_PossibleProducts.Clear();
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    const KX::KXVector<KX::utf8string> candidates =
        resources ? resources->GetProductNames(GetIconSection()) : KX::KXVector<KX::utf8string>();
    for (const KX::utf8string& candidate : candidates) {
        if (listingOn) lines.push_back("\n\t\t" + candidate.Bytes());
        // The pointer into the vector's last line is valid for this call only; a later push_back
        // may move the strings.
        std::vector<std::string> required = RequirementsOf(candidate, listingOn ? &lines.back() : nullptr);
        // A name of no ingredient at all names no product.
        if (required.empty()) continue;
        std::set<std::string> usedGroups;
        // Points into the offers map, which no longer changes at this stage.
        const Offer* completing = nullptr;
        for (const auto& [name, offer] : offers) {
            for (const std::string& token : offer.tokens) {
                if (std::find(required.begin(), required.end(), token) != required.end()) {
                    // Removes each equal token at once, so a single egg offer covers "#egg+egg".
                    // With "#bun" and "#ham" required, a bun offer leaves "#ham" and a ham offer
                    // then completes the product.
                    required.erase(std::remove(required.begin(), required.end(), token), required.end());
                    if (!offer.group.empty()) usedGroups.insert(offer.group);
                    if (offer.happiness > 0 && settings.IsTable()) {
                        // A new table is made only where the setting is nil; a value of another
                        // type is left alone and gets no bonus.
                        if (settings.Get(candidate).IsNil()) settings[candidate].AssignNewTable();
                        KX::LuaVar entry = settings.Get(candidate);
                        if (entry.IsTable()) entry["increaseHappiness"] = offer.happiness;
                    }
                }
                // The list was not empty at the start, so it can only run out through a match in
                // the current offer, which makes that offer the completing one.
                if (required.empty()) {
                    completing = &offer;
                    break;
                }
            }
            if (completing) break;
        }
        if (!completing) continue;
        if (listingOn) lines.back() += " => valid!";
        // Added before the settings are looked at, so a product without a settings table is still
        // offered.
        AddPossibleProduct(candidate);
        KX::LuaVar entry = settings.IsTable() ? settings.Get(candidate) : KX::LuaVar();
        if (!entry.IsTable()) continue;
        if (entry.Get("productChoiceGroup").IsNil()) entry["productChoiceGroup"].EnsureTable();
        KX::LuaVar choiceGroups = entry.Get("productChoiceGroup");
        for (const std::string& group : usedGroups) {
            // Lua lists count from 1, so length plus one is the first free place: groups already
            // listed by the script keep their positions.
            if (choiceGroups.IsTable()) choiceGroups[choiceGroups.GetLength() + 1] = group.c_str();
            const auto tip = groupTips.find(group);
            // If several used groups have a tip, the one last in byte order stays, since the set
            // is walked sorted.
            if (tip != groupTips.end()) entry["productTip"] = tip->second;
        }
        if (completing->happiness > 0) entry["increaseHappiness"] = completing->happiness;
    }

    // Compares bytes, so the order does not depend on the resource manager, and capital letters
    // come before small ones.
    std::sort(m_PossibleProducts.begin(), m_PossibleProducts.end(),
              [](const PossibleProduct& a, const PossibleProduct& b) { return a.name.Bytes() < b.name.Bytes(); });
    if (listingOn) {
        AppendSortedLines(listing, lines);
        // Passed through "%s" so that a percent sign in a name is not read as a format.
        KX_LOG_INFO("%s", listing.c_str());
    }

    // The challenge is told once the list is complete and sorted; the tray flags are applied after
    // it.
    if (ChallengeManager* manager = GetChallengeManager())
        if (Challenge* challenge = manager->GetCurrentChallenge()) challenge->OnAvailableProductsChosen();

    if (!IsTrue(settings)) return;
    for (KX::LuaTableIterator it(settings), end; it != end; it.Next()) {
        const KX::LuaVar validForTray = it.Value().IsTable() ? it.Value().Get("validForTray") : KX::LuaVar();
        // Without a boolean setting the product keeps the flag it already has.
        if (!validForTray.IsBoolean()) continue;
        const KX::utf8string name = it.Key().ToString();
        for (PossibleProduct& product : m_PossibleProducts)
            if (product.name == name) product.validForTray = validForTray.ToBoolean();
    }
}
