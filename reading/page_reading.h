#ifndef PAGE_READING_H
#define PAGE_READING_H

#include <string>

#include "page_reader.h"
#include "stone_number.h"

namespace kifuread {

// The most bytes of one image file that are read.
constexpr size_t MAX_IMAGE_FILE_BYTES = 256u << 20;

// Reads the boards of every image and writes the draft: each image's
// board a figure, each point's likeliest reading, then the replay's
// choice among the runner-ups where the game breaks. Any image that can't
// be read leaves nothing read.
void readpages(const ReadRequest& request, const StoneNumberReader& numbers, ReadOutcome& outcome);

// The same over the bytes of one image, named name (the fuzzer's way in).
void readimagebytes(const std::string& bytes, const std::string& name, const ReadRequest& request,
                    const StoneNumberReader& numbers, ReadOutcome& outcome);

} // namespace kifuread

#endif
