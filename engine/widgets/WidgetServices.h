#pragma once
// What the widgets reach of the application: its resource manager (fonts,
// images and masks by name), its data manager (texts by id) and its input
// handler (the lock a flashing button holds). The application fills these as
// it creates its managers; tests fill them with their own. An empty service
// answers as if there were no application: no resource, no text lookup, and
// a click that happens at once. Sounds come through the sound services.

#include <functional>
#include <memory>

#include "engine/core/utf8string.h"

namespace KX {

class DataManager;
class Font;
class Image;
class InputHandler;
class Mask;

struct WidgetServices {
    // KX::ResourceManager::GetFont (name with an optional "@" size, text size).
    std::function<std::shared_ptr<Font>(const utf8string&, float)> getFont;
    // KX::ResourceManager::GetImage and GetMask: a name, or a name joined with its section.
    std::function<std::shared_ptr<Image>(const utf8string&)> getImage;
    std::function<std::shared_ptr<Mask>(const utf8string&)> getMask;
    // KX::ResourceManager::ResourceExists (name, section) and IsLayerResource
    // (name): asked without loading anything.
    std::function<bool(const utf8string&, const utf8string&)> resourceExists;
    std::function<bool(const utf8string&)> isLayerResource;
    // Set while the application has them; not owned.
    DataManager* dataManager = nullptr;
    InputHandler* inputHandler = nullptr;
};

void SetWidgetServices(const WidgetServices& services);
const WidgetServices& GetWidgetServices();

// The services' lookups; empty without the service.
std::shared_ptr<Font> GetFontResource(const utf8string& name, float size);
std::shared_ptr<Image> GetImageResource(const utf8string& name);
std::shared_ptr<Mask> GetMaskResource(const utf8string& name);
// False without the service.
bool ResourceExists(const utf8string& name, const utf8string& section);
bool IsLayerResource(const utf8string& name);

}  // namespace KX
