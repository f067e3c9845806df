#pragma once
// What the product tests share: a started game whose current level is the
// level controller with a recording challenge, the level's animations run on
// the application's tree, pictures without OpenGL answered by name, and a
// recorder of the sounds asked for.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/Image.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace ProductTest {

// Writes down what the tray tells it, one line an event.
class RecordingChallenge : public Challenge {
public:
    void OnTrayCountChanged(int oldCount, int newCount, int capacity, bool delivered) override {
        log.push_back("count " + std::to_string(oldCount) + ">" + std::to_string(newCount) + "/" +
                      std::to_string(capacity) + (delivered ? " delivered" : ""));
    }
    void OnProductAddedToTray(KX::Sprite* product) override { log.push_back("add " + Name(product)); }
    void OnProductRemovedFromTray(KX::Sprite* product, bool delivered) override {
        log.push_back("remove " + Name(product) + (delivered ? " delivered" : ""));
    }
    void OnAvailableProductsChosen() override { log.push_back("products chosen"); }
    void OnTrayProductShown(KX::Sprite* product) override { log.push_back("shown " + Name(product)); }
    void OnProductMelted(KX::Sprite* product) override { log.push_back("melted " + Name(product)); }
    void OnProductDecayed(const KX::utf8string& ingredient) override { log.push_back("decayed " + ingredient.Bytes()); }
    void OnGroupArrived(CustomerGroup* group) override { log.push_back("arrived " + group->GetName().Bytes()); }
    void OnOrderCreated(CustomerGroup* group, Order*) override { log.push_back("order " + group->GetName().Bytes()); }
    void OnGroupLeave(CustomerGroup*, bool served) override { log.push_back(served ? "leave served" : "leave"); }
    std::vector<std::string> log;

private:
    static std::string Name(KX::Sprite* product) { return product ? product->GetName().Bytes() : "null"; }
};

// The level controller with a challenge from the start.
class ProductLevel : public MazLevel {
public:
    ChallengeManager* GetChallengeManager() override { return &challenges; }
    ChallengeManager challenges;
};

inline const std::string kScriptWithInput = CmTest::kScriptWithSound + "{ name = 'InputHandler' },\n";

class ProductFixture : public CmTest::ObjectFixture {
protected:
    explicit ProductFixture(const std::string& commandScript = kScriptWithInput)
        : CmTest::ObjectFixture("Level", commandScript), m_Saved(KX::GetWidgetServices()) {
        shift = new ProductLevel();
        Adopt(shift);
        shift->challenges.SetCurrentChallenge(challenge);
        KX::WidgetServices services = m_Saved;
        services.resourceExists = [this](const KX::utf8string& name, const KX::utf8string& section) {
            return pictures.count(name.Bytes() + ":" + section.Bytes()) != 0;
        };
        services.getImage = [this](const KX::utf8string& name) {
            auto found = pictures.find(name.Bytes());
            return found == pictures.end() ? std::shared_ptr<KX::Image>() : found->second;
        };
        KX::SetWidgetServices(services);
        tree = KX::AnimTree::GetGlobal();
        // Without a shown scene the level's animations run on the application's tree.
        if (tree) tree->AtEnd(shift->GetAnimationRoot());
    }
    ~ProductFixture() override { KX::SetWidgetServices(m_Saved); }

    // A picture of that size (frames side by side) answered under the name.
    std::shared_ptr<KX::Image> Picture(const std::string& name, int width, int height, int frames = 1) {
        auto data = std::make_shared<KX::test::RecordingImageData>(&renderer, "picture", uint32_t(width * frames),
                                                                   uint32_t(height));
        auto image = std::make_shared<KX::Image>(data, frames, frames);
        pictures[name] = image;
        return image;
    }

    // A tray in the game layer, set up, known to scripts as "tray".
    Tray* AddTray() {
        Object* made = Add("{ class = 'Tray', name = 'tray' }");
        return dynamic_cast<Tray*>(made);
    }

    // The application's tree advanced in steps of 10 ms up to the given time.
    void AdvanceTo(int ms) {
        for (; now < ms; now += 10) tree->Advance(10);
    }

    ProductLevel* shift = nullptr;
    std::shared_ptr<RecordingChallenge> challenge = std::make_shared<RecordingChallenge>();
    std::shared_ptr<KX::AnimTree> tree;
    std::map<std::string, std::shared_ptr<KX::Image>> pictures;
    KX::test::RecordingRenderer renderer;
    int now = 0;

private:
    KX::WidgetServices m_Saved;
};

}  // namespace ProductTest
