/*
 * Resolves which language name the game loads and decides which codes may name a language folder.
 * A code comes from the installed setting source or the Lua global "language", and LanguageNameFor
 * normalises it and looks it up in a Lua table. The folder check uses the same normalisation and
 * table, but first tests the shape of the code. The setting source is the only state kept here;
 * Lua values are looked up afresh, so a changed table takes effect on the next call.
 */
#include "engine/core/Language.h"

#include <string>

#include "engine/core/KXVector.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

LanguageSettingSource& SettingSource() {
    static LanguageSettingSource source;
    return source;
}

const char* const kDefaultLanguageName = "en.lproj";
const char* const kDefaultLanguageKey = "en";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// [A-Za-z]{2,3}([_-][A-Za-z]+)?: nothing that could step out of a folder.
bool LooksLikeLanguageTag(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsAsciiLetter(text[i])) ++i;
    if (i < 2 || i > 3) return false;
    if (i == text.size()) return true;
    if (text[i] != '_' && text[i] != '-') return false;
    // Index of the first letter after the separator: "pt-BR" gives 3 and the scan ends at 5, while
    // "en-" ends at 3 and is refused.
    const size_t rest = ++i;
    while (i < text.size() && IsAsciiLetter(text[i])) ++i;
    return i > rest && i == text.size();
}

std::string WithoutFolderSuffix(const utf8string& code) {
    utf8string key = code;
    key.RemoveAll(".lproj");
    return key.Bytes();
}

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
    // Chinese is sorted by script, so region codes count too: "zh_CN" becomes "zh-cn" and gives
    // "zh_hans", while a bare "zh" gives "zh_hant".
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
    // Drops the last piece: "sr-latn-rs" keeps "sr_latn". Underscores do not split, so "pt_br" has
    // already returned whole.
    for (int i = 1; i + 1 < pieces.Count(); ++i) joined = joined + "_" + pieces[i];
    return joined;
}

bool IsOfferedLanguage(const utf8string& code) {
    const std::string key = WithoutFolderSuffix(code);
    if (!LooksLikeLanguageTag(key)) return false;
    // Answered before Lua is needed, so the default stays available without a state.
    if (key == kDefaultLanguageKey) return true;
    LuaState* state = LuaState::GetMain();
    if (!state) return false;
    const LuaVar names = state->GetGlobals().Get(utf8string("languageNameFromLCID"));
    return names.IsTable() && !names.Get(NormaliseLanguageCode(utf8string(key))).IsNil();
}

utf8string OfferedLanguageKey(const utf8string& code) {
    // The caller's spelling is kept: an offered "pt-BR" comes back as "pt-BR", not in its
    // normalised form.
    return IsOfferedLanguage(code) ? utf8string(WithoutFolderSuffix(code)) : utf8string(kDefaultLanguageKey);
}

}  // namespace KX
