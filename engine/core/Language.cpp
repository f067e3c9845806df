#include "engine/core/Language.h"

#include "engine/core/KXVector.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

LanguageSettingSource& SettingSource() {
    static LanguageSettingSource source;
    return source;
}

const char* const kDefaultLanguageName = "en.lproj";

}  // namespace

void SetLanguageSettingSource(LanguageSettingSource source) { SettingSource() = std::move(source); }

utf8string GetLanguage() {
    const LanguageSettingSource& source = SettingSource();
    if (LuaState::GetMain() && source) {
        const utf8string setting = source();
        if (!setting.IsEmpty()) return LanguageNameFor(setting);
    }
    return GetDefaultLanguage();
}

utf8string GetDefaultLanguage() {
    LuaState* state = LuaState::GetMain();
    if (!state) return utf8string(kDefaultLanguageName);
    return LanguageNameFor(state->GetGlobals().Get(utf8string("language")).ToString());
}

utf8string LanguageNameFor(const utf8string& code) {
    LuaState* state = LuaState::GetMain();
    if (!state) return utf8string(kDefaultLanguageName);
    LuaVar names = state->GetGlobals().Get(utf8string("languageNameFromLCID"));
    utf8string name;
    if (names.IsTable() && names.TryGetString(NormaliseLanguageCode(code), name)) return name;
    return utf8string(kDefaultLanguageName);
}

utf8string NormaliseLanguageCode(const utf8string& code) {
    utf8string lower = code.ToLowerAscii();
    if (lower.StartsWith(utf8string("zh"))) {
        lower.Replace(utf8string("_"), utf8string("-"), true);
        const bool simplified = lower.StartsWith(utf8string("zh-hans")) || lower.StartsWith(utf8string("zh-cn")) ||
                                lower.StartsWith(utf8string("zh-sg"));
        return utf8string(simplified ? "zh_hans" : "zh_hant");
    }
    KXVector<utf8string> pieces;
    lower.Split(pieces, utf8string("-"), false);
    if (pieces.Count() == 0) return utf8string();
    if (pieces.Count() == 1) return pieces[0];
    utf8string joined = pieces[0];
    for (int i = 1; i + 1 < pieces.Count(); ++i) joined = joined + "_" + pieces[i];
    return joined;
}

}  // namespace KX
