#pragma once
// SettingsDialog: the options page "settings": full screen and hints
// switches, music and sound sliders with a filled track up to the knob.
// Every change takes effect at once and is written into KX.registry and
// saved; showing it writes nothing. The difficulty row stays hidden and the
// version labels are filled but hidden. Holding the sound knob clicks every
// half second. Created as the class "SettingsDialog" (base "MazDialog").

#include <cstdint>

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Label;
class Slider;
class Sprite;
class Switch;
}  // namespace KX

class SettingsDialog : public MazDialog {
public:
    static constexpr uint64_t kClickGapMs = 500;

    SettingsDialog();

    void Setup(const KX::LuaVar& description) override;
    // Reads the states and values, then binds the handlers, so that showing
    // changes and saves nothing.
    void OnShow() override;
    void Tick(int elapsedMs) override;

    void UpdateSliderFills();
    void OnFullscreenChanged();
    void OnHintsChanged();
    void OnMusicVolumeChanged();
    void OnSoundVolumeChanged();

    KX::Switch* GetFullscreenSwitch() const { return m_FullscreenSwitch.Get(); }
    KX::Switch* GetHintsSwitch() const { return m_HintsSwitch.Get(); }
    KX::Slider* GetMusicSlider() const { return m_MusicSlider.Get(); }
    KX::Slider* GetSoundSlider() const { return m_SoundSlider.Get(); }

    class SettingsDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    uint64_t m_Now = 0;
    uint64_t m_LastClick = 0;
    KX::SmartPtr<KX::Label> m_Title;
    KX::SmartPtr<KX::Switch> m_FullscreenSwitch;
    KX::SmartPtr<KX::Label> m_FullscreenLabel;
    KX::SmartPtr<KX::Switch> m_HintsSwitch;
    KX::SmartPtr<KX::Label> m_HintsLabel;
    KX::SmartPtr<KX::Sprite> m_MusicFill;
    KX::SmartPtr<KX::Sprite> m_SoundFill;
    KX::SmartPtr<KX::Slider> m_MusicSlider;
    KX::SmartPtr<KX::Label> m_MusicLabel;
    KX::SmartPtr<KX::Slider> m_SoundSlider;
    KX::SmartPtr<KX::Label> m_SoundLabel;
    KX::SmartPtr<KX::Label> m_VersionLabel;
    KX::SmartPtr<KX::Label> m_TextVersionLabel;
};

// Registered under "SettingsDialog".
class SettingsDialog::SettingsDialogFactory : public KX::FactoryFor<SettingsDialog> {};
