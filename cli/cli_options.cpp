#include "cli_options.h"

#include <algorithm>

#include "kifu_diagram.h"
#include "picture_file.h"

namespace {

// The meaning of each choice, in the order of the table's words.
const bool FORMAT_IS_JSON[] = {true, false};
const KifuNumbering NUMBERINGS[] = {KifuNumbering::ABSOLUTE_NUMBERS, KifuNumbering::RESTARTED, KifuNumbering::MODULO_100};
const CoordinateLabels COORDINATES[] = {CoordinateLabels::GO, CoordinateLabels::SGF, CoordinateLabels::NONE};
const PictureStyle STYLES[] = {PictureStyle::DEFAULT, PictureStyle::BOOK};

// The meaning of choice; false for a word that has none here.
template <typename Meaning, size_t count>
bool pick(const Meaning (&meanings)[count], size_t choice, Meaning& chosen)
{
    if (choice >= count)
        return false;
    chosen = meanings[choice];
    return true;
}

// A page of more figures than this would be a book's poster.
constexpr int32_t MAX_FIGURES_PER_PAGE = 10;

size_t placeof(const CliOption& option) { return static_cast<size_t>(option.id); }

bool given(const Options& options, OptionId id) { return options.given[static_cast<size_t>(id)]; }

// A whole number from 1 to most, or 0 when text is none.
int32_t countof(const std::string& text, int32_t most)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long value = std::stol(text);
    return value >= 1 && value <= most ? static_cast<int32_t>(value) : 0;
}

// "12" or "12-14": the pages from first to last.
bool pagesof(const std::string& text, int& first, int& last)
{
    const size_t dash = text.find('-');
    first = countof(text.substr(0, dash), 100000);
    last = dash == std::string::npos ? first : countof(text.substr(dash + 1), 100000);
    return first > 0 && last >= first;
}

// Four corners' x and y, in pixels, joined by commas.
bool cornersof(const std::string& text, std::vector<double>& corners)
{
    corners.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string number = text.substr(start, comma - start);
        if (number.find_first_of("0123456789") == std::string::npos || number.size() > 12 || number.find_first_not_of("0123456789.") != std::string::npos ||
            number.find('.') != number.rfind('.'))
            return false;
        corners.push_back(std::stod(number));
        start = comma + 1;
    }
    return corners.size() == 8;
}

// The option that arg spells, with its value when arg holds it
// ("-oPATH", "--name=VALUE"); nullptr when it spells none.
const CliOption* optionof(const std::string& arg, std::string& value, bool& hasValue)
{
    for (const CliOption& option : CLI_OPTIONS) {
        const std::string name = option.name;
        if (option.value == OptionValue::PATH && arg.compare(0, name.size(), name) == 0) {
            hasValue = arg.size() > name.size();
            value = arg.substr(name.size());
            return &option;
        }
        if (option.value != OptionValue::NONE && arg.compare(0, name.size() + 1, name + "=") == 0) {
            hasValue = true;
            value = arg.substr(name.size() + 1);
            return &option;
        }
        if (arg == name || (option.alias != nullptr && arg == option.alias))
            return &option;
    }
    return nullptr;
}

// Takes the value of option into options; false when it is none the option
// takes.
bool takevalue(const CliOption& option, const std::string& value, Options& options)
{
    size_t choice = 0;
    if (option.value == OptionValue::CHOICE) {
        while (choice < MAX_CHOICES && option.choices[choice] != nullptr && value != option.choices[choice])
            ++choice;
        if (choice == MAX_CHOICES || option.choices[choice] == nullptr)
            return false;
    }
    switch (option.id) {
    case OptionId::OUTPUT: options.output = value; return true;
    case OptionId::FORMAT: return pick(FORMAT_IS_JSON, choice, options.json);
    // Any figure: a game typed over figures has as many as its file holds,
    // and one it lacks is the drawing's error.
    case OptionId::FIGURE: options.figure = countof(value, INT32_MAX); return options.figure > 0;
    case OptionId::FIGURES:
        options.split.movesPerFigure = countof(value, KIFU_MAX_MOVE);
        return options.split.movesPerFigure > 0;
    case OptionId::NUMBERING: return pick(NUMBERINGS, choice, options.split.numbering);
    case OptionId::COORDINATES: return pick(COORDINATES, choice, options.look.coordinates);
    case OptionId::STYLE: return pick(STYLES, choice, options.look.style);
    case OptionId::PER_PAGE:
        options.look.perPage = countof(value, MAX_FIGURES_PER_PAGE);
        return options.look.perPage > 0;
    case OptionId::PAGES: return pagesof(value, options.firstPage, options.lastPage);
    case OptionId::CORNERS: return cornersof(value, options.corners);
    default: return true;
    }
}

} // namespace

bool parseoptions(int argc, char** argv, Options& options, std::string& error)
{
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        const CliOption* option = optionof(arg, value, hasValue);
        if (option == nullptr) {
            error = "unknown option " + arg;
            return false;
        }
        const size_t place = placeof(*option);
        if (option->value == OptionValue::PATH && options.given[place]) {
            error = option->name + std::string(" given twice");
            return false;
        }
        // A value not in the argument is the next one, if there is one.
        if (option->value != OptionValue::NONE && !hasValue && i + 1 < argc) {
            value = argv[++i];
            hasValue = true;
        }
        if ((option->value == OptionValue::PATH && !hasValue) || !takevalue(*option, value, options)) {
            error = badvaluemessage(*option);
            return false;
        }
        options.given[place] = true;
        if (option->selects != 0)
            options.mode = static_cast<CliMode>(option->selects);
    }
    options.hasOutput = given(options, OptionId::OUTPUT);
    options.verbose = given(options, OptionId::VERBOSE);
    options.help = given(options, OptionId::HELP);
    options.version = given(options, OptionId::VERSION);
    return true;
}

bool checkoptions(const Options& options, std::string& error)
{
    if (options.files.empty()) {
        error = "no input file";
        return false;
    }
    const CliOption* mode = nullptr;
    for (const CliOption& option : CLI_OPTIONS) {
        if (option.selects == 0 || !options.given[placeof(option)])
            continue;
        if (mode != nullptr) {
            error = mode->name + std::string(" and ") + option.name + " can't be given together";
            return false;
        }
        mode = &option;
    }
    for (const CliOption& option : CLI_OPTIONS) {
        if (!options.given[placeof(option)])
            continue;
        const CliOption* needed = option.needs != nullptr ? findclioption(option.needs) : nullptr;
        if ((option.modes & options.mode) == 0 || (needed != nullptr && !options.given[placeof(*needed)])) {
            error = option.misuse;
            return false;
        }
    }
    if (options.mode == MODE_PICTURE && options.hasOutput && options.output != "-" &&
        pictureformat(options.output) == PictureFormat::NONE) {
        error = "the picture's name must end in .svg, .png or .pdf";
        return false;
    }
    // The images of one game are read into one kifu.
    if (options.hasOutput && options.files.size() > 1 && options.mode != MODE_READ) {
        error = "-o takes a single input file";
        return false;
    }
    return true;
}
