#ifndef TEXT_CHARSET_H
#define TEXT_CHARSET_H

#include <cstddef>
#include <string>

#include "kifu_location.h"

// The character set that an @info line "CA: Shift_JIS" names, by which the
// reader turns the file's text into UTF-8 before it reads it.
struct TextCharset {
    const char* name;          // as the record's messages name it
    const char* systemnames[3]; // as iconv names it, the first it knows taken; nullptr-ended
    unsigned codepage;         // as Windows numbers it
};

// The character set of a CA value as people write it ("Shift_JIS", "sjis",
// "cp932", "latin-1"), in any case, blanks, '-' and '_' aside; nullptr for
// one the reader doesn't know.
const TextCharset* textcharset(const std::string& value);

// Every name textcharset knows, for a message: "UTF-8, Shift_JIS, ...".
const char* textcharsetnames();

// Where a file says which character set it is typed in: the value of a CA
// line of an @info block (value empty when none says it) and the value's
// place, lines counted as the reader counts them.
struct DeclaredCharset {
    std::string value;
    KifuLocation location;
};
DeclaredCharset declaredcharset(const char* bytes, size_t size);

// The place of the byte at offset of bytes, lines counted as the reader counts them.
KifuLocation locationat(const char* bytes, size_t offset);

#endif
