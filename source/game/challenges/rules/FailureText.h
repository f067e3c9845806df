#pragma once
// A rule's failure text: the text id under the key in the rule's own script
// table (where the challenge table's keys were copied), shown as a text
// floater over the offending group's table, else its first customer. A
// missing or empty text shows nothing.

class Challenge;
class CustomerGroup;

namespace FailureText {

// Whether the rule has a text under the key (shown where the group has a
// place in a level).
bool ShowOverGroup(const Challenge& rule, const char* key, CustomerGroup* group);

}  // namespace FailureText
