/*
 * Connects the widgets of a laid-out options page with the registry table, the game window and the
 * sound manager. Setup must run first: it finds the widgets by name and keeps them in members that
 * may stay empty, so later code tests them before use. OnShow copies the current state into the
 * widgets and binds their Lua events to the handlers. A change then goes from the widget to its
 * handler, which stores it through StoreSetting and, except for the hints, also applies it to the
 * window or the sound manager. Tick keeps the slider fills in step and plays the clicks.
 */
#include "source/dialogs/SettingsDialog.h"

#include <cmath>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/io/GameSettings.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Switch.h"

namespace {

// The difficulty row the layout carries; the game offers no such choice.
constexpr const char* kDifficultyRow[] = {"label_difficulty", "switch_easymode", "label_easymode", "switch_mediummode",
                                          "label_mediummode", "switch_hardmode", "label_hardmode"};

struct RowPlace {
    const char* child;
    float y;
};
// Setup overrides the y alone, so each node keeps the x of the layout. A switch and its label stay
// 40 apart in both rows: 190 and 230, 330 and 370.
constexpr RowPlace kRowPlaces[] = {
    {"switch_fullscreen", 190.0f}, {"label_fullscreen", 230.0f}, {"switch_showhints", 330.0f},
    {"label_showhints", 370.0f},   {"label_musicvol", -324.0f},  {"slider_musicvol", -210.0f},
    {"label_fxvol", -134.0f},      {"slider_fxvol", -17.0f},
};

// Gives an empty LuaVar when there is no application or no Lua state, so callers test IsTable
// before they index the result.
KX::LuaVar Registry() {
    KX::Application* application = KX::Application::GetMain();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    return state ? state->GetEngineTable().Get("registry") : KX::LuaVar();
}

// The value into KX.registry, then the settings file saved.
template <class T>
void StoreSetting(const char* key, T value) {
    // Save takes no arguments, so the value has to be in the registry before it is called. Without
    // a registry table the write is skipped, but the save is still asked for.
    KX::LuaVar registry = Registry();
    if (registry.IsTable()) registry[key] = value;
    KX::Application* application = KX::Application::GetMain();
    if (application && application->GetSettings()) application->GetSettings()->Save();
}

KX::SoundManager* Sounds() { return KX::GetSoundManagerOf(KX::Application::GetMain()); }

}  // namespace

SettingsDialog::SettingsDialog() { BindLuaClass("SettingsDialog"); }

void SettingsDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    const auto label = [this](const char* name) {
        return KX::SmartPtr<KX::Label>(FindChild<KX::Label>(KX::utf8string(name), true));
    };
    m_Title = label("title");
    m_FullscreenSwitch = FindChild<KX::Switch>(KX::utf8string("switch_fullscreen"), true);
    m_FullscreenLabel = label("label_fullscreen");
    m_HintsSwitch = FindChild<KX::Switch>(KX::utf8string("switch_showhints"), true);
    m_HintsLabel = label("label_showhints");
    m_MusicFill = FindChild<KX::Sprite>(KX::utf8string("yellow_back_1"), true);
    m_SoundFill = FindChild<KX::Sprite>(KX::utf8string("yellow_back_2"), true);
    m_MusicSlider = FindChild<KX::Slider>(KX::utf8string("slider_musicvol"), true);
    m_MusicLabel = label("label_musicvol");
    m_SoundSlider = FindChild<KX::Slider>(KX::utf8string("slider_fxvol"), true);
    m_SoundLabel = label("label_fxvol");
    m_VersionLabel = label("version");
    m_TextVersionLabel = label("textversion");
    // A missing node is logged and the page still opens. "switch_fullscreen" is not in this list,
    // so a layout without that switch goes unreported.
    for (const char* name :
         {"title", "label_fullscreen", "switch_showhints", "label_showhints", "yellow_back_1", "yellow_back_2",
          "slider_musicvol", "label_musicvol", "slider_fxvol", "label_fxvol", "version", "textversion"}) {
        if (!FindChild(KX::utf8string(name), true)) KX_LOG_ERROR("The settings have no \"%s\"; they go without", name);
    }
    for (const char* name : kDifficultyRow)
        if (KX::GameNode* node = FindChild(KX::utf8string(name), true)) node->SetVisible(false);
    // Runs after the base Setup, since the nodes must exist before they can be moved. Names the
    // layout lacks are passed over.
    for (const RowPlace& place : kRowPlaces)
        if (KX::GameNode* node = FindChild(KX::utf8string(place.child), true)) node->SetY(place.y);
}

void SettingsDialog::OnShow() {
    KX::WeakPtr<SettingsDialog> self(this);
    // Puts a member function behind an event of the node's Lua table. The closure holds the dialog
    // weakly, so an event that comes after the dialog is gone does nothing. Handlers get no
    // arguments and therefore read the new state from the widget itself.
    const auto bind = [self](KX::GameNode* node, const char* event, void (SettingsDialog::*handler)()) {
        if (!node || !node->GetTable().IsTable()) return;
        KX::LuaVar table = node->GetTable();
        table[event].BindFunction([self, handler] {
            if (KX::SmartPtr<SettingsDialog> dialog = self.Lock()) (dialog.Get()->*handler)();
        });
    };
    const KX::LuaVar registry = Registry();
    if (m_FullscreenSwitch) {
        if (m_FullscreenLabel) m_FullscreenSwitch->SetExtraLabel(m_FullscreenLabel->GetTable());
        KX::GameWindowAbstract* window = GetGameWindow();
        // The switch shows what the window really is, not the stored "fullscreen" value; without a
        // window it shows off.
        m_FullscreenSwitch->SetChecked(window && window->IsFullscreen());
        bind(m_FullscreenSwitch.Get(), "checkedChanged", &SettingsDialog::OnFullscreenChanged);
    }
    if (m_HintsSwitch) {
        if (m_HintsLabel) m_HintsSwitch->SetExtraLabel(m_HintsLabel->GetTable());
        m_HintsSwitch->SetChecked(registry.IsTable() && registry.Get("usehints").AsBool());
        bind(m_HintsSwitch.Get(), "checkedChanged", &SettingsDialog::OnHintsChanged);
    }
    // Each fill takes its slider's anchor and moves in beside the knob holder. As siblings they
    // share one coordinate space, which UpdateSliderFills relies on when it subtracts the fill's
    // left edge from the knob's x.
    for (auto [fill, slider] :
         {std::pair{m_MusicFill.Get(), m_MusicSlider.Get()}, std::pair{m_SoundFill.Get(), m_SoundSlider.Get()}}) {
        if (!fill || !slider) continue;
        fill->SetAnchor(slider->GetAnchor());
        if (KX::GameNode* knob = slider->GetKnobHolder(); knob && knob->GetParent())
            KX::GameNode::InsertBefore(knob, fill);
    }
    // The values go in before "valueChanged" is bound below; in the other order, setting them
    // could run the handlers and save. Without a registry the sliders stand at 0.
    if (m_MusicSlider)
        m_MusicSlider->SetValue(registry.IsTable() ? static_cast<float>(registry.Get("musicvolume").AsNumber()) : 0.0f);
    if (m_SoundSlider)
        m_SoundSlider->SetValue(registry.IsTable() ? static_cast<float>(registry.Get("soundvolume").AsNumber()) : 0.0f);
    bind(m_MusicSlider.Get(), "valueChanged", &SettingsDialog::OnMusicVolumeChanged);
    bind(m_SoundSlider.Get(), "valueChanged", &SettingsDialog::OnSoundVolumeChanged);

    if (m_VersionLabel)
        m_VersionLabel->SetText(KX::FormatText(KX::utf8string("VERSION_FMT"), KX::GetPlatformPrefix().c_str()));
    if (m_TextVersionLabel) {
        KX::Application* application = KX::Application::GetMain();
        KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
        KX::utf8string original;
        KX::utf8string translation;
        // The script hands its two strings back through globals. They are cleared first, so that a
        // script that fails or sets just one of them cannot pass off older values, and cleared
        // again afterwards so that nothing stays behind. A value that is not a string leaves its
        // part of the text empty.
        if (state) {
            KX::LuaVar globals = state->GetGlobals();
            globals["textVersionOriginal"] = KX::LuaVar();
            globals["textVersionTranslation"] = KX::LuaVar();
            state->DoFile(KX::utf8string("script/TextVersion.lua"), -1.0f);
            const KX::LuaVar first = globals.Get("textVersionOriginal");
            const KX::LuaVar second = globals.Get("textVersionTranslation");
            if (first.IsString()) original = first.ToString();
            if (second.IsString()) translation = second.ToString();
            globals["textVersionOriginal"] = KX::LuaVar();
            globals["textVersionTranslation"] = KX::LuaVar();
        }
        m_TextVersionLabel->SetText(
            KX::FormatText(KX::utf8string("TEXT_VERSION_FMT"), original.c_str(), translation.c_str()));
    }
    if (m_VersionLabel) m_VersionLabel->SetVisible(false);
    if (m_TextVersionLabel) m_TextVersionLabel->SetVisible(false);
    // Has to follow the SetValue calls, because the fills are cut at the knobs' positions.
    UpdateSliderFills();
    MazDialog::OnShow();
}

// Clips each fill from its own left edge to the knob holder's x. With the left edge at 20 and the
// knob at 120 the visible width is 100. A pair lacking its fill, slider or knob holder is skipped.
void SettingsDialog::UpdateSliderFills() {
    for (auto [fill, slider] :
         {std::pair{m_MusicFill.Get(), m_MusicSlider.Get()}, std::pair{m_SoundFill.Get(), m_SoundSlider.Get()}}) {
        if (!fill || !slider || !slider->GetKnobHolder()) continue;
        const float left = fill->GetLeft();
        fill->SetClipRect(KX::Rectf(left, fill->GetY(), slider->GetKnobHolder()->GetX() - left, fill->GetHeight()));
    }
}

void SettingsDialog::Tick(int) {
    UpdateSliderFills();
    m_Now = KX::GetTimeMs();
    KX::Button* knob = m_SoundSlider ? m_SoundSlider->GetButton() : nullptr;
    // The gap is measured from the last click, not from the press: after a click at 1000 ms the
    // next one comes on the first tick past 1500 ms. A missing slider gives no knob and ends the
    // method here, so the code below can use the slider freely.
    if (!knob || !(knob->GetState() & KX::Button::kPressed) || m_Now <= m_LastClick + kClickGapMs) return;
    m_LastClick = m_Now;
    // Picks one of the numbered samples by the slider's position. With a maximum of 100, a value
    // of 0 gives 1, 50 gives 3 (250 / 101 is 2.47) and 100 gives 5 (500 / 101 is 4.95). The 1
    // added to the maximum keeps the top position from giving 6.
    const int n =
        static_cast<int>(std::floor(m_SoundSlider->GetValue() * 5.0f / (m_SoundSlider->GetMaxValue() + 1.0f))) + 1;
    if (auto sound = KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string::Format("slider_%d:default", n)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

void SettingsDialog::OnFullscreenChanged() {
    // The state is stored and saved before the window is switched, so the choice is kept even when
    // there is no window to switch.
    const bool on = m_FullscreenSwitch && m_FullscreenSwitch->IsChecked();
    StoreSetting("fullscreen", on);
    if (KX::GameWindowAbstract* window = GetGameWindow()) window->SetFullscreen(on);
}

void SettingsDialog::OnHintsChanged() { StoreSetting("usehints", m_HintsSwitch && m_HintsSwitch->IsChecked()); }

void SettingsDialog::OnMusicVolumeChanged() {
    // The fill is cut anew at once instead of waiting for the next Tick. The volume is stored even
    // when there is no sound manager to apply it to.
    UpdateSliderFills();
    const float volume = m_MusicSlider ? m_MusicSlider->GetValue() : 0.0f;
    if (KX::SoundManager* sounds = Sounds()) sounds->SetMusicVolume(volume);
    StoreSetting("musicvolume", static_cast<double>(volume));
}

void SettingsDialog::OnSoundVolumeChanged() {
    UpdateSliderFills();
    const float volume = m_SoundSlider ? m_SoundSlider->GetValue() : 0.0f;
    if (KX::SoundManager* sounds = Sounds()) sounds->SetSoundVolume(volume);
    StoreSetting("soundvolume", static_cast<double>(volume));
}

void SettingsDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "SettingsDialog", "MazDialog");
}
