/*
 * Reads a kifu whole from a named file or from standard input.
 */
#include "cli_input.h"

#include <cstdio>

#include "kifu_input.h"
#include "kifu_log.h"
#include "platform.h"

bool readstandardinput(std::string& bytes)
{
    const int first = getc(stdin);
    // Peeking one byte tells a failing stream from an empty one; the byte is pushed back for
    // readkifuinput.
    if (first == EOF && ferror(stdin)) {
        kifulogerror("can't read the kifu file from standard input");
        return false;
    }
    if (first != EOF)
        ungetc(first, stdin);
    return readkifuinput(stdin, "standard input", bytes);
}

bool readkifuargument(const std::string& file, std::string& bytes)
{
    if (file == "-")
        return readstandardinput(bytes);
    FileIdentity identity;
    return loadkifufile(file.c_str(), KifuFiles::ANY, bytes, identity);
}
