#pragma once

#include <utility>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

// Payload of a command message: a table of named texts.
class StringPairMessage : public Interface {
public:
    ~StringPairMessage() override;

    // Sets a name's value, replacing an earlier one.
    void Set(const utf8string& name, const utf8string& value);
    // The value of a name; empty text when the name is missing.
    utf8string Get(const utf8string& name) const;
    bool Has(const utf8string& name) const;
    const std::vector<std::pair<utf8string, utf8string>>& GetPairs() const { return m_pairs; }

private:
    // Commands carry a handful of pairs, so a list beats a hash table here.
    std::vector<std::pair<utf8string, utf8string>> m_pairs;
};

}  // namespace KX
