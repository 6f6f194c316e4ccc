// kifu2sgf: converts kifu board diagrams into SGF game records from the
// command line, with the same conversion as the application.

#include <cstdio>
#include <memory>
#include <string>

#include "cli_check.h"
#include "cli_input.h"
#include "cli_log.h"
#include "cli_options.h"
#include "cli_picture.h"
#include "cli_read.h"
#include "kifu_input.h"
#include "kifu_log.h"
#include "kifu_names.h"
#include "kifu_pipeline.h"
#include "kifu_version.h"
#include "platform.h"
#include "record_output.h"
#include "replace_file.h"

namespace {

enum ExitStatus { EXIT_CONVERTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

int usageerror(const std::string& text)
{
    clierror(text);
    fprintf(stderr, "run 'kifu2sgf --help' for usage\n");
    return EXIT_USAGE;
}

// Reads the kifu, then converts it in memory and writes the record where
// options say: standard output, or a file replaced only once the record is
// whole. The record's file is opened before the kifu is read, so that a
// record that can't be written is said before the kifu's own faults.
bool convertone(const std::string& file, const Options& options, CliLog& log, std::string& sgfName)
{
    // "-" reads the kifu from standard input, as Unix tools do.
    const bool fromStdin = file == "-";
    const bool toStdout = options.hasOutput && options.output == "-";
    if (!options.hasOutput && fromStdin) {
        clierror("standard input has no name to put the record beside (name the output with -o)");
        return false;
    }
    if (!options.hasOutput && !iskifuname(file)) {
        clierror(file + " is not a kifu file (name the output with -o)");
        return false;
    }
    sgfName = toStdout ? "standard output" : options.hasOutput ? options.output : besidekifu(file, ".sgf");
    const char* kifuName = fromStdin ? "standard input" : file.c_str();
    FileIdentity kifuIdentity = {~0ull, ~0ull};
    KifuFile opened;
    if (fromStdin) {
        bool isFolder = false;
        identifyfile(stdin, kifuIdentity, isFolder);
    } else if (!(opened = openkifufile(kifuName, KifuFiles::ANY, kifuIdentity))) {
        return false;
    }
    std::unique_ptr<RecordOutput> record;
    if (!toStdout) {
        record = std::make_unique<RecordOutput>(sgfName.c_str());
        if (!record->open(kifuIdentity))
            return false;
    }
    std::string bytes;
    if (fromStdin ? !readstandardinput(bytes) : !readkifuinput(opened.get(), kifuName, bytes))
        return false;
    opened.reset();
    KifuRequest request;
    request.check = false;
    request.split = options.split;
    const KifuRun run = runkifu(kifuName, bytes.data(), bytes.size(), request);
    replaylog(run.conversion.log, log);
    if (!run.conversion.converted)
        return false;
    if (record)
        return record->write(run.conversion.record);
    const std::string& sgf = run.conversion.record;
    if (fwrite(sgf.data(), 1, sgf.size(), stdout) != sgf.size() || fflush(stdout) != 0 || ferror(stdout)) {
        kifulogerror("can't write sgf file %s", sgfName.c_str());
        return false;
    }
    return true;
}

bool convert(const std::string& file, const Options& options, CliLog& log)
{
    log.SetFile(file == "-" ? "<stdin>" : file);
    std::string sgfName;
    bool converted = convertone(file, options, log, sgfName);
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
    } else if (options.mode == MODE_READ) {
        status = readimages(options, log);
    } else {
        for (const std::string& file : options.files)
            if (!convert(file, options, log))
                status = EXIT_FAILED;
    }
    setkifulogsink(nullptr);
    return status;
}
