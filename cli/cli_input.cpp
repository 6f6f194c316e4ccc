#include "cli_input.h"

#include <cstdio>

#include "kifu_input.h"
#include "kifu_log.h"

bool readstandardinput(std::string& bytes)
{
    const int first = getc(stdin);
    if (first == EOF && ferror(stdin)) {
        kifulogerror("can't read the kifu file from standard input");
        return false;
    }
    if (first != EOF)
        ungetc(first, stdin);
    return readkifuinput(stdin, "standard input", bytes);
}
