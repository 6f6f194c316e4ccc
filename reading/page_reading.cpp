/*
 * Reads one or more images into a kifu draft and reports on it. Each file's bytes are decoded to
 * pages, each page's board is found and its points read, and all boards become the figures of one
 * draft in reading order. writedraft turns each point into ranked entry options, passes them
 * through judgedraft and writes the text. It then adds a note for each changed point and a warning
 * for each doubtful one, and the status follows from those.
 */
#include "page_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "board_points.h"
#include "page_image.h"
#include "replay_judge.h"

namespace kifuread {

namespace {

// Below these a reading is told as a doubt: the likelihood of what was
// kept, and the share of it that the runner-up comes to.
constexpr double SURE_LIKELIHOOD = 0.6;
// For example, with the kept option at 0.7 and the runner-up at 0.4, 0.4 is at least 0.35, so the
// point is a doubt.
constexpr double NEAR_SHARE = 0.5;
constexpr int PDF_DPI = 300;

// A board as read, with the name of the image and page it came from, for messages.
struct ReadBoard {
    std::string image;
    BoardReading board;
};

// Reads the whole file in 64 KB blocks and stops once the total would pass MAX_IMAGE_FILE_BYTES;
// the message gives that limit in MB by shifting by 20.
bool readfile(const std::string& path, std::string& bytes, std::string& error)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        error = "can't open the image";
        return false;
    }
    char buffer[1 << 16];
    size_t got = 0;
    bool ok = true;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > MAX_IMAGE_FILE_BYTES) {
            error = "the file is larger than the " + std::to_string(MAX_IMAGE_FILE_BYTES >> 20) + " MB read";
            ok = false;
            break;
        }
        bytes.append(buffer, got);
    }
    if (ok && ferror(file)) {
        error = "can't read the image";
        ok = false;
    }
    fclose(file);
    return ok;
}

// Adds a board for each page of one file to boards, after those of earlier files; the first
// failure stops it with a single message.
bool readboards(const std::string& bytes, const std::string& name, const ReadRequest& request,
                const StoneNumberReader& numbers, std::vector<ReadBoard>& boards, std::vector<std::string>& errors)
{
    std::vector<cv::Mat> pages;
    std::string error;
    if (!decodepages(bytes, PageRange{request.firstPage, request.lastPage}, PDF_DPI, pages, error)) {
        errors.push_back(name + ": " + error);
        return false;
    }
    std::vector<cv::Point2f> corners;
    // Corners come as x, y pairs, and a trailing odd value is ignored. The same corners serve
    // every page of the file.
    for (size_t k = 0; k + 1 < request.corners.size(); k += 2)
        corners.emplace_back(static_cast<float>(request.corners[k]), static_cast<float>(request.corners[k + 1]));
    for (size_t page = 0; page < pages.size(); ++page) {
        // Pages are named when there are several or a range was asked for. With --pages from 3,
        // the second page read is page 4; without a range, the first is page 1.
        const std::string where = pages.size() > 1 || request.firstPage > 0
                                      ? name + " page " + std::to_string(request.firstPage + static_cast<int>(page) + (request.firstPage > 0 ? 0 : 1))
                                      : name;
        BoardGrid grid;
        ReadBoard board;
        board.image = where;
        if (!findboard(pages[page], corners, grid, error) || !readpoints(grid, numbers, board.board, error)) {
            errors.push_back(where + ": " + error);
            return false;
        }
        boards.push_back(std::move(board));
    }
    return true;
}

// Move n's colour, from the first: Black's, or White's after handicap stones.
bool blackplays(int number, bool handicap) { return (number % 2 == 1) != handicap; }

// The entries a stone may be typed as, from its faces.
std::vector<EntryOption> stoneoptions(const PointReading& point, size_t figure, bool handicap)
{
    const bool black = point.colour == PointColour::BLACK;
    std::vector<EntryOption> options;
    for (const FaceGuess& face : point.faces) {
        // Each face's weight is the colour's likelihood times the face's. For a black stone sure
        // at 0.9 read as 57 at 0.8, "57" gets 0.72; read as 58, a White move without handicap, it
        // gets 0.216.
        double likelihood = point.sure * face.likelihood;
        std::string entry;
        if (face.number > 0) {
            entry = std::to_string(face.number);
            // A number of the other colour's moves is a misreading, of it or of the colour.
            if (blackplays(face.number, handicap) != black)
                likelihood *= 0.3;
        } else if (figure == 0) {
            // An unnumbered stone is typed H if black and 0 if white in the first figure, and B or
            // W in later ones.
            entry = black ? "H" : "0";
        } else {
            entry = black ? "B" : "W";
        }
        // Faces giving the same entry share one option, which keeps the higher likelihood.
        auto same = std::find_if(options.begin(), options.end(), [&](const EntryOption& o) { return o.entry == entry; });
        if (same == options.end())
            options.push_back(EntryOption{entry, likelihood});
        else
            same->likelihood = std::max(same->likelihood, likelihood);
    }
    // With no face read at all, the bare colour entry is kept at a low weight.
    if (options.empty())
        options.push_back(EntryOption{figure == 0 ? (black ? "H" : "0") : (black ? "B" : "W"), point.sure * 0.3});
    // The stone may be none.
    if (point.runnerUp == PointColour::EMPTY)
        options.push_back(EntryOption{"0", 1 - point.sure});
    // The sort is stable, so among equal likelihoods the faces' best-first order holds.
    std::stable_sort(options.begin(), options.end(),
                     [](const EntryOption& a, const EntryOption& b) { return a.likelihood > b.likelihood; });
    return options;
}

std::string described(const std::string& entry)
{
    if (entry == "0")
        return "no stone";
    if (entry == "H")
        return "a handicap stone";
    if (entry == "B")
        return "a black stone without a number";
    if (entry == "W")
        return "a white stone without a number";
    return entry;
}

std::string place(const ReadBoard& board, const PointReading& point)
{
    return "(" + board.image + " at " + std::to_string(static_cast<long>(std::lround(point.page.x))) + "," +
           std::to_string(static_cast<long>(std::lround(point.page.y))) + ")";
}

std::string at(const std::string& kifu, const KifuLocation& location)
{
    return kifu + ":" + std::to_string(location.line) + ":" + std::to_string(location.column) + ": ";
}

void writedraft(const std::vector<ReadBoard>& boards, const ReadRequest& request, ReadOutcome& outcome)
{
    Draft draft;
    std::string images;
    for (const std::string& image : request.images)
        images += (images.empty() ? "" : ", ") + image;
    draft.comment = "Read from " + images;
    // A figure 1 with black stones and no numbers on them shows a handicap.
    bool handicap = false;
    // At least two black stones whose best face has no number make the game a handicap one, which
    // swaps the colour of odd and even moves in blackplays.
    if (!boards.empty()) {
        int unnumbered = 0;
        for (const PointReading& point : boards.front().board.points)
            if (point.colour == PointColour::BLACK && !point.faces.empty() && point.faces.front().number == 0)
                ++unnumbered;
        handicap = unnumbered >= 2;
    }
    std::vector<PointOptions> points;
    for (size_t figure = 0; figure < boards.size(); ++figure) {
        const BoardReading& board = boards[figure].board;
        DraftFigure drawn;
        drawn.size = board.size;
        drawn.caption = "Figure " + std::to_string(figure + 1);
        for (size_t k = 0; k < board.points.size(); ++k) {
            const PointReading& point = board.points[k];
            PointOptions options;
            options.figure = figure;
            options.point = k;
            if (point.colour == PointColour::EMPTY) {
                // An empty point gets only one option, so it can be a doubt only when its own
                // likelihood falls below SURE_LIKELIHOOD.
                options.options.push_back(EntryOption{"0", point.sure});
            } else {
                options.options = stoneoptions(point, figure, handicap);
            }
            drawn.entries.push_back(options.options.front().entry);
            points.push_back(std::move(options));
        }
        draft.figures.push_back(std::move(drawn));
    }
    size_t findings = 0;
    // The indices returned are positions in points, as the check below compares them. Any findings
    // make the status READ_DOUBTS.
    const std::vector<size_t> changed = judgedraft(draft, points, findings);
    std::vector<std::vector<KifuLocation>> places;
    // The text is written after judgedraft, so places match the draft as it then stands.
    outcome.kifu = drafttext(draft, &places);
    outcome.figures = static_cast<int>(boards.size());
    for (const PointOptions& options : points) {
        const ReadBoard& board = boards[options.figure];
        const PointReading& point = board.board.points[options.point];
        const std::string where = at(request.kifuName, places[options.figure][options.point]);
        const EntryOption& kept = options.options[options.chosen];
        // A changed point gets a note comparing the entry first read with the kept one, and is not
        // also weighed as a doubt.
        if (std::find(changed.begin(), changed.end(), static_cast<size_t>(&options - points.data())) != changed.end()) {
            outcome.messages.push_back(where + "note: read " + described(options.options.front().entry) +
                                       " here, but " + described(kept.entry) + " replays the game cleanly " +
                                       place(board, point));
            continue;
        }
        // Options are told apart by address, not by entry.
        const EntryOption* next = nullptr;
        for (const EntryOption& option : options.options)
            if (&option != &kept && (!next || option.likelihood > next->likelihood))
                next = &option;
        if (next && next->likelihood >= NEAR_SHARE * kept.likelihood) {
            outcome.messages.push_back(where + "warning: read " + described(kept.entry) + " here, " +
                                       described(next->entry) + " is nearly as likely " + place(board, point));
            ++outcome.doubts;
        } else if (kept.likelihood < SURE_LIKELIHOOD) {
            outcome.messages.push_back(where + "warning: read " + described(kept.entry) + " here, unsure of it " +
                                       place(board, point));
            ++outcome.doubts;
        }
    }
    outcome.status = outcome.doubts > 0 || findings > 0 ? READ_DOUBTS : READ_SURE;
}

} // namespace

void readimagebytes(const std::string& bytes, const std::string& name, const ReadRequest& request,
                    const StoneNumberReader& numbers, ReadOutcome& outcome)
{
    // The outcome is reset, so nothing from an earlier call remains. If readboards fails, only
    // errors is set and the status stays READ_NOTHING.
    outcome = ReadOutcome();
    std::vector<ReadBoard> boards;
    try {
        if (readboards(bytes, name, request, numbers, boards, outcome.errors))
            writedraft(boards, request, outcome);
    } catch (const std::bad_alloc&) {
        // A failure midway drops whatever had been written, leaving the single error.
        outcome = ReadOutcome();
        outcome.errors.push_back(name + ": out of memory reading the image");
    } catch (const cv::Exception& exception) {
        outcome = ReadOutcome();
        outcome.errors.push_back(name + ": the image can't be read: " + exception.what());
    }
}

void readpages(const ReadRequest& request, const StoneNumberReader& numbers, ReadOutcome& outcome)
{
    outcome = ReadOutcome();
    std::vector<ReadBoard> boards;
    try {
        // Every file's boards go into one list, so the figures follow the files' order. The first
        // file that fails ends the whole read without a draft.
        for (const std::string& image : request.images) {
            std::string bytes, error;
            if (!readfile(image, bytes, error)) {
                outcome.errors.push_back(image + ": " + error);
                return;
            }
            if (!readboards(bytes, image, request, numbers, boards, outcome.errors))
                return;
        }
        writedraft(boards, request, outcome);
    } catch (const std::bad_alloc&) {
        outcome = ReadOutcome();
        outcome.errors.push_back("out of memory reading the images");
    } catch (const cv::Exception& exception) {
        outcome = ReadOutcome();
        outcome.errors.push_back(std::string("the images can't be read: ") + exception.what());
    }
}

} // namespace kifuread
