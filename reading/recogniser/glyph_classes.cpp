/*
 * Builds once the fixed list of glyph classes, ten digits, four marks, upper then lower letters,
 * and finds a glyph's index by linear search.
 */
#include "glyph_classes.h"

#include <algorithm>

namespace kifuread {

const std::vector<std::string>& glyphClasses()
{
    static const std::vector<std::string> classes = [] {
        std::vector<std::string> all;
        for (char digit = '0'; digit <= '9'; ++digit)
            all.emplace_back(1, digit);
        for (const char* mark : {"\u25B3", "\u25A1", "\u25CB", "\u00D7"})
            all.emplace_back(mark);
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            all.emplace_back(1, letter);
        for (char letter = 'a'; letter <= 'z'; ++letter)
            all.emplace_back(1, letter);
        return all;
    }();
    return classes;
}

int glyphClass(const std::string& glyph)
{
    const auto& classes = glyphClasses();
    auto found = std::find(classes.begin(), classes.end(), glyph);
    return found == classes.end() ? -1 : static_cast<int>(found - classes.begin());
}

// Letters start at 14, after the ten digits and four marks.
bool isLetterClass(int glyphclass) { return glyphclass >= digitClasses + 4; }

} // namespace kifuread
