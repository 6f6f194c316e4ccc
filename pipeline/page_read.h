#ifndef PAGE_READ_H
#define PAGE_READ_H

#include <string>

#include "page_reader.h"

// The draft kifu proposed for an image: IMAGE.kifu beside it, its
// extension, if it has one, replaced.
std::string kifubesideimage(const std::string& image);

// Whether the file name ends in an extension of the images a reading takes
// (.png, .jpg, .jpeg, .tif, .tiff, .pdf, in any case).
bool isimagename(const std::string& name);

// Reads the request's images through the reading module, which it loads on
// the first call. A kifuPath that names one of the images ("-" names none)
// is refused unread. What went wrong is in outcome.errors, each line a
// "kifu2sgf: error: " of its own; outcome.status is READ_NOTHING then.
void readpage(const ReadRequest& request, const std::string& kifuPath, ReadOutcome& outcome);

// Writes the draft to the file path, replaced only once all of it is
// written; false with the reason in error, and the file as it was.
bool writedraftfile(const std::string& path, const std::string& kifu, std::string& error);

#endif
