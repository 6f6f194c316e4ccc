// kifu2sgf: converts kifu board diagrams into SGF game records from the
// command line, with the same conversion as the application.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_check.h"
#include "cli_input.h"
#include "cli_log.h"
#include "cli_options.h"
#include "cli_picture.h"
#include "kifu2sgf.h"
#include "platform.h"
#include "replace_file.h"

namespace {

enum ExitStatus { EXIT_CONVERTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

int usageerror(const std::string& text)
{
    clierror(text);
    fprintf(stderr, "run 'kifu2sgf --help' for usage\n");
    return EXIT_USAGE;
}

bool iskifuname(const std::string& path)
{
    return path.size() >= 5 && strcasecmp(path.c_str() + path.size() - 5, ".kifu") == 0;
}

bool convertone(const std::string& file, const Options& options, std::string& sgfName)
{
    // "-" reads the kifu from standard input, as Unix tools do.
    const bool fromStdin = file == "-";
    if (options.hasOutput && options.output == "-") {
        sgfName = "standard output";
        return fromStdin ? standardinputreadable() &&
                               kifu2sgf(stdin, "standard input", stdout, sgfName.c_str(), options.split)
                         : kifu2sgf(file.c_str(), stdout, sgfName.c_str(), options.split);
    }
    if (options.hasOutput) {
        sgfName = options.output;
        return fromStdin ? standardinputreadable() && kifu2sgf(stdin, "standard input", sgfName.c_str(), options.split)
                         : kifu2sgf(file.c_str(), sgfName.c_str(), options.split);
    }
    if (fromStdin) {
        clierror("standard input has no name to put the record beside (name the output with -o)");
        return false;
    }
    if (!iskifuname(file)) {
        clierror(file + " is not a kifu file (name the output with -o)");
        return false;
    }
    sgfName = file.substr(0, file.size() - 5) + ".sgf";
    return kifu2sgf(file.c_str(), sgfName.c_str(), options.split);
}

bool convert(const std::string& file, const Options& options, CliLog& log)
{
    log.SetFile(file == "-" ? "<stdin>" : file);
    std::string sgfName;
    bool converted = convertone(file, options, sgfName);
    if (converted && log.verbose())
        fprintf(stderr, "kifu2sgf: %s: wrote %s\n", file.c_str(), sgfName.c_str());
    return converted;
}

// The help or the version, written to standard output: a failure when it
// didn't get there whole (a full disk, a closed pipe).
int printed(const char* what)
{
    if (fflush(stdout) == 0 && ferror(stdout) == 0)
        return EXIT_CONVERTED;
    clierror(std::string("can't write the ") + what + " to standard output");
    return EXIT_FAILED;
}

} // namespace

int main(int argc, char** argv)
{
    startprocess(argc, argv);
    // Interrupted, the program leaves no temporary file in the user's folder.
    removetemporaryonsignals();
    Options options;
    std::string error;
    if (!parseoptions(argc, argv, options, error))
        return usageerror(error);
    if (options.help) {
        fputs(helptext().c_str(), stdout);
        return printed("help");
    }
    if (options.version) {
        printf("%s %s\n", KIFU_NAME, KIFU_VERSION);
        return printed("version");
    }
    if (!checkoptions(options, error))
        return usageerror(error);

    CliLog log(options.verbose);
    setkifulogsink(&log);
    int status = EXIT_CONVERTED;
    if (options.mode == MODE_CHECK) {
        status = checkfiles(options.files, log, options.json ? CheckFormat::JSON : CheckFormat::TEXT);
    } else if (options.mode == MODE_PICTURE) {
        PictureRequest request;
        request.figure = options.figure;
        request.split = options.split;
        request.look = options.look;
        status = picturefiles(options.files, options.hasOutput ? &options.output : nullptr, request, log);
    } else {
        for (const std::string& file : options.files)
            if (!convert(file, options, log))
                status = EXIT_FAILED;
    }
    setkifulogsink(nullptr);
    return status;
}
