#pragma once
// Private to the application's sources. The application creates the managers
// and registers the classes of every subsystem; a subsystem whose classes are
// not built yet is left out here, and the command that would make its manager
// logs a warning and lets the run go on. Each KX_APP_HAS_* is 1 when the
// class's header and source exist.

#if __has_include("engine/framework/SceneManager.h") && __has_include("engine/framework/SceneManager.cpp")
#include "engine/framework/SceneManager.h"
#define KX_APP_HAS_SCENE_MANAGER 1
#else
#define KX_APP_HAS_SCENE_MANAGER 0
#endif

#if __has_include("engine/framework/Scene.h") && __has_include("engine/framework/Scene.cpp")
#include "engine/framework/Scene.h"
#define KX_APP_HAS_SCENE 1
#else
#define KX_APP_HAS_SCENE 0
#endif

#if __has_include("engine/widgets/Dialog.h") && __has_include("engine/widgets/Dialog.cpp")
#include "engine/widgets/Dialog.h"
#define KX_APP_HAS_DIALOG 1
#else
#define KX_APP_HAS_DIALOG 0
#endif

#if __has_include("engine/widgets/Layer.h") && __has_include("engine/widgets/Layer.cpp")
#include "engine/widgets/Layer.h"
#define KX_APP_HAS_LAYER 1
#else
#define KX_APP_HAS_LAYER 0
#endif

#if __has_include("engine/widgets/Button.h") && __has_include("engine/widgets/Button.cpp")
#include "engine/widgets/Button.h"
#define KX_APP_HAS_BUTTON 1
#else
#define KX_APP_HAS_BUTTON 0
#endif

#if __has_include("engine/widgets/ButtonURL.h") && __has_include("engine/widgets/ButtonURL.cpp")
#include "engine/widgets/ButtonURL.h"
#define KX_APP_HAS_BUTTON_URL 1
#else
#define KX_APP_HAS_BUTTON_URL 0
#endif

#if __has_include("engine/widgets/Label.h") && __has_include("engine/widgets/Label.cpp")
#include "engine/widgets/Label.h"
#define KX_APP_HAS_LABEL 1
#else
#define KX_APP_HAS_LABEL 0
#endif

#if __has_include("engine/particles/ParticleEffect.h") && __has_include("engine/particles/ParticleEffect.cpp")
#include "engine/particles/ParticleEffect.h"
#define KX_APP_HAS_PARTICLE_EFFECT 1
#else
#define KX_APP_HAS_PARTICLE_EFFECT 0
#endif

#if __has_include("engine/graphics/TheoraVideo.h") && __has_include("engine/graphics/TheoraVideo.cpp")
#include "engine/graphics/TheoraVideo.h"
#define KX_APP_HAS_THEORA_VIDEO 1
#else
#define KX_APP_HAS_THEORA_VIDEO 0
#endif
