/*
 * Entry points of the conversion. Each opens or takes the kifu source, reads it into a diagram on
 * the heap, splits the diagram into figures and builds the whole SGF record as one string. Only
 * after all of that does it write, through RecordOutput to a path or straight to an open stream.
 * The kifu2sgf overloads run inside guarded, so a bad_alloc on the way becomes a logged false.
 */
#include "kifu2sgf.h"

#include <memory>
#include <new>
#include <string>

#include "kifu_log.h"
#include "record_output.h"

namespace {

struct FileCloser {
    // The File deleter: closes the kifu as its unique_ptr goes out of scope, on return or on an
    // exception.
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens the kifu file; a folder is refused here rather than read as empty.
File openkifu(const char* kifuPath, FileIdentity& identity)
{
    // Opened in binary mode so that the reader sees line ends as bytes, CR LF included.
    File kifu(openfile(kifuPath, "rb"));
    bool isFolder = false;
    // identifyfile fills the identity that converttopath hands to sgf.open.
    if (!kifu || !identifyfile(kifu.get(), identity, isFolder) || isFolder) {
        kifulogerror("can't open kifu file %s", kifuPath);
        return nullptr;
    }
    return kifu;
}

// The record of the diagram, all of it in memory before a byte is written.
bool recordof(const KifuDiagram& diagram, std::string& record)
{
    // A bad_alloc while building the record gets its own message here instead of guarded's.
    try {
        record = sgfrecord(diagram);
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory writing the sgf file");
        return false;
    }
    return true;
}

bool converttopath(FILE* kifu, const FileIdentity& kifuIdentity, const char* sgfPath, const KifuSplit& split)
{
    RecordOutput sgf(sgfPath);
    // The output is opened before the kifu is read, given the kifu's identity.
    if (!sgf.open(kifuIdentity))
        return false;
    // The whole diagram is read before a byte of the record is written.
    auto diagram = std::make_unique<KifuDiagram>();
    std::string record;
    // The && chain stops at the first failure, so a failed read, split or record never reaches
    // write.
    return readkifu(kifu, *diagram) && splitfigures(*diagram, split) && recordof(*diagram, record) &&
           sgf.write(record);
}

bool converttostream(FILE* kifu, FILE* sgfStream, const char* sgfName, const KifuSplit& split)
{
    auto diagram = std::make_unique<KifuDiagram>();
    std::string record;
    if (!readkifu(kifu, *diagram) || !splitfigures(*diagram, split) || !recordof(*diagram, record))
        return false;
    // A short fwrite, a failed fflush or an error flag on the stream each count as failure. The
    // stream is left open.
    if (fwrite(record.data(), 1, record.size(), sgfStream) != record.size() || fflush(sgfStream) != 0 ||
        ferror(sgfStream)) {
        kifulogerror("can't write sgf file %s", sgfName);
        return false;
    }
    return true;
}

// Runs conversion; whatever runs out of memory on the way, every file and
// array is released by its owner as the exception passes.
template <typename Conversion>
bool guarded(const char* kifuName, Conversion conversion)
{
    try {
        return conversion();
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory converting %s", kifuName);
        return false;
    }
}

} // namespace

bool readkifufile(const char* kifuPath, KifuDiagram& diagram)
{
    FileIdentity kifuIdentity;
    File kifu = openkifu(kifuPath, kifuIdentity);
    // This one isn't wrapped in guarded.
    return kifu && readkifustream(kifu.get(), diagram);
}

bool readkifustream(FILE* kifu, KifuDiagram& diagram)
{
    return readkifu(kifu, diagram);
}

bool kifu2sgf(const char* kifuPath, const char* sgfPath, const KifuSplit& split)
{
    return guarded(kifuPath, [&] {
        FileIdentity kifuIdentity;
        File kifu = openkifu(kifuPath, kifuIdentity);
        return kifu && converttopath(kifu.get(), kifuIdentity, sgfPath, split);
    });
}

bool kifu2sgf(const char* kifuPath, FILE* sgfStream, const char* sgfName, const KifuSplit& split)
{
    return guarded(kifuPath, [&] {
        FileIdentity kifuIdentity;
        File kifu = openkifu(kifuPath, kifuIdentity);
        return kifu && converttostream(kifu.get(), sgfStream, sgfName, split);
    });
}

bool kifu2sgf(FILE* kifuStream, const char* kifuName, const char* sgfPath, const KifuSplit& split)
{
    return guarded(kifuName, [&] {
        // Starts as all one bits. identifyfile's result is ignored, and the stream is converted
        // whatever it reports.
        FileIdentity kifuIdentity = {~0ull, ~0ull};
        bool isFolder = false;
        identifyfile(kifuStream, kifuIdentity, isFolder);
        return converttopath(kifuStream, kifuIdentity, sgfPath, split);
    });
}

bool kifu2sgf(FILE* kifuStream, const char* kifuName, FILE* sgfStream, const char* sgfName, const KifuSplit& split)
{
    // Without a file path on either side, no identity is needed.
    return guarded(kifuName, [&] { return converttostream(kifuStream, sgfStream, sgfName, split); });
}
