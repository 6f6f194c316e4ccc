#ifndef PRINTED_NUMBERS_H
#define PRINTED_NUMBERS_H

#include <memory>
#include <string>

#include "stone_number.h"

namespace kifuread {

// The reader of stones' numbers: the trained recogniser when its model
// file is at modelpath, and otherwise tesseract's reading of each stone's
// face, the light digits of a black stone inverted. nullptr with the
// reason in error when neither can be had.
std::unique_ptr<StoneNumberReader> choosenumberreader(const std::string& modelpath, std::string& error);

// Tesseract's reading alone.
std::unique_ptr<StoneNumberReader> tesseractnumbers(std::string& error);

} // namespace kifuread

#endif
