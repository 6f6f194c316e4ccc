#ifndef PICTURE_TEXT_H
#define PICTURE_TEXT_H

#include <cstddef>
#include <string>

// The bytes of a kifu header as text that any XML reader and font renderer
// takes: kept as they are when they are valid UTF-8, read as Latin-1
// otherwise (the file names no charset). Control characters, which XML
// forbids, become U+FFFD.
std::string displaytext(const std::string& bytes);

// The bytes at the start of a caption that name its figure, as books set
// them in bold: "Diagram 2" of "Diagram 2: 51-100", "Figure 3" of
// "Figure 3 (101-150)", "第2譜" of "第2譜 51〜100". The name ends before a
// colon, a parenthesis, a spaced dash or the range's first number, its
// blanks dropped; a caption with none of them is all name.
size_t figurenamelength(const std::string& caption);

// text with &, <, > and " written as XML entities.
std::string xmlescaped(const std::string& text);

#endif
