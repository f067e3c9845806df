#pragma once
// KX::BorderSprite: a sprite whose image frame is drawn as nine pieces, so one
// small panel picture covers a rectangle of any size. The corners keep their
// size, the top and bottom edges stretch across, the left and right edges
// stretch down and the middle stretches both ways ("normal" layout). In the
// "outside" layout the middle keeps its natural size at its relative place in
// the picture (moved by centerOffset) and the borders take up the rest.
//
// The four border sizes serve twice: as sizes in the sprite's own units for
// the geometry, and within the frame's drawn size for the texture split. With
// all four at 0 the sprite draws as a plain sprite. Buttons and dialogs derive
// from it; scripts create it as the class "BorderSprite".

#include <memory>

#include "engine/core/Factory.h"
#include "engine/math/Point_t.h"
#include "engine/math/Vertex.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class BorderSprite : public Sprite {
public:
    explicit BorderSprite(float x = 0.0f, float y = 0.0f, const std::shared_ptr<Image>& image = nullptr);
    BorderSprite(const BorderSprite& other);
    ~BorderSprite() override;

    // --- GameNode and Sprite ---
    // The nine pieces, merged by the drawing context into one draw.
    void Render(Graphics& graphics) override;
    // Also records the natural size: the drawn size of the image's first frame.
    void SetImage(const std::shared_ptr<Image>& image) override;
    // The sprite's keys, then "borderLeft", "borderRight", "borderTop",
    // "borderBottom", "stretch" and "centerOffset".
    void Setup(const LuaVar& description) override;

    void SetBorders(float left, float right, float top, float bottom);
    void SetStretchOutside(bool outside) { m_Outside = outside; }
    void SetCenterOffset(const Pointf& offset) { m_CenterOffset = offset; }
    // The size the "outside" layout lays the middle out from (borders
    // included); SetImage writes it from the image's first frame.
    void SetNaturalSize(float width, float height) {
        m_NaturalWidth = width;
        m_NaturalHeight = height;
    }

    float GetBorderLeft() const { return m_BorderLeft; }
    float GetBorderRight() const { return m_BorderRight; }
    float GetBorderTop() const { return m_BorderTop; }
    float GetBorderBottom() const { return m_BorderBottom; }
    bool IsStretchOutside() const { return m_Outside; }
    const Pointf& GetCenterOffset() const { return m_CenterOffset; }
    float GetNaturalWidth() const { return m_NaturalWidth; }
    float GetNaturalHeight() const { return m_NaturalHeight; }
    // The 4 x 4 corner points of the last draw, row by row from the top.
    const Vertex& GetGridVertex(int row, int column) const { return m_Grid[row * 4 + column]; }

    // --- Lua ---
    class BorderSpriteFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    bool HasBorders() const;
    // The grid for the current frame, transform and colour of the context.
    void BuildGrid(Graphics& graphics, const ImageFrame& frame);
    void UpdateNaturalSize(const std::shared_ptr<Image>& image);

    float m_BorderLeft = 0.0f;
    float m_BorderRight = 0.0f;
    float m_BorderTop = 0.0f;
    float m_BorderBottom = 0.0f;
    bool m_Outside = false;
    float m_NaturalWidth = 0.0f;
    float m_NaturalHeight = 0.0f;
    Pointf m_CenterOffset{0.0f, 0.0f};
    // Rebuilt in place at every draw.
    Vertex m_Grid[16];
};

// Registered under "BorderSprite".
class BorderSprite::BorderSpriteFactory : public FactoryFor<BorderSprite> {};

}  // namespace KX
