/*
 * Keeps named texts in insertion order and finds them by linear scan; Set overwrites a match in
 * place, so each name occurs once.
 */
#include "engine/framework/StringPairMessage.h"

namespace KX {

StringPairMessage::~StringPairMessage() = default;

void StringPairMessage::Set(const utf8string& name, const utf8string& value) {
    for (auto& pair : m_pairs) {
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    }
    m_pairs.emplace_back(name, value);
}

utf8string StringPairMessage::Get(const utf8string& name) const {
    for (const auto& pair : m_pairs)
        if (pair.first == name) return pair.second;
    // Has tells a missing name from one stored with empty text.
    return utf8string();
}

bool StringPairMessage::Has(const utf8string& name) const {
    for (const auto& pair : m_pairs)
        if (pair.first == name) return true;
    return false;
}

}  // namespace KX
