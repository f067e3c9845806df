// The application's links to the maker's site: the page address built from a
// base address the content scripts define, and opening it in the browser.

#include "engine/framework/Application.h"

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/Url.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/platform/Shell.h"

namespace KX {

namespace {

// The language codes the site knows, as it spells them.
struct SiteLanguage {
    const char* code;
    const char* site;
};
// Searched for an exact match, so the order of the rows does not matter.
const SiteLanguage kSiteLanguages[] = {
    {"de.lproj", "de-DE"},        {"en.lproj", "en-US"},        {"es.lproj", "es-ES"}, {"fr.lproj", "fr-FR"},
    {"id.lproj", "id-ID"},        {"ja.lproj", "ja-JP"},        {"ko.lproj", "ko-KR"}, {"nl.lproj", "nl-NL"},
    {"it.lproj", "it-IT"},        {"pl.lproj", "pl-PL"},        {"pt.lproj", "pt-BR"}, {"ru.lproj", "ru-RU"},
    {"sv.lproj", "sv-SE"},        {"th.lproj", "th-TH"},        {"tl.lproj", "tl-PH"}, {"vi.lproj", "vi-VN"},
    {"zh-hans.lproj", "zh-HANS"}, {"zh-hant.lproj", "zh-HANT"},
};

// Empty when the site is told no language.
utf8string SiteLanguageOf(const utf8string& language) {
    // This test must come before the one for a hyphen: "zh-hans.lproj" holds both and has to go
    // through the table to become "zh-HANS".
    if (language.Find(utf8string(".lproj")) >= 0) {
        for (const SiteLanguage& row : kSiteLanguages)
            if (language == row.code) return utf8string(row.site);
    } else if (language.Find(utf8string("-")) >= 0) {
        // A code such as "en-GB" already has the hyphenated form and is passed on unchanged.
        return language;
    }
    // Reached by an ".lproj" name without a row in the table and by a bare code such as "en".
    return utf8string();
}

}  // namespace

// Reads the base address from the named script global and sets the query parameters on it one by
// one. The language and the item id are left out when empty, while partner and udid are set even
// if they have no value.
utf8string Application::BuildSiteUrl(const utf8string& addressGlobal, const utf8string& pageKind,
                                     const utf8string& itemId, const KXVector<utf8string>& replacements) {
    Url url(LuaVar(GetLuaGlobal(addressGlobal)).ToString());
    url.SetParameter("ac", pageKind);
    const utf8string language = SiteLanguageOf(GetLanguage());
    if (!language.IsEmpty()) url.SetParameter("lang", language);
    url.SetParameter("game", LuaVar(GetLuaGlobal("onlineGameName")).ToString());
    if (!itemId.IsEmpty()) url.SetParameter("id", itemId);
    const LuaVar partner(GetLuaGlobal("onlinePartnerName"));
    // A global that is not a string, such as one never defined, gives an empty partner instead of
    // its text form.
    url.SetParameter("partner", partner.IsString() ? partner.ToString() : utf8string());
    url.SetParameter("pf", KX::GetPlatformName().ToLower());
    url.SetParameter("udid", m_PlayerManager ? m_PlayerManager->GetUniqueDeviceId() : utf8string());
    url.SetParameter("mobredir", "0");
    int number = 0;
    // The number grows before it is used, so two texts become replace1 and replace2.
    for (const utf8string& text : replacements) url.SetParameter(utf8string::Format("replace%d", ++number), text);
    return url.ToString();
}

// Checks the base address first, then builds the full one and hands it to the shell. Returns false
// both when the global is empty and when the shell reports failure.
bool Application::OpenInBrowser(const utf8string& addressGlobal, const utf8string& pageKind, const utf8string& itemId,
                                const KXVector<utf8string>& replacements) {
    // Without a base the address would have no host: say why nothing opens.
    if (LuaVar(GetLuaGlobal(addressGlobal)).ToString().IsEmpty()) {
        KX_LOG_WARNING("No web page opened: the global '%s' holds no address", addressGlobal.c_str());
        return false;
    }
    // Only results above OpenedAbove count as opened; a result equal to it is a failure.
    return ShellOpen(m_GameWindow.get(), BuildSiteUrl(addressGlobal, pageKind, itemId, replacements)) >
           ShellResult::OpenedAbove;
}

// Writes the kind and the text to the log and does nothing more; a null text is logged as an empty
// one, and without a log the call has no effect.
void Application::SendToSite(int kind, const char* text) {
    if (Log* log = KX::GetLog()) {
        log->SetLocation(__FILE__, "KX::Application::SendToSite", __LINE__);
        log->WriteText(utf8string::Format("SendToSite: (%d) '%s'", kind, text ? text : ""));
    }
}

}  // namespace KX
