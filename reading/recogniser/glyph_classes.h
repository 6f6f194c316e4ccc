#ifndef GLYPH_CLASSES_H
#define GLYPH_CLASSES_H

#include <string>
#include <vector>

namespace kifuread {

// What one glyph on a stone can be: the digits first (class d is digit d),
// then the marks, then the letters.
const std::vector<std::string>& glyphClasses();
constexpr int digitClasses = 10;
int glyphClass(const std::string& glyph);  // -1 when not a class
bool isLetterClass(int glyphclass);

} // namespace kifuread

#endif
