/*
 * Holds the one table of kifu2sgf's options and derives the help, the usage lines, the bad-value
 * messages and the bash completion from it. Lookups go by id, indexing the table directly, or by
 * name, scanning it. whole() is run by a static_assert, so a malformed entry stops the build.
 * helptext builds the general usage, then a usage line for each option that chooses a mode, then
 * the summary, then each option's help aligned at HELP_COLUMN. bashcompletion sorts the options
 * into path, nothing-to-complete and choice arms of one bash case statement.
 */
#include "option_table.h"

#include <cstring>

// The order is the help's; the combination checks go through it in the
// same order, so the first option out of place is the one named. Each
// entry: how it is spelled (id, name, alias, value, shown, choices, takes);
// where it has a use (modes, selects, needs, misuse, final); its help.
constexpr CliOption CLI_OPTIONS[CLI_OPTION_COUNT] = {
    {OptionId::OUTPUT, "-o", nullptr, OptionValue::PATH, "PATH", {}, nullptr,
     MODE_CONVERT | MODE_PICTURE | MODE_READ, 0, nullptr, "--check writes no record, so -o has no use", false,
     "write the record of the one input FILE to PATH\n"
     "(any name; - writes it to standard output)"},
    {OptionId::VERBOSE, "-v", nullptr, OptionValue::NONE, nullptr, {}, nullptr,
     MODE_ANY, 0, nullptr, nullptr, false,
     "report the number of moves found in each file and the\n"
     "record written"},
    {OptionId::CHECK, "--check", nullptr, OptionValue::NONE, nullptr, {}, nullptr,
     MODE_CHECK, MODE_CHECK, nullptr, nullptr, false,
     "write no record: replay each diagram by the rules of Go\n"
     "and print its typing slips as a compiler prints its\n"
     "messages: FILE:LINE:COLUMN: error: at the entry of a move\n"
     "that breaks a rule (a move on a stone never captured, a\n"
     "suicide, a ko retaken at once, a number twice or on no\n"
     "point, a stack out of order), note: lines after it for\n"
     "the likely slip, warning: for the layout (a line longer\n"
     "or shorter than a row, entries after the last point);\n"
     "exit 0 when there is none, 1 when there are, 2 when a\n"
     "file can't be read or the findings can't be written"},
    // The help shows json alone: text is what --check prints without it.
    {OptionId::FORMAT, "--format", nullptr, OptionValue::CHOICE, "json", {"json", "text"}, nullptr,
     MODE_CHECK, 0, nullptr, "--format is for the findings of --check", false,
     "with --check: one JSON object a line (file, line,\n"
     "column, kind, finding, moves, points, text)"},
    {OptionId::PICTURE, "--picture", nullptr, OptionValue::NONE, nullptr, {}, nullptr,
     MODE_PICTURE, MODE_PICTURE, nullptr, nullptr, false,
     "write no record: draw each diagram as a numbered board\n"
     "with the check's findings marked, FILE.svg beside\n"
     "FILE.kifu; -o PATH names it, its extension (.svg, .png\n"
     "or .pdf) choosing the format, and -o - writes SVG to\n"
     "standard output. A game typed over figures is drawn\n"
     "figure by figure, as a book prints it: the SVG holds every\n"
     "figure, the PDF has a page for each, the PNG shows one"},
    {OptionId::FIGURE, "--figure", nullptr, OptionValue::COUNT, "K", {}, "a figure's number, from 1",
     MODE_PICTURE, 0, nullptr, "--figure names the figure that --picture draws", false,
     "with --picture: draw figure K alone (a PNG draws figure 1\n"
     "unless K names another)"},
    {OptionId::FIGURES, "--figures", nullptr, OptionValue::COUNT, "N", {},
     "the moves of a figure, from 1 (books print 50 or 100)",
     MODE_CONVERT | MODE_PICTURE, 0, nullptr, "--check writes no record and draws no figure, so --figures has no use",
     false,
     "split a game typed in one piece into figures of N moves,\n"
     "captioned \"Figure K (A-B)\" with an en dash; drawn so by\n"
     "a picture, written into the record otherwise (FG on the\n"
     "first move of each figure)"},
    {OptionId::NUMBERING, "--numbering", nullptr, OptionValue::CHOICE, nullptr, {"absolute", "restart", "mod100"},
     nullptr,
     MODE_ANY, 0, "--figures", "--numbering is for the figures that --figures makes", false,
     "with --figures: print the game's numbers (the default),\n"
     "restart from 1 in each figure, or drop the hundreds"},
    {OptionId::COORDINATES, "--coordinates", nullptr, OptionValue::CHOICE, nullptr, {"go", "sgf", "none"}, nullptr,
     MODE_PICTURE, 0, nullptr, "--coordinates and --style are for the pictures of --picture", false,
     "with --picture: label the board in Go's coordinates\n"
     "(the default: columns A to T without I, rows numbered\n"
     "from the bottom, SGF letters on a board larger than 25),\n"
     "in SGF letters, or not at all; the findings in the\n"
     "picture name their points the same way"},
    {OptionId::STYLE, "--style", nullptr, OptionValue::CHOICE, nullptr, {"default", "book"}, nullptr,
     MODE_PICTURE, 0, nullptr, "--coordinates and --style are for the pictures of --picture", false,
     "with --picture: the board's colours as on screen (the\n"
     "default), or as a book prints the page: black on white,\n"
     "thin lines, the move numbers condensed in one size, the\n"
     "notes as small numbered stones, a stone played on again\n"
     "after its capture marked, captions centred in a serif\n"
     "face and the game's facts under figure 1"},
    {OptionId::PER_PAGE, "--per-page", nullptr, OptionValue::COUNT, "N", {}, "the figures of a page, 1 to 10",
     MODE_PICTURE, 0, nullptr, "--per-page is for the pages of --picture", false,
     "with --picture: put N figures on each page of a PDF, one\n"
     "under the other (books print two; the default is one)"},
    {OptionId::READ, "--read", nullptr, OptionValue::NONE, nullptr, {}, nullptr,
     MODE_READ, MODE_READ, nullptr, nullptr, false,
     "read the Go diagrams of the images (PNG, JPEG, TIFF or\n"
     "PDF) and write the game they show as a kifu, IMAGE.kifu\n"
     "beside the first image or -o PATH: each board a figure,\n"
     "each point the likeliest reading, the replay choosing\n"
     "among the runner-ups where the game breaks (a note: says\n"
     "so); a reading in doubt is a warning: at its entry;\n"
     "exit 0 when there is none, 1 when there are, 2 when\n"
     "nothing was read (nothing is then written)"},
    {OptionId::PAGES, "--pages", nullptr, OptionValue::TEXT, "A-B", {}, "pages, as 12 or 12-14",
     MODE_READ, 0, nullptr, "--pages and --corners are for the images of --read", false,
     "with --read: the pages A to B of a PDF (every page\n"
     "without it)"},
    {OptionId::CORNERS, "--corners", nullptr, OptionValue::TEXT, "X,Y,...", {},
     "the board's four corners in pixels, as X,Y,X,Y,X,Y,X,Y",
     MODE_READ, 0, nullptr, "--pages and --corners are for the images of --read", false,
     "with --read: the board's four corners on the image, in\n"
     "pixels from its top left, in any order, where a photo\n"
     "hides them from the search"},
    {OptionId::HELP, "--help", "-h", OptionValue::NONE, nullptr, {}, nullptr,
     MODE_ANY, 0, nullptr, nullptr, true,
     "print this help and exit"},
    {OptionId::VERSION, "--version", nullptr, OptionValue::NONE, nullptr, {}, nullptr,
     MODE_ANY, 0, nullptr, nullptr, true,
     "print the version and exit"},
};

namespace {

// Each option once, in the place of its id, with what its kind of value
// and its use need: the words of a choice, what a count is, and, but for
// a mode's own option, a message where it has no use.
constexpr bool whole()
{
    // Per entry: the id must equal its index, which clioption relies on. Name and help must be
    // present, a CHOICE needs a first word, and a COUNT or TEXT needs its takes. Any option that
    // chooses no mode but is limited to some modes or needs another option must carry a misuse
    // message. E.g. --numbering (MODE_ANY, needs --figures) passes only because its misuse is set;
    // -v (MODE_ANY, no needs) needs none.
    for (size_t k = 0; k < CLI_OPTION_COUNT; ++k) {
        const CliOption& option = CLI_OPTIONS[k];
        if (option.id != static_cast<OptionId>(k) || option.name == nullptr || option.help == nullptr ||
            (option.value == OptionValue::CHOICE && option.choices[0] == nullptr) ||
            ((option.value == OptionValue::COUNT || option.value == OptionValue::TEXT) && option.takes == nullptr) ||
            (option.selects == 0 && (option.modes != MODE_ANY || option.needs != nullptr) && option.misuse == nullptr))
            return false;
    }
    return true;
}
// Evaluated at compile time, so a table fault never reaches a run.
static_assert(whole(), "an entry of the table of options lacks what its kind needs");

// Printed in the help between the usage lines and the list of options.
const char SUMMARY[] = "Converts Go game records typed as numbered kifu diagrams into SGF.\n"
                       "Each FILE.kifu is written to FILE.sgf beside it; an existing record\n"
                       "there is replaced only when the conversion succeeds. FILE - reads\n"
                       "standard input.\n";

// The help's lines are at most this wide; an option's help starts in
// column HELP_COLUMN, on the option's line when its name and value leave
// room, and on the next otherwise.
constexpr size_t HELP_WIDTH = 72;
// A label shorter than 13 columns shares its line: "  -o PATH" is 9, padded with 4 spaces. "
// --format json" is 15, so its help starts on the next line. A label of exactly 13 also moves
// down, since the test is strict.
constexpr size_t HELP_COLUMN = 13;
const char USAGE_START[] = "usage: ";
const char USAGE_INDENT[] = "       ";

std::string shownvalue(const CliOption& option)
{
    // An explicit shown wins; another kind without shown shows no value; a CHOICE without shown
    // joins its words, e.g. "absolute|restart|mod100". --format's shown keeps "text" out of the
    // help.
    if (option.shown != nullptr || option.value != OptionValue::CHOICE)
        return option.shown != nullptr ? option.shown : "";
    std::string shown;
    // Stops at MAX_CHOICES or at the first nullptr, whichever comes first.
    for (size_t k = 0; k < MAX_CHOICES && option.choices[k] != nullptr; ++k)
        shown += (k > 0 ? "|" : "") + std::string(option.choices[k]);
    return shown;
}

// "--name VALUE", as the help and the usage show the option.
std::string spelling(const CliOption& option)
{
    const std::string value = shownvalue(option);
    // A flag shows its name alone ("--check"); others add one space and the value ("--figure K").
    return value.empty() ? option.name : option.name + (" " + value);
}

// "kifu2sgf --check [--format json] FILE.kifu...": a mode and the options
// that it alone takes, wrapped under the first after the program's name.
std::string modeusage(const CliOption& mode)
{
    // The indent is 7 plus 9 columns, so wrapped words line up under the mode's name after "
    // kifu2sgf ".
    const std::string program = "kifu2sgf ";
    const std::string indent = std::string(strlen(USAGE_INDENT) + program.size(), ' ');
    std::string text, line = USAGE_INDENT + program + mode.name;
    auto add = [&](const std::string& word) {
        // Wraps when the line, one space and the word would pass HELP_WIDTH; a word longer than
        // the width still goes on a line of its own.
        if (line.size() + 1 + word.size() > HELP_WIDTH) {
            text += line + "\n";
            line = indent + word;
        } else {
            line += " " + word;
        }
    };
    // Lists only options whose modes are exactly this mode and that choose none. --check gets
    // "[--format json]", while -o and --figures, taken by several modes, and MODE_ANY options
    // appear in no mode's line.
    for (const CliOption& option : CLI_OPTIONS)
        if (option.modes == mode.selects && option.selects == 0)
            add("[" + spelling(option) + "]");
    // --read works on images; the other modes on kifu files.
    add(mode.selects == MODE_READ ? "IMAGE..." : "FILE.kifu...");
    return text + line + "\n";
}

std::string optionhelp(const CliOption& option)
{
    const std::string label = "  " + spelling(option);
    std::string text = label.size() < HELP_COLUMN ? label + std::string(HELP_COLUMN - label.size(), ' ')
                                                   : label + "\n" + std::string(HELP_COLUMN, ' ');
    // Each '\n' in the help becomes a newline and HELP_COLUMN spaces, so continuation lines align
    // under the first.
    for (const char* c = option.help; *c != '\0'; ++c)
        text += *c == '\n' ? "\n" + std::string(HELP_COLUMN, ' ') : std::string(1, *c);
    return text + "\n";
}

// The words of a shell's compgen -W.
std::string words(const char* const* list, size_t count)
{
    // Stops at count or the first nullptr; the words are separated by single spaces.
    std::string text;
    for (size_t k = 0; k < count && list[k] != nullptr; ++k)
        text += (k > 0 ? " " : "") + std::string(list[k]);
    return text;
}

} // namespace

// Direct indexing holds because whole() proves each entry sits at its id's place.
const CliOption& clioption(OptionId id) { return CLI_OPTIONS[static_cast<size_t>(id)]; }

const CliOption* findclioption(const std::string& name)
{
    // Only whole-string matches of the name or the alias count, so "-h" finds --help.
    for (const CliOption& option : CLI_OPTIONS)
        if (name == option.name || (option.alias != nullptr && name == option.alias))
            return &option;
    return nullptr;
}

// -o gives "-o needs a path". COUNT and TEXT append takes, e.g. "--figure takes a figure's number,
// from 1". A CHOICE lists its words: --numbering gives "--numbering takes absolute, restart or
// mod100".
std::string badvaluemessage(const CliOption& option)
{
    if (option.value == OptionValue::PATH)
        return option.name + std::string(" needs a path");
    if (option.value != OptionValue::CHOICE)
        return option.name + std::string(" takes ") + option.takes;
    size_t count = 0;
    while (count < MAX_CHOICES && option.choices[count] != nullptr)
        ++count;
    std::string text = option.name + std::string(" takes ");
    for (size_t k = 0; k < count; ++k)
        text += (k == 0 ? "" : k + 1 == count ? " or " : ", ") + std::string(option.choices[k]);
    return text;
}

std::string helptext()
{
    // The general usage comes first, then one modeusage line for each entry that chooses a mode,
    // in table order.
    std::string text = USAGE_START + std::string("kifu2sgf [options] FILE.kifu...\n");
    for (const CliOption& option : CLI_OPTIONS)
        if (option.selects != 0)
            text += modeusage(option);
    text += "\n" + std::string(SUMMARY) + "\noptions:\n";
    for (const CliOption& option : CLI_OPTIONS)
        text += optionhelp(option);
    return text;
}

std::string bashcompletion()
{
    // The options that take a path, those after which there is nothing to
    // complete, the arm of each that takes a choice, and every name.
    std::string paths, nothing, choices, names;
    // The separator goes only between names, never before the first; " | " forms a bash case
    // pattern of alternatives.
    auto join = [](std::string& list, const char* separator, const char* name) {
        list += (list.empty() ? "" : separator) + std::string(name);
    };
    for (const CliOption& option : CLI_OPTIONS) {
        join(names, " ", option.name);
        // The checks go in order: a PATH option completes files. A final option, a COUNT or a TEXT
        // completes nothing. A CHOICE gets its own arm offering its words. Plain flags such as -v
        // and --check appear only in the names after a dash, and aliases are not offered at all.
        if (option.value == OptionValue::PATH)
            join(paths, " | ", option.name);
        else if (option.final || option.value == OptionValue::COUNT || option.value == OptionValue::TEXT)
            join(nothing, " | ", option.name);
        else if (option.value == OptionValue::CHOICE)
            choices += "        " + std::string(option.name) + ")\n            COMPREPLY=($(compgen -W '" +
                       words(option.choices, MAX_CHOICES) + "' -- \"$cur\"))\n            return\n            ;;\n";
    }
    // The case tests the previous word: after -o any file, after the nothing options no reply,
    // after a choice option its words. Otherwise a word starting with a dash gets the option
    // names, and anything else gets files whose extension is kifu in any letter case.
    return "# bash completion for kifu2sgf, made from its table of options when it is\n"
           "# built: the options after a dash, the choices of an option that takes\n"
           "# one, any path after -o and kifu files (in any case) otherwise.\n"
           "# Installed as share/bash-completion/completions/kifu2sgf.\n"
           "_kifu2sgf()\n"
           "{\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "\n"
           "    case $prev in\n"
           "        " + paths + ")\n"
           "            _filedir\n"
           "            return\n"
           "            ;;\n"
           "        " + nothing + ")\n"
           "            return\n"
           "            ;;\n" +
           choices +
           "    esac\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W '" + names + "' -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    _filedir '[kK][iI][fF][uU]'\n"
           "} &&\n"
           "    complete -F _kifu2sgf kifu2sgf\n";
}
