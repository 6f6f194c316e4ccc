/*
 * Opens a kifu file and reads it whole into memory, up to KIFU_INPUT_MAX bytes. Each failure is
 * logged with kifulogerror and returned as false or nullptr, so callers need only test the result.
 */
#include "kifu_input.h"

#include <new>

#include "kifu_log.h"

bool readkifuinput(FILE* stream, const char* name, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        // The check comes before the append, so bytes never exceeds the cap; a file of exactly 64
        // MiB is still read.
        if (bytes.size() + got > KIFU_INPUT_MAX) {
            kifulogerror("kifu file %s holds more than %d MiB, more than any diagram", name,
                         static_cast<int>(KIFU_INPUT_MAX / (1024 * 1024)));
            return false;
        }
        try {
            bytes.append(buffer, got);
        } catch (const std::bad_alloc&) {
            bytes.clear();
            // Gives back the memory of the partial read before reporting.
            bytes.shrink_to_fit();
            kifulogerror("out of memory reading the kifu file");
            return false;
        }
    }
    // fread returns 0 both at the end and on an error, so ferror tells the two apart.
    if (ferror(stream)) {
        kifulogerror("can't read kifu file %s", name);
        return false;
    }
    return true;
}

KifuFile openkifufile(const char* path, KifuFiles files, FileIdentity& identity)
{
    KifuFile file;
    bool isFolder = false;
    if (files == KifuFiles::REGULAR) {
        NotOpened why = NotOpened::CANT_OPEN;
        file.reset(openregularfile(path, why));
        // Only a file that opens but is not regular gets a message of its own; every other failure
        // gets the general one below.
        if (!file && why == NotOpened::NOT_REGULAR) {
            kifulogerror("kifu file %s is no regular file (a pipe or a device), so it is not read", path);
            return nullptr;
        }
    } else {
        file.reset(openfile(path, "rb"));
    }
    // A folder can open and identify without error, so it is refused here.
    if (!file || !identifyfile(file.get(), identity, isFolder) || isFolder) {
        kifulogerror("can't open kifu file %s", path);
        return nullptr;
    }
    return file;
}

bool loadkifufile(const char* path, KifuFiles files, std::string& bytes, FileIdentity& identity)
{
    KifuFile file = openkifufile(path, files, identity);
    return file && readkifuinput(file.get(), path, bytes);
}
