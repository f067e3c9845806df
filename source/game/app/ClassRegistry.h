#pragma once
// The game's classes as scripts, level descriptions and dialog layouts create
// them by name: one table of registrations in their fixed order, made once
// at start-up right after the engine's own classes. A node class ("plain")
// registers a KX::Factory, every other class ("shared") a KX::SharedFactory,
// each the factory class nested in the class. Registering announces the
// class to Lua at once, so every class exists in Lua before the engine's
// sprite and modifier scripts run. Two classes appear twice (Object,
// IngredientButton) and the engine's Button is registered again here; each
// later registration replaces the earlier factory.
//
// A row whose class is not built yet has no registering function: it keeps
// its place and kind, and is skipped.

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Factory.h"
#include "engine/core/ObjectFactory.h"
#include "engine/core/SharedFactory.h"

enum class ClassRegistrationKind { Plain, Shared };

struct ClassRegistration {
    const char* name;
    ClassRegistrationKind kind;
    // Registers the class's factory under the name; null while the class is
    // not built.
    void (*registerFactory)(KX::ObjectFactory& objects, const char* name);
};

constexpr std::size_t kClassRegistrationCount = 246;
// In registration order.
extern const std::array<ClassRegistration, kClassRegistrationCount> kClassRegistry;

// Makes every registration of the table that has a class, in order.
void RegisterGameClasses(KX::ObjectFactory& objects);

// --- building rows ---

template <class F>
void RegisterNodeFactory(KX::ObjectFactory& objects, const char* name) {
    static_assert(std::is_base_of_v<KX::Factory, F>, "a plain row registers a node factory");
    objects.RegisterFactory(KX::utf8string(name), std::make_shared<F>());
}

template <class F>
void RegisterSharedObjectFactory(KX::ObjectFactory& objects, const char* name) {
    static_assert(std::is_base_of_v<KX::SharedFactory, F>, "a shared row registers a shared factory");
    objects.RegisterSharedFactory(KX::utf8string(name), std::make_shared<F>());
}

// A node class's row: PlainRow<Object::ObjectFactory>("Object"); without a
// factory while the class is not built.
template <class F = void>
constexpr ClassRegistration PlainRow(const char* name) {
    if constexpr (std::is_void_v<F>)
        return {name, ClassRegistrationKind::Plain, nullptr};
    else
        return {name, ClassRegistrationKind::Plain, &RegisterNodeFactory<F>};
}

template <class F = void>
constexpr ClassRegistration SharedRow(const char* name) {
    if constexpr (std::is_void_v<F>)
        return {name, ClassRegistrationKind::Shared, nullptr};
    else
        return {name, ClassRegistrationKind::Shared, &RegisterSharedObjectFactory<F>};
}
