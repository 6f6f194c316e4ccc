// kifu2sgf_completion: writes the bash completion of kifu2sgf, read off the
// table of its options, to the file named; run when kifu2sgf is built.

#include <cstdio>
#include <string>

#include "option_table.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: kifu2sgf_completion OUTPUT\n");
        return 2;
    }
    const std::string script = bashcompletion();
    FILE* output = fopen(argv[1], "wb");
    if (output == nullptr || (fwrite(script.data(), 1, script.size(), output) != script.size()) | (fclose(output) != 0)) {
        fprintf(stderr, "kifu2sgf_completion: error: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
