#pragma once
// Which language the game loads: the player's choice from the settings, else
// the Lua global "language", each normalised and mapped through the Lua table
// "languageNameFromLCID" to a language name ("en.lproj" by default).

#include <functional>

#include "engine/core/utf8string.h"

namespace KX {

// The settings' "language" field as text (empty when unset); installed by the
// settings when the application creates them. Without one there are no settings.
using LanguageSettingSource = std::function<utf8string()>;
void SetLanguageSettingSource(LanguageSettingSource source);

// The settings' language when it is not empty, else the default language.
utf8string GetLanguage();
// The Lua global "language" as a language name; "en.lproj" without an application.
utf8string GetDefaultLanguage();
// languageNameFromLCID[normalised code] when it is a string, else "en.lproj".
utf8string LanguageNameFor(const utf8string& code);
// "en-US" -> "en", "sr-Latn-RS" -> "sr_latn", "pt_BR" -> "pt_br",
// "zh_CN" -> "zh_hans", "zh-TW" -> "zh_hant".
utf8string NormaliseLanguageCode(const utf8string& code);
// Whether a language code (a key such as "de", or its folder "de.lproj") may
// name the language folders: a language tag of two or three letters with at
// most one more part of letters ("zh_hans", "pt-BR") whose normalised form is
// a key of languageNameFromLCID. The default, "en", always may.
bool IsOfferedLanguage(const utf8string& code);
// The code without its ".lproj", when IsOfferedLanguage; else "en".
utf8string OfferedLanguageKey(const utf8string& code);

}  // namespace KX
