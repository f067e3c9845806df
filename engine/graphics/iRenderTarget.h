#pragma once
// What a drawing context draws into: the window's back buffer or an image
// that is also a target. The renderer binds it before a pass's commands are
// drawn and unbinds it afterwards when it asks for that.

#include <cstdint>
#include <memory>

namespace KX {

class Graphics;

class iRenderTarget {
public:
    iRenderTarget(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    iRenderTarget(const iRenderTarget&) = delete;
    iRenderTarget& operator=(const iRenderTarget&) = delete;
    virtual ~iRenderTarget() = default;

    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // Gives up the target's device object.
    virtual void Release() = 0;
    // Rebuilds the contents after the device object was given up.
    virtual void Restore() {}
    // Whether the target accepts drawing now.
    virtual bool CanDraw() { return true; }
    // A new drawing context over this target.
    virtual std::shared_ptr<Graphics> CreateGraphics() = 0;

    // The visible size in pixels. A target that is also image data keeps these
    // at the picture's size (not its padded texture size) through SetTargetSize.
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

protected:
    void SetTargetSize(int32_t width, int32_t height) {
        m_width = width;
        m_height = height;
    }

private:
    int32_t m_width;
    int32_t m_height;
};

}  // namespace KX
