#pragma once
// A hint dialog description for tests, made under the given name: the seven
// children a hint dialog looks up, at the class's own sizes, with an OK
// button 200 x 80 and a text that wraps at words.

#include <string>

namespace DialogTest {

inline std::string HintTestDialog(const std::string& name) {
    return "dialogs = dialogs or {}\n"
           "dialogs." +
           name +
           " = { class = 'HintDialog', name = 'DIALOG_HINT', children = {\n"
           "    { class = 'Label', name = 'tipHeader_Label' },\n"
           "    { class = 'Label', name = 'tipText_Label', wrapStyle = 'word' },\n"
           "    { class = 'Button', name = 'OK_Button', width = 200, height = 80 },\n"
           "    { class = 'Sprite', name = 'arrow_topLeft' }, { class = 'Sprite', name = 'arrow_topRight' },\n"
           "    { class = 'Sprite', name = 'arrow_botLeft' }, { class = 'Sprite', name = 'arrow_botRight' } } }\n";
}

}  // namespace DialogTest
