#pragma once
// What the sprite animation tests share: resources that exist only as names
// (with the widget services that answer from them and record what was
// asked), images of a known frame count, a level whose animation answers
// the test chooses, and a sprite in the section "ward" with the base look
// "nurse".

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace SpriteAnimationTest {

// An image of `frames` frames of 10 x 20.
inline std::shared_ptr<KX::Image> FramesImage(int frames) {
    auto image = std::make_shared<KX::Image>();
    image->SetFrameCount(frames);
    for (int i = 0; i < frames; ++i) image->GetFrame(i)->SetRect(0, 0, 10, 20, 0, 0, 0, 0, 0, 0);
    return image;
}

// Image resources by their name joined with the section ("nurse_walk:ward").
class FakeResources {
public:
    FakeResources() : m_Saved(KX::GetWidgetServices()) {
        KX::WidgetServices services = m_Saved;
        services.resourceExists = [this](const KX::utf8string& name, const KX::utf8string& section) {
            const std::string joined = std::string(name.c_str()) + ":" + section.c_str();
            asked.push_back(joined);
            return frames.count(joined) != 0;
        };
        services.isLayerResource = [this](const KX::utf8string& name) { return layers.count(name.c_str()) != 0; };
        services.getImage = [this](const KX::utf8string& name) -> std::shared_ptr<KX::Image> {
            loaded.push_back(name.c_str());
            auto found = frames.find(name.c_str());
            if (found == frames.end()) return nullptr;
            std::shared_ptr<KX::Image>& image = images[found->first];
            if (!image) image = FramesImage(found->second);
            return image;
        };
        KX::SetWidgetServices(services);
    }
    ~FakeResources() { KX::SetWidgetServices(m_Saved); }

    void Add(const std::string& joined, int frameCount = 1) { frames[joined] = frameCount; }
    std::shared_ptr<KX::Image> Image(const std::string& joined) { return images[joined]; }

    std::map<std::string, int> frames;
    std::set<std::string> layers;
    std::vector<std::string> asked;
    std::vector<std::string> loaded;

private:
    KX::WidgetServices m_Saved;
    std::map<std::string, std::shared_ptr<KX::Image>> images;
};

// Sounds that exist only as names; every look-up is recorded.
class RecordingSounds {
public:
    RecordingSounds() {
        KX::SoundServices services;
        services.getSound = [this](KX::Application*, const KX::utf8string& name) {
            asked.push_back(name.c_str());
            return std::make_shared<KX::Sound>(nullptr, 1.0f, 0.0f, 1.0f);
        };
        KX::SetSoundServices(services);
    }
    ~RecordingSounds() { KX::SetSoundServices(KX::SoundServices()); }
    std::vector<std::string> asked;
};

// A level whose animation queries answer what the test sets.
class AnsweringLevel : public Level {
public:
    KX::utf8string GetAnimationSound(const Animation&) override { return sound; }
    int GetAnimationHoldDuration(const Animation&) override { return holdMs; }
    bool ShouldPlayAnimationInStory(const Animation&) override { return playInStory; }
    float GetActiveTimeFactor() override { return activeTimeFactor; }

    KX::utf8string sound;
    int holdMs = 0;
    bool playInStory = true;
    float activeTimeFactor = 1.0f;
};

// The made level stays current until the world ends.
inline KX::SmartPtr<AnsweringLevel> MakeAnsweringLevel() { return KX::SmartPtr<AnsweringLevel>(new AnsweringLevel()); }

// A sprite in "ward" whose base look is "nurse", known to Lua as `s`.
inline KX::SmartPtr<SpriteExt> MakeNurse(LevelTest::LevelWorld& world) {
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    sprite->SetDefaultSection("ward");
    sprite->SetAppearanceEntry("base", "nurse", 0);
    world.State()->GetGlobals()["s"] = sprite->GetTable();
    return sprite;
}

inline Animation::FrozenFrames NoFrozenFrames() { return Animation::FrozenFrames(); }

}  // namespace SpriteAnimationTest
