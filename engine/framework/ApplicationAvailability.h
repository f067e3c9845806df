#pragma once
// Private to the application's sources. The classes below are not built yet:
// each KX_APP_HAS_* is 1 once the class's header and source exist, and the
// command or registration that needs it logs a warning or leaves its row out
// until then. A class that lands is included and used plainly where it is
// needed, and its block here goes.

#if __has_include("engine/framework/CursorRequest.h") && __has_include("engine/framework/CursorRequest.cpp")
#include "engine/framework/CursorRequest.h"
#define KX_APP_HAS_CURSOR_REQUEST 1
#else
#define KX_APP_HAS_CURSOR_REQUEST 0
#endif

#if __has_include("engine/widgets/Tooltip.h") && __has_include("engine/widgets/Tooltip.cpp")
#include "engine/widgets/Tooltip.h"
#define KX_APP_HAS_TOOLTIP 1
#else
#define KX_APP_HAS_TOOLTIP 0
#endif

#if __has_include("engine/widgets/InputLabel.h") && __has_include("engine/widgets/InputLabel.cpp")
#include "engine/widgets/InputLabel.h"
#define KX_APP_HAS_INPUT_LABEL 1
#else
#define KX_APP_HAS_INPUT_LABEL 0
#endif

#if __has_include("engine/widgets/ButtonURL.h") && __has_include("engine/widgets/ButtonURL.cpp")
#include "engine/widgets/ButtonURL.h"
#define KX_APP_HAS_BUTTON_URL 1
#else
#define KX_APP_HAS_BUTTON_URL 0
#endif

#if __has_include("engine/widgets/ScrollPanel.h") && __has_include("engine/widgets/ScrollPanel.cpp")
#include "engine/widgets/ScrollPanel.h"
#define KX_APP_HAS_SCROLL_PANEL 1
#else
#define KX_APP_HAS_SCROLL_PANEL 0
#endif

#if __has_include("engine/widgets/Slider.h") && __has_include("engine/widgets/Slider.cpp")
#include "engine/widgets/Slider.h"
#define KX_APP_HAS_SLIDER 1
#else
#define KX_APP_HAS_SLIDER 0
#endif

#if __has_include("engine/widgets/Switch.h") && __has_include("engine/widgets/Switch.cpp")
#include "engine/widgets/Switch.h"
#define KX_APP_HAS_SWITCH 1
#else
#define KX_APP_HAS_SWITCH 0
#endif

#if __has_include("engine/widgets/ToolTipLabel.h") && __has_include("engine/widgets/ToolTipLabel.cpp")
#include "engine/widgets/ToolTipLabel.h"
#define KX_APP_HAS_TOOLTIP_LABEL 1
#else
#define KX_APP_HAS_TOOLTIP_LABEL 0
#endif

#if __has_include("engine/graphics/TheoraVideo.h") && __has_include("engine/graphics/TheoraVideo.cpp")
#include "engine/graphics/TheoraVideo.h"
#define KX_APP_HAS_THEORA_VIDEO 1
#else
#define KX_APP_HAS_THEORA_VIDEO 0
#endif
