// kifu2sgf: converts kifu board diagrams into SGF game records from the
// command line, with the same conversion as the application.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli_check.h"
#include "cli_log.h"
#include "cli_picture.h"
#include "kifu2sgf.h"
#include "kifu_input.h"
#include "kifu_names.h"
#include "kifu_pipeline.h"
#include "picture_file.h"
#include "picture_options.h"
#include "platform.h"
#include "record_output.h"
#include "replace_file.h"

namespace {

const char USAGE[] =
    "usage: kifu2sgf [options] FILE.kifu...\n"
    "       kifu2sgf --check [--format json] FILE.kifu...\n"
    "       kifu2sgf --picture [--figure K] [--coordinates go|sgf|none]\n"
    "                [--style default|book] FILE.kifu...\n"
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
    "             standard output. A game typed over figures is drawn\n"
    "             figure by figure, as a book prints it: the SVG holds every\n"
    "             figure, the PDF has a page for each, the PNG shows one\n"
    "  --figure K with --picture: draw figure K alone (a PNG draws figure 1\n"
    "             unless K names another)\n"
    "  --figures N\n"
    "             split a game typed in one piece into figures of N moves,\n"
    "             captioned \"Figure K (A-B)\" with an en dash; drawn so by\n"
    "             a picture, written into the record otherwise (FG on the\n"
    "             first move of each figure)\n"
    "  --numbering absolute|restart|mod100\n"
    "             with --figures: print the game's numbers (the default),\n"
    "             restart from 1 in each figure, or drop the hundreds\n"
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
    int32_t figure = 0;
    KifuSplit split;
    bool hasNumbering = false;
};

// A whole number from 1 to most, or 0 when text is none.
int32_t countof(const std::string& text, int32_t most)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long value = std::stol(text);
    return value >= 1 && value <= most ? static_cast<int32_t>(value) : 0;
}

// Whether arg is the option name with a value: "--name" (the value next)
// or "--name=VALUE".
bool isvalued(const std::string& arg, const std::string& name)
{
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; empty
// when the option ends the command line.
void optionvalue(int argc, char** argv, int& i, const std::string& name, std::string& value)
{
    const std::string arg = argv[i];
    if (arg.size() > name.size())
        value = arg.substr(name.size() + 1);
    else if (i + 1 < argc)
        value = argv[++i];
}

// The choice that value names among choices; false when it names none.
template <typename Choice>
bool choose(const std::string& value, std::initializer_list<std::pair<const char*, Choice>> choices, Choice& chosen)
{
    for (const auto& choice : choices)
        if (value == choice.first) {
            chosen = choice.second;
            return true;
        }
    return false;
}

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
        } else if (isvalued(arg, "--format")) {
            std::string format;
            optionvalue(argc, argv, i, "--format", format);
            if (!choose(format, {{"json", true}, {"text", false}}, options.json)) {
                error = "--format takes json or text";
                return false;
            }
            options.hasFormat = true;
        } else if (isvalued(arg, "--figure")) {
            std::string value;
            optionvalue(argc, argv, i, "--figure", value);
            options.figure = countof(value, KIFU_MAX_FIGURES);
            if (options.figure == 0) {
                error = "--figure takes a figure's number, from 1";
                return false;
            }
        } else if (isvalued(arg, "--figures")) {
            std::string value;
            optionvalue(argc, argv, i, "--figures", value);
            options.split.movesPerFigure = countof(value, KIFU_MAX_MOVE);
            if (options.split.movesPerFigure == 0) {
                error = "--figures takes the moves of a figure, from 1 (books print 50 or 100)";
                return false;
            }
        } else if (isvalued(arg, "--numbering")) {
            std::string value;
            optionvalue(argc, argv, i, "--numbering", value);
            if (!choose(value,
                        {{"absolute", KifuNumbering::ABSOLUTE},
                         {"restart", KifuNumbering::RESTARTED},
                         {"mod100", KifuNumbering::MODULO_100}},
                        options.split.numbering)) {
                error = "--numbering takes absolute, restart or mod100";
                return false;
            }
            options.hasNumbering = true;
        } else if (isvalued(arg, "--coordinates")) {
            std::string value;
            optionvalue(argc, argv, i, "--coordinates", value);
            if (!choose(value,
                        {{"go", CoordinateLabels::GO}, {"sgf", CoordinateLabels::SGF}, {"none", CoordinateLabels::NONE}},
                        options.look.coordinates)) {
                error = "--coordinates takes go, sgf or none";
                return false;
            }
            options.hasLook = true;
        } else if (isvalued(arg, "--style")) {
            std::string value;
            optionvalue(argc, argv, i, "--style", value);
            if (!choose(value, {{"default", PictureStyle::DEFAULT}, {"book", PictureStyle::BOOK}}, options.look.style)) {
                error = "--style takes default or book";
                return false;
            }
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
    if (!readkifuinput(fromStdin ? stdin : opened.get(), kifuName, bytes))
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
    if (options.figure > 0 && !options.picture)
        return usageerror("--figure names the figure that --picture draws");
    if (options.split.movesPerFigure > 0 && options.check)
        return usageerror("--check writes no record and draws no figure, so --figures has no use");
    if (options.hasNumbering && options.split.movesPerFigure == 0)
        return usageerror("--numbering is for the figures that --figures makes");
    if (options.hasOutput && options.files.size() > 1)
        return usageerror("-o takes a single input file");

    CliLog log(options.verbose);
    setkifulogsink(&log);
    int status = EXIT_CONVERTED;
    if (options.check) {
        status = checkfiles(options.files, log, options.json ? CheckFormat::JSON : CheckFormat::TEXT);
    } else if (options.picture) {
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
