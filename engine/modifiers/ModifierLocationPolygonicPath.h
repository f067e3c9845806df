#pragma once

// KX::ModifierLocationPolygonicPath: moves its client along a polygon at a
// constant speed along its length, so the eased fraction of the run is the
// fraction of the length covered. The client never moves backwards; each
// repetition starts at the start point again.

#include <cstdint>
#include <memory>

#include "engine/math/PolygonF.h"
#include "engine/modifiers/ModifierLocation.h"

namespace KX {

class ModifierLocationPolygonicPath : public ModifierLocation {
public:
    ModifierLocationPolygonicPath(const std::shared_ptr<PolygonF>& path, int durationMs, int repetitions,
                                  const Easing& easing, int32_t startIndex);
    ~ModifierLocationPolygonicPath() override;

    int Tick(int ms) override;
    void Finish() override;
    void OnRepeatEnd(bool last) override;
    float GetPathLength() override { return static_cast<float>(m_Length); }

    const std::shared_ptr<PolygonF>& GetPath() const { return m_Path; }
    double GetDistanceReached() const { return m_DistanceReached; }

private:
    void Advance();
    Pointf PointAt(int32_t index) const;

    std::shared_ptr<PolygonF> m_Path;
    double m_Length = 0.0;
    double m_DistanceReached = 0.0;
    double m_PassedLength = 0.0;
    int32_t m_StartIndex;
    int32_t m_CurrentIndex;
};

}  // namespace KX
