/*
 * Turns one stone's image into ranked guesses of what its face shows. read cuts the face with
 * cutFace and keeps at most three ink runs. It tries each plausible split of every run into one to
 * three glyphs and passes each split's pieces through the glyph model. Every combination of splits
 * is scored either as a single glyph (a number or a mark) or as a number of two or three digits,
 * next to a blank candidate. All scores are then normalised into likelihoods; load builds a reader
 * from a saved model.
 */
#include "stone_number.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "glyph_classes.h"
#include "glyph_model.h"
#include "stone_face.h"

namespace kifuread {

namespace {

// A face holds a number far more often than a letter, and a letter looks
// like a digit often enough (l 1, O 0, S 5): a letter must be clearly read.
constexpr double letterOdds = 0.5;
// A run cut otherwise than its shape suggests.
constexpr double unlikelyCutOdds = 0.5;
// Runs beyond this many are dropped as specks, those with the least ink first.
constexpr int mostRuns = 3;
// Alternatives kept for each digit position of a number, so a reading of n glyphs tries 3^n digit
// strings: 9 for two glyphs, 27 for three.
constexpr int digitsConsidered = 3;

class TrainedReader : public StoneNumberReader {
public:
    explicit TrainedReader(GlyphModel model) : model_(std::move(model)) {}

    std::vector<FaceGuess> read(const cv::Mat& stone, bool black, size_t most) const override;

private:
    GlyphModel model_;
};

// A reading's key: number 0 with an empty mark is the blank stone, and a mark keeps number 0. The
// ordering lets it key the score map, so each reading keeps only its best score across all cuts.
struct Candidate {
    int number = 0;
    std::string mark;
    bool operator<(const Candidate& other) const { return std::tie(number, mark) < std::tie(other.number, other.mark); }
};

std::vector<FaceGuess> TrainedReader::read(const cv::Mat& stone, bool black, size_t most) const
{
    StoneFace face = cutFace(stone, black);
    std::vector<FaceInk> runs = face.runs;
    if (runs.size() > mostRuns) {  // specks among the glyphs: keep the largest
        std::vector<size_t> order(runs.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Runs are ranked by their count of inked pixels, largest first.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cv::countNonZero(runs[a].ink) > cv::countNonZero(runs[b].ink); });
        order.resize(mostRuns);
        // The kept indices are sorted back into left-to-right order, because the digits of a
        // number are joined in run order.
        std::sort(order.begin(), order.end());
        std::vector<FaceInk> kept;
        for (size_t i : order)
            kept.push_back(runs[i]);
        runs = std::move(kept);
    }

    std::map<Candidate, double> scores;
    if (runs.empty()) {
        // With no ink run, blank is likely, but less so the closer the strongest ink came to the
        // cut. A strongest ink of 30 under a threshold of 60 gives faint 0.5 and a score of 0.75;
        // no ink at all gives 1.
        double faint = std::clamp(face.strongest / std::max(1.0, face.threshold), 0.0, 1.0);
        scores[{}] = 1 - 0.5 * faint;
    } else {
        // With runs present, blank keeps a small score so it can still appear among the guesses,
        // ranked low.
        scores[{}] = 0.01;
    }

    // Each run may hold one to three glyphs; every way of cutting them into
    // at most three is read, and each reading scored.
    struct Cut {
        int parts;
        double odds;
        std::vector<FaceInk> pieces;
        cv::Mat probabilities;
    };
    std::vector<std::vector<Cut>> cuts(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        int likely = likelyGlyphs(runs[i], face.glyphHeight);
        double aspect = runs[i].box.width / std::max(1.0, face.glyphHeight);
        for (int parts = 1; parts <= 3; ++parts) {
            // Part counts more than one away from the likely count are skipped, and narrow runs
            // are not split. Width over glyph height must reach 0.6 for two parts and 0.95 for
            // three: a run 20 wide among glyphs 40 tall (aspect 0.5) is read only whole.
            if (std::abs(parts - likely) > 1 || (parts == 2 && aspect < 0.6) || (parts == 3 && aspect < 0.95))
                continue;
            Cut cut{parts, parts == likely ? 1.0 : unlikelyCutOdds, splitRun(runs[i], parts), {}};
            // splitRun can return fewer pieces than asked for; such a cut is dropped.
            if (int(cut.pieces.size()) != parts)
                continue;
            cv::Mat features;
            for (const auto& piece : cut.pieces)
                features.push_back(cv::Mat(glyphFeatures(piece, face)).reshape(1, 1));
            // One row of class probabilities per piece, in piece order.
            cut.probabilities = model_.probabilities(features);
            cuts[i].push_back(std::move(cut));
        }
    }

    const auto& classes = glyphClasses();
    // choice picks one cut per run. It is advanced like an odometer at the loop's end, so each
    // combination of cuts is visited once.
    std::vector<size_t> choice(runs.size(), 0);
    while (!runs.empty()) {
        std::vector<cv::Mat> glyphs;
        double odds = 1;
        bool usable = true;
        for (size_t i = 0; i < runs.size(); ++i) {
            // A run with no allowed cut makes every combination unusable. The odometer still
            // carries past it, because its cut count of 0 is reached at once.
            if (cuts[i].empty()) {
                usable = false;
                break;
            }
            const Cut& cut = cuts[i][choice[i]];
            // Each run read against its likely glyph count halves the combination's score.
            odds *= cut.odds;
            for (int row = 0; row < cut.probabilities.rows; ++row)
                glyphs.push_back(cut.probabilities.row(row));
        }
        // Class 0 is skipped, so a lone glyph never becomes the blank candidate. Classes below
        // digitClasses become that number; the rest become marks named by glyphClasses, with
        // letters halved.
        if (usable && glyphs.size() == 1) {
            const cv::Mat& p = glyphs[0];
            for (int c = 1; c < int(classes.size()); ++c) {
                double score = odds * p.at<float>(0, c) * (isLetterClass(c) ? letterOdds : 1);
                Candidate candidate = c < digitClasses ? Candidate{c, ""} : Candidate{0, classes[c]};
                scores[candidate] = std::max(scores[candidate], score);
            }
        } else if (usable && glyphs.size() <= 3) {
            // A number: each glyph's likeliest digits, the first not 0; the
            // reading scored as its glyphs' geometric mean, so that readings
            // of two and of three glyphs compare.
            std::vector<std::vector<std::pair<double, int>>> digits(glyphs.size());
            double best = 1;
            for (size_t g = 0; g < glyphs.size(); ++g) {
                for (int d = g == 0 ? 1 : 0; d < digitClasses; ++d)
                    digits[g].push_back({glyphs[g].at<float>(0, d), d});
                std::sort(digits[g].rbegin(), digits[g].rend());
                digits[g].resize(digitsConsidered);
                // The floor keeps best above zero for the division below.
                best *= std::max(1e-12, digits[g][0].first);
            }
            // A combination scores mean times its product relative to best, so the top digits
            // score odds times mean. Top probabilities 0.9 and 0.8 give best 0.72 and mean about
            // 0.849; swapping in a second digit of 0.1 scores 0.849 × 0.09 / 0.72 ≈ 0.106.
            double mean = std::pow(best, 1.0 / glyphs.size());
            std::vector<size_t> pick(glyphs.size(), 0);
            while (true) {
                double product = 1;
                int number = 0;
                for (size_t g = 0; g < glyphs.size(); ++g) {
                    product *= digits[g][pick[g]].first;
                    number = number * 10 + digits[g][pick[g]].second;
                }
                Candidate candidate{number, ""};
                scores[candidate] = std::max(scores[candidate], odds * mean * product / best);
                size_t g = 0;
                // Advances pick like an odometer over the three alternatives per glyph; the loop
                // ends once every position has wrapped back to 0.
                while (g < pick.size() && ++pick[g] == digitsConsidered)
                    pick[g++] = 0;
                if (g == pick.size())
                    break;
            }
        }
        size_t i = 0;
        // Stops after the last combination, when every run's choice has wrapped back to 0.
        while (i < choice.size() && ++choice[i] >= cuts[i].size())
            choice[i++] = 0;
        if (i == choice.size())
            break;
    }

    // Scores are divided by their sum over all readings, so the full list sums to 1 and a
    // truncated list to less.
    double total = 0;
    for (const auto& [candidate, score] : scores)
        total += score;
    std::vector<FaceGuess> guesses;
    for (const auto& [candidate, score] : scores)
        guesses.push_back({candidate.number, candidate.mark, total > 0 ? score / total : 0});
    // The stable sort keeps equal likelihoods in the candidate order of the map.
    std::stable_sort(guesses.begin(), guesses.end(), [](const FaceGuess& a, const FaceGuess& b) { return a.likelihood > b.likelihood; });
    if (guesses.size() > most)
        guesses.resize(most);
    return guesses;
}

} // namespace

// Returns nullptr, with error as GlyphModel::load left it, when the model cannot be read.
std::unique_ptr<StoneNumberReader> StoneNumberReader::load(const std::string& modelpath, std::string& error)
{
    GlyphModel model;
    if (!model.load(modelpath, error))
        return nullptr;
    return std::make_unique<TrainedReader>(std::move(model));
}

} // namespace kifuread
