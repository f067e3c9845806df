#pragma once
// Counts the number shown in a label from a start value to a target value in
// steps at a fixed rate: along the eased fraction of the run (mode 2), by
// fixed steps (mode 0) or by the place value of the remaining difference's
// leading digit (mode 1). Every change rewrites the label's text with an
// optional prefix and suffix, the number plain (format 0), grouped by the
// language's digit grouping symbol (1) or as a time (2). Optional sounds go
// with the steps and the end.

#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/widgets/Label.h"

namespace KX {

class GameNode;
class Sound;

class ModifierNumberSpinner : public ModifierFraction {
public:
    enum Mode : int32_t { kFixedSteps = 0, kDigitSteps = 1, kFraction = 2 };
    enum Format : int32_t { kPlain = 0, kGrouped = 1, kTime = 2 };

    // Once, linear easing; a step time below 1 ms counts as 1.
    ModifierNumberSpinner(int32_t startValue, int32_t targetValue, int durationMs, int32_t stepTimeMs);
    ~ModifierNumberSpinner() override;

    int Tick(int ms) override;
    void SetClient(GameNode* node) override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    void SetFormat(int32_t format);
    void UpdateText();
    // Prefix, the number in the format, suffix.
    utf8string ComposeText() const;

    // --- settings the creator writes after construction ---
    void SetTargetValue(int32_t value) { m_TargetValue = value; }
    void SetStep(int32_t step) { m_Step = step; }
    void SetFinishes(bool finishes) { m_Finishes = finishes; }
    void SetDigitThreshold(float threshold) { m_DigitThreshold = threshold; }
    void SetStepSound(const std::shared_ptr<Sound>& sound) { m_StepSound = sound; }
    void SetEndSound(const std::shared_ptr<Sound>& sound) { m_EndSound = sound; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    void SetPrefix(const utf8string& prefix) { m_Prefix = prefix; }
    void SetSuffix(const utf8string& suffix) { m_Suffix = suffix; }

    int32_t GetStartValue() const { return m_StartValue; }
    int32_t GetTargetValue() const { return m_TargetValue; }
    int32_t GetShownValue() const { return m_ShownValue; }
    int32_t GetStepTime() const { return m_StepTime; }
    int32_t GetMode() const { return m_Mode; }
    int32_t GetFormat() const { return m_Format; }
    // The label as a node; empty without one.
    GameNode* GetLabelNode() const { return m_Label.Get(); }

private:
    int32_t NextValue(int steps) const;
    void PlaySound(const std::shared_ptr<Sound>& sound);

    SmartPtr<GameNode> m_Label;  // always a KX::Label
    int32_t m_StartValue;
    int32_t m_TargetValue;
    int32_t m_ShownValue;
    int32_t m_Step = 1;
    int32_t m_StepTime;
    int32_t m_GatheredTime = 0;
    bool m_Finishes = true;
    float m_DigitThreshold = 10.0f;
    std::shared_ptr<Sound> m_StepSound;
    std::shared_ptr<Sound> m_EndSound;
    int32_t m_Mode = kFraction;
    int32_t m_Format = kGrouped;
    utf8string m_Prefix;
    utf8string m_Suffix;
};

}  // namespace KX
