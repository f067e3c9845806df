// The renderer's registry of image data: every image the factories register
// is kept as a weak reference, so textures and pixel copies can be purged,
// released or renamed together. Every walk works on a snapshot of strong
// references taken under the "Renderer" lock: an image whose last holder goes
// during the walk unregisters itself (taking the same lock again) without
// disturbing the array being walked.

#include "engine/core/Mutex.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/ProcessMemory.h"

namespace KX {

namespace {

// Textures of this many bytes destroyed (a full-screen picture's) make the
// heap give its free pages back: the heap keeps what is freed for the
// driver's next frame, which would otherwise hold a finished cut-scene's or
// game's pictures' memory to the end of the run.
constexpr uint64_t kReturnAfterBytes = 8u * 1024 * 1024;
// Purges (one a frame) from then until the pages go back: the driver frees a
// texture's memory only once the frames drawn with it are done.
constexpr int kPurgesBeforeReturn = 3;

template <class Fn>
void ForEachLiveImage(Mutex* mutex, const KXVector<std::weak_ptr<ImageData>>& images, Fn&& fn) {
    KXVector<std::shared_ptr<ImageData>> snapshot;
    {
        MutexLock lock(mutex);
        snapshot.Reserve(images.Count());
        for (const std::weak_ptr<ImageData>& entry : images) {
            if (std::shared_ptr<ImageData> image = entry.lock()) snapshot.PushBack(std::move(image));
        }
        for (const std::shared_ptr<ImageData>& image : snapshot) fn(*image);
    }
    // The snapshot's references are dropped here, outside the lock.
}

}  // namespace

void Renderer::SetTexture(const std::shared_ptr<ImageData>& texture) {
    if (texture) texture->MarkUsed();
    m_currentTexture = texture;
}

void Renderer::RegisterImageData(const std::shared_ptr<ImageData>& image) {
    if (!image) return;
    MutexLock lock(m_registryMutex.get());
    m_images.PushBack(image);
}

void Renderer::UnregisterImageData(const ImageData* image) {
    MutexLock lock(m_registryMutex.get());
    if (image)
        m_releasedTextureBytes +=
            GetImageBytes(image->GetFormat(), image->GetTextureWidth(), image->GetTextureHeight());
    int kept = 0;
    for (int i = 0; i < m_images.Count(); ++i) {
        std::shared_ptr<ImageData> live = m_images[i].lock();
        if (!live || live.get() == image) continue;
        if (kept != i) m_images[kept] = m_images[i];
        ++kept;
    }
    m_images.Resize(kept);
}

std::shared_ptr<ImageData> Renderer::FindImageData(const utf8string& name) {
    MutexLock lock(m_registryMutex.get());
    for (const std::weak_ptr<ImageData>& entry : m_images) {
        std::shared_ptr<ImageData> image = entry.lock();
        if (image && image->GetName() == name) return image;
    }
    return nullptr;
}

void Renderer::PurgeUnusedImages(uint64_t now) {
    m_purgeClock = now;
    if (m_purgesBeforeReturn > 0 && --m_purgesBeforeReturn == 0) ReturnFreedMemory();
    if (m_releasedTextureBytes >= kReturnAfterBytes) {
        m_releasedTextureBytes = 0;
        m_purgesBeforeReturn = kPurgesBeforeReturn;
    }
    const int64_t limit = static_cast<int64_t>(now) - 500;
    ForEachLiveImage(m_registryMutex.get(), m_images, [limit](ImageData& image) {
        if (static_cast<int64_t>(image.GetLastUse()) < limit) image.OnUnused();
    });
}

void Renderer::PurgeAllImages() {
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) { image.OnUnused(); });
}

void Renderer::ReleasePixelCopies() {
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) { image.FreePixels(); });
}

void Renderer::InvalidateImageNames() {
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) {
        utf8string name = image.GetName();
        name += utf8string(" [invalidated]");
        image.SetName(name);
    });
}

void Renderer::ReleaseDeviceObjects() {
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) { image.ReleaseTexture(); });
}

void Renderer::ReleaseResources() {
    PurgeAllImages();
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) { image.FreePixels(); });
    ForEachLiveImage(m_registryMutex.get(), m_images, [](ImageData& image) { image.OnRendererRelease(); });
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    m_currentVertexBuffer.reset();
    m_currentIndexBuffer.reset();
    m_mainTarget.reset();
    m_backBufferGraphics.reset();
    m_currentTexture.reset();
    m_activeTarget.reset();
}

}  // namespace KX
