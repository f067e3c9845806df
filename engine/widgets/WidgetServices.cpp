#include "engine/widgets/WidgetServices.h"

namespace KX {

namespace {
WidgetServices& Services() {
    static WidgetServices services;
    return services;
}
}  // namespace

void SetWidgetServices(const WidgetServices& services) { Services() = services; }
const WidgetServices& GetWidgetServices() { return Services(); }

std::shared_ptr<Font> GetFontResource(const utf8string& name, float size) {
    const WidgetServices& s = Services();
    return s.getFont ? s.getFont(name, size) : nullptr;
}

std::shared_ptr<Image> GetImageResource(const utf8string& name) {
    const WidgetServices& s = Services();
    return s.getImage ? s.getImage(name) : nullptr;
}

std::shared_ptr<Mask> GetMaskResource(const utf8string& name) {
    const WidgetServices& s = Services();
    return s.getMask ? s.getMask(name) : nullptr;
}

bool ResourceExists(const utf8string& name, const utf8string& section) {
    const WidgetServices& s = Services();
    return s.resourceExists && s.resourceExists(name, section);
}

bool IsLayerResource(const utf8string& name) {
    const WidgetServices& s = Services();
    return s.isLayerResource && s.isLayerResource(name);
}

}  // namespace KX
