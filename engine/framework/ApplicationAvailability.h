#pragma once
// Private to the application's sources. The classes below are not built yet:
// each KX_APP_HAS_* is 1 once the class's header and source exist, and the
// command or registration that needs it logs a warning or leaves its row out
// until then. A class that lands is included and used plainly where it is
// needed, and its block here goes.

#if __has_include("engine/widgets/ButtonURL.h") && __has_include("engine/widgets/ButtonURL.cpp")
#include "engine/widgets/ButtonURL.h"
#define KX_APP_HAS_BUTTON_URL 1
#else
#define KX_APP_HAS_BUTTON_URL 0
#endif

#if __has_include("engine/graphics/TheoraVideo.h") && __has_include("engine/graphics/TheoraVideo.cpp")
#include "engine/graphics/TheoraVideo.h"
#define KX_APP_HAS_THEORA_VIDEO 1
#else
#define KX_APP_HAS_THEORA_VIDEO 0
#endif
