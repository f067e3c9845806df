/*
 * Classifies a text by decoding it to code points and looking each one up in a short table of
 * ranges; the first code point that falls in a range settles the answer.
 */
#include "engine/core/TextScript.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace KX {

namespace {

struct ScriptRange {
    uint32_t first;
    uint32_t last;
    TextScript script;
};

// Tested in this order; the first range holding a code point decides.
const ScriptRange kScriptRanges[] = {
    {0x4E00, 0x9FFF, TextScript::Han},        {0x0E00, 0x0E7F, TextScript::Thai},
    {0x1100, 0x11FF, TextScript::Hangul},     {0x3130, 0x318F, TextScript::Hangul},
    {0xA960, 0xA97F, TextScript::Hangul},     {0xAC00, 0xD7FF, TextScript::Hangul},
    {0x3040, 0x30FF, TextScript::Kana},       {0x1EA0, 0x1EF9, TextScript::Vietnamese},
    {0x0102, 0x0103, TextScript::Vietnamese}, {0x0110, 0x0111, TextScript::Vietnamese},
    {0x0128, 0x0129, TextScript::Vietnamese}, {0x0168, 0x0169, TextScript::Vietnamese},
    {0x01A0, 0x01A1, TextScript::Vietnamese}, {0x01AF, 0x01B0, TextScript::Vietnamese},
};

}  // namespace

TextScript GetTextScript(const utf8string& text) {
    std::vector<uint32_t> codes;
    Utf8ToCodePoints(codes, text.c_str());
    for (uint32_t code : codes) {
        // Both ends of a range belong to it. Digits and plain Latin letters match nothing and are
        // passed over, so "A1" followed by U+0E01 gives Thai.
        auto found = std::find_if(std::begin(kScriptRanges), std::end(kScriptRanges),
                                  [code](const ScriptRange& r) { return code >= r.first && code <= r.last; });
        if (found != std::end(kScriptRanges)) return found->script;
    }
    // An empty text ends here too.
    return TextScript::Other;
}

}  // namespace KX
