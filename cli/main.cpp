// kifu2sgf: converts kifu board diagrams into SGF game records from the
// command line, with the same conversion as the application.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_check.h"
#include "cli_log.h"
#include "cli_picture.h"
#include "kifu2sgf.h"
#include "picture_file.h"
#include "picture_options.h"
#include "platform.h"
#include "replace_file.h"

namespace {

const char USAGE[] =
    "usage: kifu2sgf [options] FILE.kifu...\n"
    "       kifu2sgf --check [--format json] FILE.kifu...\n"
    "       kifu2sgf --picture [--coordinates go|sgf|none] [--style default|book]\n"
    "                FILE.kifu...\n"
    "\n"
    "Converts Go game records typed as numbered kifu diagrams into SGF.\n"
    "Each FILE.kifu is written to FILE.sgf beside it; an existing record\n"
    "there is replaced only when the conversion succeeds. FILE - reads\n"
    "standard input.\n"
    "\n"
    "options:\n"
    "  -o PATH    write the record of the one input FILE to PATH\n"
    "             (any name; - writes it to standard output)\n"
    "  -v         report the number of moves found in each file and the\n"
    "             record written\n"
    "  --check    write no record: replay each diagram by the rules of Go\n"
    "             and print its typing slips as a compiler prints its\n"
    "             messages: FILE:LINE:COLUMN: error: at the entry of a move\n"
    "             that breaks a rule (a move on a stone never captured, a\n"
    "             suicide, a ko retaken at once, a number twice or on no\n"
    "             point, a stack out of order), note: lines after it for\n"
    "             the likely slip, warning: for the layout (a line longer\n"
    "             or shorter than a row, entries after the last point);\n"
    "             exit 0 when there is none, 1 when there are, 2 when a\n"
    "             file can't be read or the findings can't be written\n"
    "  --format json\n"
    "             with --check: one JSON object a line (file, line,\n"
    "             column, kind, finding, moves, points, text)\n"
    "  --picture  write no record: draw each diagram as a numbered board\n"
    "             with the check's findings marked, FILE.svg beside\n"
    "             FILE.kifu; -o PATH names it, its extension (.svg, .png\n"
    "             or .pdf) choosing the format, and -o - writes SVG to\n"
    "             standard output\n"
    "  --coordinates go|sgf|none\n"
    "             with --picture: label the board in Go's coordinates\n"
    "             (the default: columns A to T without I, rows numbered\n"
    "             from the bottom, SGF letters on a board larger than 25),\n"
    "             in SGF letters, or not at all; the findings in the\n"
    "             picture name their points the same way\n"
    "  --style default|book\n"
    "             with --picture: the board's colours as on screen (the\n"
    "             default), or as a book prints it: black on white, thin\n"
    "             lines, the move numbers in one size\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

enum ExitStatus { EXIT_CONVERTED = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

struct Options {
    std::vector<std::string> files;
    std::string output;
    bool hasOutput = false;
    bool verbose = false;
    bool check = false;
    bool picture = false;
    bool json = false;
    bool hasFormat = false;
    PictureOptions look;
    bool hasLook = false;
    bool help = false;
    bool version = false;
};

int usageerror(const std::string& text)
{
    clierror(text);
    fprintf(stderr, "run 'kifu2sgf --help' for usage\n");
    return EXIT_USAGE;
}

// Parses argv into options; returns false after reporting a usage error.
bool parseoptions(int argc, char** argv, Options& options, std::string& error)
{
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--picture") {
            options.picture = true;
        } else if (arg == "--format" || arg.compare(0, 9, "--format=") == 0) {
            std::string format;
            if (arg.size() > 8)
                format = arg.substr(9);
            else if (i + 1 < argc)
                format = argv[++i];
            if (format != "json" && format != "text") {
                error = "--format takes json or text";
                return false;
            }
            options.json = format == "json";
            options.hasFormat = true;
        } else if (arg == "--coordinates" || arg.compare(0, 14, "--coordinates=") == 0) {
            std::string labels;
            if (arg.size() > 13)
                labels = arg.substr(14);
            else if (i + 1 < argc)
                labels = argv[++i];
            if (labels == "go") {
                options.look.coordinates = CoordinateLabels::GO;
            } else if (labels == "sgf") {
                options.look.coordinates = CoordinateLabels::SGF;
            } else if (labels == "none") {
                options.look.coordinates = CoordinateLabels::NONE;
            } else {
                error = "--coordinates takes go, sgf or none";
                return false;
            }
            options.hasLook = true;
        } else if (arg == "--style" || arg.compare(0, 8, "--style=") == 0) {
            std::string style;
            if (arg.size() > 7)
                style = arg.substr(8);
            else if (i + 1 < argc)
                style = argv[++i];
            if (style != "default" && style != "book") {
                error = "--style takes default or book";
                return false;
            }
            options.look.style = style == "book" ? PictureStyle::BOOK : PictureStyle::DEFAULT;
            options.hasLook = true;
        } else if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "-o" || arg.compare(0, 2, "-o") == 0) {
            if (options.hasOutput) {
                error = "-o given twice";
                return false;
            }
            if (arg.size() > 2) {
                options.output = arg.substr(2);
            } else if (i + 1 < argc) {
                options.output = argv[++i];
            } else {
                error = "-o needs a path";
                return false;
            }
            options.hasOutput = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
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
        return fromStdin ? kifu2sgf(stdin, "standard input", stdout, sgfName.c_str())
                         : kifu2sgf(file.c_str(), stdout, sgfName.c_str());
    }
    if (options.hasOutput) {
        sgfName = options.output;
        return fromStdin ? kifu2sgf(stdin, "standard input", sgfName.c_str()) : kifu2sgf(file.c_str(), sgfName.c_str());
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
    return kifu2sgf(file.c_str(), sgfName.c_str());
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

// Interrupted, the program leaves no temporary file in the user's folder,
// then ends as the signal would have ended it.
extern "C" void onterminate(int signalNumber)
{
    removependingtemporary();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

} // namespace

int main(int argc, char** argv)
{
    startprocess(argc, argv);
    signal(SIGINT, onterminate);
    signal(SIGTERM, onterminate);
    Options options;
    std::string error;
    if (!parseoptions(argc, argv, options, error))
        return usageerror(error);
    if (options.help) {
        fputs(USAGE, stdout);
        return EXIT_CONVERTED;
    }
    if (options.version) {
        printf("%s %s\n", KIFU_NAME, KIFU_VERSION);
        return EXIT_CONVERTED;
    }
    if (options.files.empty())
        return usageerror("no input file");
    if (options.check && options.hasOutput)
        return usageerror("--check writes no record, so -o has no use");
    if (options.hasFormat && !options.check)
        return usageerror("--format is for the findings of --check");
    if (options.hasLook && !options.picture)
        return usageerror("--coordinates and --style are for the pictures of --picture");
    if (options.check && options.picture)
        return usageerror("--check and --picture can't be given together");
    if (options.picture && options.hasOutput && options.output != "-" &&
        pictureformat(options.output) == PictureFormat::NONE)
        return usageerror("the picture's name must end in .svg, .png or .pdf");
    if (options.hasOutput && options.files.size() > 1)
        return usageerror("-o takes a single input file");

    CliLog log(options.verbose);
    setkifulogsink(&log);
    int status = EXIT_CONVERTED;
    if (options.check) {
        status = checkfiles(options.files, log, options.json ? CheckFormat::JSON : CheckFormat::TEXT);
    } else if (options.picture) {
        status = picturefiles(options.files, options.hasOutput ? &options.output : nullptr, options.look, log);
    } else {
        for (const std::string& file : options.files)
            if (!convert(file, options, log))
                status = EXIT_FAILED;
    }
    setkifulogsink(nullptr);
    return status;
}
