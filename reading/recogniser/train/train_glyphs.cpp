// Trains the recogniser's glyph classifier on faces that render_stones.py
// drew, and measures a model on others:
//
//   train_glyphs --out MODEL [--hidden N] [--iterations N] DIR...
//   train_glyphs --measure MODEL [--least FRACTION] [--show] DIR...
//   train_glyphs --measure MODEL --pages DIR...
//
// Training cuts each face as the reader does and learns the glyphs of the
// faces that cut into as many glyphs as their label holds. Measuring reads
// every face through the reader and tells digits, numbers, marks and blank
// stones right, and the time per stone (--show: each face read wrong); with --least it fails when fewer
// faces than that were read right. With --pages, the faces are the stones
// of the figures that bench/pages/draw_pages.py drew, cut from each image
// at the points its corners give, as the reader of pages cuts them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ml.hpp>

#include "glyph_classes.h"
#include "glyph_model.h"
#include "stone_face.h"
#include "stone_number.h"

using namespace kifuread;

namespace {

// One labelled stone. where names its origin for --show output; label holds the digits or the
// mark, and is empty for a blank stone.
struct Face {
    std::string where;
    cv::Mat image;
    bool black = false;
    std::string label;
};

bool readFaces(const std::string& dir, std::vector<Face>& faces)
{
    std::ifstream list(dir + "/faces.tsv");
    if (!list) {
        std::fprintf(stderr, "train_glyphs: error: cannot read %s/faces.tsv\n", dir.c_str());
        return false;
    }
    std::map<std::string, cv::Mat> sheets;
    std::string line;
    // Each line holds a sheet name, a tab, then x y w h and the colour, one separator character,
    // and the label to the end of the line (empty for blank).
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string sheet, colour, label;
        int x, y, w, h;
        std::getline(fields, sheet, '\t');
        fields >> x >> y >> w >> h >> colour;
        fields.get();
        std::getline(fields, label);
        // Each sheet image is read once and cached, and its faces are regions sharing its pixels.
        cv::Mat& image = sheets[sheet];
        if (image.empty())
            image = cv::imread(dir + "/" + sheet, cv::IMREAD_GRAYSCALE);
        // Any bad line, whether an unreadable sheet or a box outside it, fails the whole
        // directory.
        if (image.empty() || x < 0 || y < 0 || x + w > image.cols || y + h > image.rows) {
            std::fprintf(stderr, "train_glyphs: error: %s/%s: no face at %d,%d\n", dir.c_str(), sheet.c_str(), x, y);
            return false;
        }
        faces.push_back({dir + "/" + sheet + ":" + std::to_string(x) + "," + std::to_string(y), image(cv::Rect(x, y, w, h)),
                         colour == "B", label});
    }
    return true;
}

// The stones of a generated figure: the image's board warped square, each
// point's square cut, labelled from the kifu beside it.
bool readPage(const std::filesystem::path& json, std::vector<Face>& faces)
{
    cv::FileStorage facts(json.string(), cv::FileStorage::READ | cv::FileStorage::FORMAT_JSON);
    cv::FileNode corners = facts["corners"];
    // The image lies beside the JSON: .png, else .jpg.
    std::filesystem::path image = json;
    image.replace_extension(".png");
    if (!std::filesystem::exists(image))
        image.replace_extension(".jpg");
    cv::Mat page = cv::imread(image.string(), cv::IMREAD_GRAYSCALE);
    std::ifstream kifu(std::filesystem::path(json).replace_extension(".kifu"));
    std::string line;
    // The kifu's first three lines are skipped. Then come the board size and size·size entries row
    // by row: 0 for empty, H for a handicap stone, otherwise the move number.
    for (int i = 0; i < 3; ++i)
        std::getline(kifu, line);
    int size = 0;
    kifu >> size;
    // A missing image, a corner count other than four or a size outside 2..52 fails the figure and
    // so the whole run.
    if (page.empty() || corners.size() != 4 || size < 2 || size > 52) {
        std::fprintf(stderr, "train_glyphs: error: %s: no figure\n", json.string().c_str());
        return false;
    }
    std::vector<std::string> entries(size * size);
    int handicap = 0;
    for (auto& entry : entries) {
        kifu >> entry;
        handicap += entry == "H";
    }
    std::vector<cv::Point2f> from;
    for (const auto& corner : corners)
        from.emplace_back(float(corner[0]), float(corner[1]));
    // Spacing comes from the first two corners. The warp maps the corners onto a square grid with
    // one spacing of margin, so point (x, y) lands at margin + x·spacing. A 19-line board with
    // corners 360 px apart gives spacing 20 and a 400 px board.
    const double spacing = cv::norm(from[1] - from[0]) / (size - 1);
    const float margin = float(spacing);
    const float span = float(spacing * (size - 1));
    std::vector<cv::Point2f> to{{margin, margin}, {margin + span, margin}, {margin + span, margin + span}, {margin, margin + span}};
    cv::Mat board;
    cv::warpPerspective(page, board, cv::getPerspectiveTransform(from, to), cv::Size(int(span + 2 * margin), int(span + 2 * margin)),
                        cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    const int side = int(std::lround(spacing));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::string& entry = entries[y * size + x];
            if (entry == "0")
                continue;
            int number = entry == "H" ? 0 : std::stoi(entry);
            // Handicap stones are black. Otherwise, odd moves are black when there is no handicap
            // and white when there is: move 7 with a handicap is white.
            bool black = entry == "H" || (number % 2 == 1) == (handicap == 0);
            // Each square is centred on its point and clipped to the board, so edge points give
            // smaller squares.
            cv::Rect square(int(margin + x * spacing - side / 2.0), int(margin + y * spacing - side / 2.0), side, side);
            square &= cv::Rect(0, 0, board.cols, board.rows);
            // clone gives each face its own pixels rather than a view into the warped board. A
            // handicap stone's label is empty, so it counts as blank.
            faces.push_back({json.string() + ":" + std::to_string(x) + "," + std::to_string(y), board(square).clone(), black,
                             number ? std::to_string(number) : ""});
        }
    return true;
}

bool readPages(const std::string& dir, std::vector<Face>& faces)
{
    std::vector<std::filesystem::path> figures;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json")
            figures.push_back(entry.path());
    // Sorted so the faces, and so training, come in the same order on each run.
    std::sort(figures.begin(), figures.end());
    for (const auto& figure : figures)
        if (!readPage(figure, faces))
            return false;
    return true;
}

// All-digit labels split into one glyph per digit ("182" gives 1, 8, 2); any other label is one
// glyph, a mark; an empty label gives none.
std::vector<std::string> glyphsOf(const std::string& label)
{
    if (label.empty())
        return {};
    if (label.find_first_not_of("0123456789") == std::string::npos) {
        std::vector<std::string> digits;
        for (char c : label)
            digits.emplace_back(1, c);
        return digits;
    }
    return {label};
}

// Blank shows as an empty string here, to match the empty labels of blank faces.
std::string shown(const FaceGuess& guess)
{
    if (!guess.mark.empty())
        return guess.mark;
    return guess.number ? std::to_string(guess.number) : "";
}

int train(const std::string& out, int hidden, int iterations, const std::vector<Face>& faces)
{
    cv::Mat samples, responses;
    std::vector<int> classes;
    size_t skipped = 0, junk = 0;
    // The junk class is numbered one past the last glyph class; nclasses below counts it in.
    const int junkClass = int(glyphClasses().size());
    // Blank faces teach nothing here. Each labelled face is cut as the reader cuts it, into as
    // many pieces as its label has glyphs, and is left out when cutInto cannot do so.
    for (const auto& face : faces) {
        auto glyphs = glyphsOf(face.label);
        if (glyphs.empty())
            continue;
        StoneFace cut = cutFace(face.image, face.black);
        auto pieces = cutInto(cut, glyphs.size());
        if (pieces.empty()) {
            ++skipped;
            continue;
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            samples.push_back(cv::Mat(glyphFeatures(pieces[i], cut)).reshape(1, 1));
            classes.push_back(glyphClass(glyphs[i]));
        }
        // The face cut into one glyph more or fewer: its pieces that are no
        // glyph teach the net what a wrong cut looks like.
        for (size_t other : {glyphs.size() - 1, glyphs.size() + 1}) {
            // A single-glyph face is tried only at two pieces, since zero is skipped; a
            // three-digit face only at two.
            if (other == 0 || other > 3)
                continue;
            for (const auto& piece : cutInto(cut, other)) {
                bool glyph = false;
                // A piece overlapping a right piece by at least 80% of the larger box is a real
                // glyph, and is not taught as junk.
                for (const auto& right : pieces)
                    glyph = glyph || (piece.box & right.box).area() * 10 >= std::max(piece.box.area(), right.box.area()) * 8;
                if (!glyph) {
                    samples.push_back(cv::Mat(glyphFeatures(piece, cut)).reshape(1, 1));
                    classes.push_back(junkClass);
                    ++junk;
                }
            }
        }
    }
    if (samples.rows == 0) {
        std::fprintf(stderr, "train_glyphs: error: no glyphs to learn\n");
        return 1;
    }
    std::printf("%d glyphs from %zu faces (%zu of them wrong cuts; %zu faces cut otherwise than labelled, left out)\n",
                samples.rows, faces.size(), junk, skipped);
    const int nclasses = junkClass + 1;

    // Every tenth glyph fits the softmax's sharpness and measures.
    cv::Mat fitting, fitclasses, held;
    std::vector<int> heldclasses;
    std::vector<int> fitlabels;
    for (int row = 0; row < samples.rows; ++row) {
        // One row in ten (rows 9, 19, 29, …) is held out.
        if (row % 10 == 9) {
            held.push_back(samples.row(row));
            heldclasses.push_back(classes[row]);
        } else {
            fitting.push_back(samples.row(row));
            fitlabels.push_back(classes[row]);
        }
    }
    GlyphModel model;
    // Each feature is centred on the fitting rows' mean and divided by their standard deviation.
    // The spread is floored at 0.001, so a constant feature does not divide by zero. Both are
    // stored in the model.
    cv::reduce(fitting, model.mean, 0, cv::REDUCE_AVG);
    cv::Mat centred = fitting - cv::repeat(model.mean, fitting.rows, 1);
    cv::reduce(centred.mul(centred), model.spread, 0, cv::REDUCE_AVG);
    cv::sqrt(model.spread, model.spread);
    cv::max(model.spread, 1e-3, model.spread);
    cv::Mat standard = centred / cv::repeat(model.spread, fitting.rows, 1);
    // One-hot targets: a 1 in each row's class column, 0 elsewhere.
    cv::Mat targets = cv::Mat::zeros(fitting.rows, nclasses, CV_32F);
    for (int row = 0; row < fitting.rows; ++row)
        targets.at<float>(row, fitlabels[row]) = 1;

    model.net = cv::ml::ANN_MLP::create();
    // One input per feature, the hidden layer, and one output per class, junk included.
    model.net->setLayerSizes(std::vector<int>{standard.cols, hidden, nclasses});
    model.net->setActivationFunction(cv::ml::ANN_MLP::SIGMOID_SYM, 0, 0);
    model.net->setTrainMethod(cv::ml::ANN_MLP::RPROP, 0.05);
    // Training stops after iterations rounds or once the change falls below 1e-6.
    model.net->setTermCriteria({cv::TermCriteria::MAX_ITER + cv::TermCriteria::EPS, iterations, 1e-6});
    // A fixed generator state makes training repeat from run to run.
    cv::theRNG().state = 20261218;
    auto start = std::chrono::steady_clock::now();
    model.net->train(cv::ml::TrainData::create(standard, cv::ml::ROW_SAMPLE, targets));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The sharpness that makes the held glyphs' probabilities likeliest.
    double bestloss = 1e300, bestsharp = 1;
    // Sharpness is tried from 0.5 up to 40 in steps of 15% (32 values). The one kept gives the
    // least negative log-likelihood of the held rows' true classes; probabilities are floored at
    // 1e-9 so a zero cannot make the loss infinite.
    for (double sharp = 0.5; sharp <= 40; sharp *= 1.15) {
        model.sharpness = sharp;
        cv::Mat p = model.probabilities(held);
        double loss = 0;
        for (int row = 0; row < p.rows; ++row)
            loss -= std::log(std::max(1e-9f, p.at<float>(row, heldclasses[row])));
        if (loss < bestloss) {
            bestloss = loss;
            bestsharp = sharp;
        }
    }
    model.sharpness = bestsharp;
    cv::Mat p = model.probabilities(held);
    int right = 0;
    // A held glyph counts as right when its true class has the highest probability.
    for (int row = 0; row < p.rows; ++row) {
        cv::Point top;
        cv::minMaxLoc(p.row(row), nullptr, nullptr, nullptr, &top);
        right += top.x == heldclasses[row];
    }
    std::printf("trained in %.1f s; held glyphs right: %d of %d (%.2f%%), sharpness %.2f\n", seconds, right, p.rows,
                100.0 * right / std::max(1, p.rows), bestsharp);
    std::string error;
    // The trained model is written to out; a save failure prints the error and returns 1.
    if (!model.save(out, error)) {
        std::fprintf(stderr, "train_glyphs: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int measure(const std::string& modelpath, double least, bool show, const std::vector<Face>& faces)
{
    std::string error;
    auto reader = StoneNumberReader::load(modelpath, error);
    if (!reader) {
        std::fprintf(stderr, "train_glyphs: error: %s\n", error.c_str());
        return 1;
    }
    struct Tally {
        int faces = 0, right = 0, runnerup = 0;
    };
    std::map<std::string, Tally> tallies;  // by kind of face
    int digits = 0, digitsright = 0, total = 0, totalright = 0, surewrong = 0;
    double seconds = 0;
    for (const auto& face : faces) {
        // Only the read itself is timed.
        auto start = std::chrono::steady_clock::now();
        auto guesses = reader->read(face.image, face.black, 3);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // "?" stands for no guesses, and it never matches a label.
        std::string read = guesses.empty() ? "?" : shown(guesses[0]);
        // Empty labels are blank. Digit labels are named by their length ("57" is 2-digit), and
        // any other label is a mark.
        std::string kind = face.label.empty() ? "blank" : glyphsOf(face.label).size() > 1 || std::isdigit(static_cast<unsigned char>(face.label[0]))
                                                             ? std::to_string(face.label.size()) + "-digit"
                                                             : "mark";
        Tally& tally = tallies[kind];
        ++tally.faces;
        ++total;
        bool right = read == face.label;
        tally.right += right;
        // Counts wrong readings given with a likelihood of 0.9 or more.
        surewrong += !right && !guesses.empty() && guesses[0].likelihood >= 0.9;
        if (!right && show)
            std::printf("%s: %s %s read as %s (%.2f)\n", face.where.c_str(), face.black ? "B" : "W", face.label.c_str(),
                        read.c_str(), guesses.empty() ? 0.0 : guesses[0].likelihood);
        totalright += right;
        // A runner-up is counted only when the top guess is wrong and a second or third guess
        // matches.
        for (size_t i = 1; !right && i < guesses.size(); ++i)
            if (shown(guesses[i]) == face.label)
                ++tally.runnerup;
        if (kind.find("digit") != std::string::npos) {
            digits += int(face.label.size());
            // Digits are compared position by position only when the reading is as long as the
            // label, so "57" read as "5" counts no digit right.
            if (read.size() == face.label.size())
                for (size_t i = 0; i < read.size(); ++i)
                    digitsright += read[i] == face.label[i];
        }
    }
    for (const auto& [kind, tally] : tallies)
        std::printf("%-8s %6d faces, %6.2f%% right, %5.2f%% more second or third\n", kind.c_str(), tally.faces,
                    100.0 * tally.right / tally.faces, 100.0 * tally.runnerup / tally.faces);
    std::printf("digits   %6d, %6.2f%% right\n", digits, 100.0 * digitsright / std::max(1, digits));
    std::printf("all      %6d faces, %6.2f%% right, %d wrong at a likelihood of 0.9 or more; %.3f ms a stone\n", total,
                100.0 * totalright / std::max(1, total), surewrong, 1000 * seconds / std::max(1, total));
    // least is a fraction: with 0.95 and 1000 faces, 950 must be read right.
    if (totalright < least * total) {
        std::fprintf(stderr, "train_glyphs: error: %d of %d faces read right, fewer than %.1f%%\n", totalright, total,
                     100 * least);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, model;
    // Defaults apply when --hidden or --iterations is not given.
    int hidden = 96, iterations = 150;
    double least = 0;
    bool show = false, pages = false;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value; when none is left, it exits with status
        // 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "train_glyphs: error: %s wants a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out")
            out = value();
        else if (arg == "--measure")
            model = value();
        else if (arg == "--hidden")
            hidden = std::stoi(value());
        else if (arg == "--iterations")
            iterations = std::stoi(value());
        else if (arg == "--pages")
            pages = true;
        else if (arg == "--show")
            show = true;
        else if (arg == "--least")
            least = std::stod(value());
        else
            dirs.push_back(arg);
    }
    // Exactly one of --out and --measure must be given, plus at least one directory.
    if ((out.empty() == model.empty()) || dirs.empty()) {
        std::fprintf(stderr, "usage: train_glyphs --out MODEL [--hidden N] [--iterations N] DIR...\n"
                             "       train_glyphs --measure MODEL [--least FRACTION] [--show] DIR...\n"
                             "       train_glyphs --measure MODEL --pages DIR...\n");
        return 2;
    }
    // One core, as the reader is measured.
    if (!model.empty())
        cv::setNumThreads(0);
    std::vector<Face> faces;
    // Faces from all directories are pooled; any directory that fails to read stops the run with
    // status 1.
    for (const auto& dir : dirs)
        if (!(pages ? readPages(dir, faces) : readFaces(dir, faces)))
            return 1;
    // --out trains; otherwise the model given with --measure is measured.
    return out.empty() ? measure(model, least, show, faces) : train(out, hidden, iterations, faces);
}
