#pragma once
// EpisodeDialog: the title card of an episode. Its header reads the episode's
// word and number, its title ("TITLE_" and the episode's room) is uncovered
// from left to right behind a fairy trail, its backdrop fades and the whole
// card zooms slowly; 300 + dialogDuration + 1250 ms after it opens it hides
// itself. The music dips to half while it shows. Created as the class
// "EpisodeDialog" (base "MazDialog") from a description with the sprite
// "back" and the labels "title" and "header"; the keys trailDuration,
// dialogDuration, startScale, endScale, trailJumpHeight and trailYOffset
// replace their defaults when they are numbers.

#include <memory>

#include "engine/widgets/Label.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class ParticleEffect;
}

class EpisodeDialog : public MazDialog {
public:
    EpisodeDialog();
    ~EpisodeDialog() override;

    void Setup(const KX::LuaVar& description) override;
    void Layout() override;
    // The whole title sequence; none of the base's sound, darkening or pop-in.
    void OnShow() override;

    int GetTrailDuration() const { return m_TrailDuration; }
    int GetDialogDuration() const { return m_DialogDuration; }
    // The trail's fade waits this long after the trail has crossed.
    int GetTrailFadeDelay() const { return m_DialogDuration - m_TrailDuration + 500; }
    const KX::SmartPtr<KX::ParticleEffect>& GetTrailEffect() const { return m_TrailEffect; }

    class EpisodeDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_TrailDuration = 1500;
    int m_DialogDuration = 2400;
    float m_StartScale = 1.3f;
    float m_EndScale = 1.2f;
    float m_TrailJumpHeight = 50.0f;
    float m_TrailYOffset = -100.0f;
    KX::SmartPtr<KX::Sprite> m_Back;
    KX::SmartPtr<KX::Label> m_Title;
    KX::SmartPtr<KX::Label> m_Header;
    KX::SmartPtr<KX::ParticleEffect> m_TrailEffect;
};

// Registered under "EpisodeDialog".
class EpisodeDialog::EpisodeDialogFactory : public KX::FactoryFor<EpisodeDialog> {};
