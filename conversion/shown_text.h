#ifndef SHOWN_TEXT_H
#define SHOWN_TEXT_H

#include <string>

// Text of the file as a message shows it: a control byte escaped ("\x01"),
// so that a message holds no byte that a terminal would act on.
std::string showntext(const std::string& text);

// The same, every byte that is no printable ASCII escaped: for text whose
// character set is not known yet (the name after CA:).
std::string shownascii(const std::string& text);

#endif
