#ifndef PICTURE_TEXT_H
#define PICTURE_TEXT_H

#include <string>

// The bytes of a kifu header as text that any XML reader and font renderer
// takes: kept as they are when they are valid UTF-8, read as Latin-1
// otherwise (the file names no charset). Control characters, which XML
// forbids, become U+FFFD.
std::string displaytext(const std::string& bytes);

// text with &, <, > and " written as XML entities.
std::string xmlescaped(const std::string& text);

#endif
