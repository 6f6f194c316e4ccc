#ifndef OPTION_TABLE_H
#define OPTION_TABLE_H

#include <cstddef>
#include <string>

// The options of kifu2sgf, each once: its name, its value, its help and the
// modes that take it. The parser, the combination checks, the help and the
// bash completion are all read off this table, so none can drift from the
// others. Plain data only: the completion's generator links it alone.

// What kifu2sgf does with its files; an option names the modes that take it.
enum CliMode : unsigned {
    MODE_CONVERT = 1u,
    MODE_CHECK = 2u,
    MODE_PICTURE = 4u,
    MODE_READ = 8u,
    MODE_ANY = MODE_CONVERT | MODE_CHECK | MODE_PICTURE | MODE_READ,
};

enum class OptionId {
    OUTPUT,
    VERBOSE,
    CHECK,
    FORMAT,
    PICTURE,
    FIGURE,
    FIGURES,
    NUMBERING,
    COORDINATES,
    STYLE,
    PER_PAGE,
    READ,
    PAGES,
    CORNERS,
    HELP,
    VERSION,
};

enum class OptionValue {
    NONE,   // a flag
    PATH,   // "-o PATH" or "-oPATH"; given once; completed as a file name
    COUNT,  // "--name N" or "--name=N": a whole number from 1
    CHOICE, // "--name WORD" or "--name=WORD": one of choices
    TEXT,   // "--name TEXT" or "--name=TEXT": read by the option's own rule (takes says it)
};

constexpr size_t MAX_CHOICES = 4;

struct CliOption {
    OptionId id;
    const char* name;
    const char* alias; // a spelling that the help doesn't list, or nullptr
    OptionValue value;
    // The value as the help shows it; nullptr: the choices joined with '|'.
    const char* shown;
    const char* choices[MAX_CHOICES]; // CHOICE: the words, in the order of their meaning; nullptr ends them
    const char* takes;                // COUNT, TEXT: what the value is, for the message of a bad one
    unsigned modes;                   // the modes that take it
    unsigned selects;                 // the mode it chooses (a CliMode), or 0
    const char* needs;                // an option it has no use without, or nullptr
    // The message when it is given where it has no use: in a mode that
    // doesn't take it, or without the option it needs.
    const char* misuse;
    bool final; // it answers alone and ends the program (--help, --version): nothing to complete after it
    const char* help; // its lines in the help, '\n' between them
};

// One entry for each OptionId, in its place.
constexpr size_t CLI_OPTION_COUNT = static_cast<size_t>(OptionId::VERSION) + 1;
extern const CliOption CLI_OPTIONS[CLI_OPTION_COUNT];

// The option of that id, and the one that name spells (nullptr for none).
const CliOption& clioption(OptionId id);
const CliOption* findclioption(const std::string& name);

// "--name takes a, b or c": the message of a value that is none of the
// option's choices, or that a count can't be.
std::string badvaluemessage(const CliOption& option);

// The text of kifu2sgf --help: the usage of each mode, then every option.
std::string helptext();

// The bash completion of kifu2sgf: its options after a dash, each option's
// choices after it, any file after -o and kifu files otherwise.
std::string bashcompletion();

#endif
