#ifndef PAGE_READER_H
#define PAGE_READER_H

#include <string>
#include <vector>

// What reads Go diagrams from images: OpenCV, poppler and tesseract.
// kifu2sgf loads it as a module only for --read (reader_module.h), so
// that a conversion, a check or a picture maps none of them. The module is
// built with the program, so the version says only that both are one build.

struct ReadRequest {
    std::vector<std::string> images; // the files, in reading order
    int firstPage = 0, lastPage = 0; // of a PDF, from 1; 0, 0: every page
    std::vector<double> corners;     // the board's corners on the page, x, y four times; empty: found
    std::string kifuName;            // the draft's name, as its messages name it
};

// Exit statuses of kifu2sgf --read.
enum ReadStatus { READ_SURE = 0, READ_DOUBTS = 1, READ_NOTHING = 2 };

struct ReadOutcome {
    int status = READ_NOTHING;
    std::string kifu;                  // the draft, when anything was read
    std::vector<std::string> errors;   // "IMAGE: why", each a kifu2sgf: error:
    std::vector<std::string> messages; // the doubts and the changes, whole lines
    int figures = 0;
    int doubts = 0;
};

struct PageReader {
    int version = 0;
    // Never throws; what went wrong is in outcome.errors.
    void (*read)(const ReadRequest& request, ReadOutcome& outcome) = nullptr;
};

constexpr int PAGE_READER_VERSION = 1;

// The module's one exported symbol.
#define PAGE_READER_ENTRY "tovalinepagereader"
extern "C" const PageReader* tovalinepagereader();

#endif
