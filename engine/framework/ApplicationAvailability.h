#pragma once
// Private to the application's sources. The application creates the managers
// and registers the classes of every subsystem; a subsystem whose classes are
// not built yet is left out here, and the command that would make its manager
// logs a warning and lets the run go on. Each KX_APP_HAS_* is 1 when the
// class's header exists.

#if __has_include("engine/framework/SceneManager.h")
#include "engine/framework/SceneManager.h"
#define KX_APP_HAS_SCENE_MANAGER 1
#else
#define KX_APP_HAS_SCENE_MANAGER 0
#endif

#if __has_include("engine/framework/Scene.h")
#include "engine/framework/Scene.h"
#define KX_APP_HAS_SCENE 1
#else
#define KX_APP_HAS_SCENE 0
#endif

#if __has_include("engine/framework/CursorRequest.h")
#include "engine/framework/CursorRequest.h"
#define KX_APP_HAS_CURSOR_REQUEST 1
#else
#define KX_APP_HAS_CURSOR_REQUEST 0
#endif

#if __has_include("engine/widgets/Dialog.h")
#include "engine/widgets/Dialog.h"
#define KX_APP_HAS_DIALOG 1
#else
#define KX_APP_HAS_DIALOG 0
#endif

#if __has_include("engine/widgets/Layer.h")
#include "engine/widgets/Layer.h"
#define KX_APP_HAS_LAYER 1
#else
#define KX_APP_HAS_LAYER 0
#endif

#if __has_include("engine/widgets/Tooltip.h")
#include "engine/widgets/Tooltip.h"
#define KX_APP_HAS_TOOLTIP 1
#else
#define KX_APP_HAS_TOOLTIP 0
#endif

#if __has_include("engine/widgets/InputLabel.h")
#include "engine/widgets/InputLabel.h"
#define KX_APP_HAS_INPUT_LABEL 1
#else
#define KX_APP_HAS_INPUT_LABEL 0
#endif

#if __has_include("engine/widgets/Button.h")
#include "engine/widgets/Button.h"
#define KX_APP_HAS_BUTTON 1
#else
#define KX_APP_HAS_BUTTON 0
#endif

#if __has_include("engine/widgets/ButtonURL.h")
#include "engine/widgets/ButtonURL.h"
#define KX_APP_HAS_BUTTON_URL 1
#else
#define KX_APP_HAS_BUTTON_URL 0
#endif

#if __has_include("engine/widgets/Label.h")
#include "engine/widgets/Label.h"
#define KX_APP_HAS_LABEL 1
#else
#define KX_APP_HAS_LABEL 0
#endif

#if __has_include("engine/widgets/ScrollPanel.h")
#include "engine/widgets/ScrollPanel.h"
#define KX_APP_HAS_SCROLL_PANEL 1
#else
#define KX_APP_HAS_SCROLL_PANEL 0
#endif

#if __has_include("engine/widgets/Slider.h")
#include "engine/widgets/Slider.h"
#define KX_APP_HAS_SLIDER 1
#else
#define KX_APP_HAS_SLIDER 0
#endif

#if __has_include("engine/widgets/Switch.h")
#include "engine/widgets/Switch.h"
#define KX_APP_HAS_SWITCH 1
#else
#define KX_APP_HAS_SWITCH 0
#endif

#if __has_include("engine/widgets/ToolTipLabel.h")
#include "engine/widgets/ToolTipLabel.h"
#define KX_APP_HAS_TOOLTIP_LABEL 1
#else
#define KX_APP_HAS_TOOLTIP_LABEL 0
#endif

#if __has_include("engine/particles/ParticleEffect.h")
#include "engine/particles/ParticleEffect.h"
#define KX_APP_HAS_PARTICLE_EFFECT 1
#else
#define KX_APP_HAS_PARTICLE_EFFECT 0
#endif

#if __has_include("engine/graphics/TheoraVideo.h")
#include "engine/graphics/TheoraVideo.h"
#define KX_APP_HAS_THEORA_VIDEO 1
#else
#define KX_APP_HAS_THEORA_VIDEO 0
#endif
