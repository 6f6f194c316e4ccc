/*
 * Reads the number printed on a stone with tesseract. plainface turns the stone into dark digits
 * on white, kept within a central disc and rescaled, and TesseractNumbers::read tries several
 * heights and segmentation modes until some digits come back. Each digit's alternative choices
 * become candidate numbers, scored by the product of their confidences, normalised and cut to the
 * requested count. choosenumberreader prefers a trained model from a file and otherwise falls back
 * to tesseractnumbers, which returns a reader only once start has succeeded.
 */
#include "printed_numbers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>

namespace kifuread {

namespace {

// A reading with more digits than this gives the single guess 0 at 0.3.
constexpr int MAX_DIGITS = 3;

// The face of a stone made plain: dark digits on white, cut to the
// circle inside the stone's outline, scaled to a height tesseract reads.
cv::Mat plainface(const cv::Mat& stone, bool black, double height, bool& blank)
{
    cv::Mat grey = stone.clone();
    if (black)
        grey = 255 - grey;
    cv::Mat ink;
    // With BINARY_INV the dark pixels, the digits, become 255 in ink.
    cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    // Outside 0.38 of the stone's width lies its outline, not its number.
    cv::Mat circle = cv::Mat::zeros(ink.size(), CV_8U);
    cv::circle(circle, cv::Point(ink.cols / 2, ink.rows / 2), static_cast<int>(0.40 * ink.cols), cv::Scalar(255), -1);
    // Ink outside the disc is cleared before the blank test, so for a 40x40 stone fewer than 10
    // inked pixels inside it count as blank.
    ink &= circle;
    // A stone without a number shows at most specks.
    blank = cv::countNonZero(ink) < std::max(4, ink.rows * ink.cols / 160);
    // Tesseract reads the grey face, its edges smooth, better than the ink.
    cv::Mat face(grey.size(), CV_8U, cv::Scalar(255));
    // Only the grey inside the disc is kept, and the rest stays white.
    grey.copyTo(face, circle);
    // The top and bottom fifths are dropped: for 50 rows, rows 10 to 39 are kept.
    const cv::Rect band(0, ink.rows / 5, ink.cols, ink.rows - 2 * (ink.rows / 5));
    face = face(band).clone();
    cv::Mat scaled;
    // The band's height becomes the requested height, and max(1, ...) guards against a zero-row
    // band.
    const double scale = height / std::max(1, face.rows);
    cv::resize(face, scaled, cv::Size(), scale, scale, scale > 1 ? cv::INTER_CUBIC : cv::INTER_AREA);
    // A 16-pixel white margin keeps the digits clear of the image's edge.
    cv::copyMakeBorder(scaled, scaled, 16, 16, 16, 16, cv::BORDER_CONSTANT, cv::Scalar(255));
    return scaled;
}

class TesseractNumbers : public StoneNumberReader {
public:
    // Must succeed before read is called; the whitelist limits recognition to digits.
    bool start(std::string& error)
    {
        if (m_api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
            error = "tesseract's English data can't be loaded";
            return false;
        }
        m_api.SetVariable("tessedit_char_whitelist", "0123456789");
        m_api.SetVariable("lstm_choice_mode", "2");
        m_api.SetVariable("debug_file", "/dev/null");
        return true;
    }

    ~TesseractNumbers() override { m_api.End(); }

    std::vector<FaceGuess> read(const cv::Mat& stone, bool black, size_t most) const override
    {
        // Tesseract misses a lone digit at one size that it reads at
        // another: a line at three sizes, then a word.
        bool blank = false;
        std::vector<std::vector<std::pair<char, double>>> digits;
        const struct {
            double height;
            tesseract::PageSegMode mode;
        } tries[] = {{64, tesseract::PSM_SINGLE_LINE}, {96, tesseract::PSM_SINGLE_LINE}, {40, tesseract::PSM_SINGLE_LINE},
                     {96, tesseract::PSM_SINGLE_WORD}};
        for (const auto& attempt : tries) {
            const cv::Mat face = plainface(stone, black, attempt.height, blank);
            // Blankness does not depend on the height, so the first attempt alone decides it and
            // the face is read as no number, with confidence 0.95.
            if (blank)
                return {FaceGuess{0, "", 0.95}};
            digits = recognised(face, attempt.mode);
            if (!digits.empty())
                break;
        }
        if (digits.empty() || digits.size() > MAX_DIGITS)
            return {FaceGuess{0, "", 0.3}};
        std::map<int, double> guesses;
        // Builds a number from each digit's top choice, except digit changed takes its choice;
        // numbers with a leading zero are dropped, and a repeated number keeps its highest
        // likelihood. For example, digits [('1',0.9),('7',0.4)] and [('2',0.8)] give 12 at 0.72,
        // and changing the first gives 72 at 0.32.
        auto numberof = [&](size_t changed, size_t choice) {
            int number = 0;
            double likelihood = 1;
            for (size_t k = 0; k < digits.size(); ++k) {
                const auto& picked = digits[k][k == changed ? choice : 0];
                number = number * 10 + (picked.first - '0');
                likelihood *= picked.second;
            }
            if (digits[0][changed == 0 ? choice : 0].first == '0')
                return;
            double& kept = guesses[number];
            kept = std::max(kept, likelihood);
        };
        // changed equal to the size changes no digit, so this is the all-top-choices number.
        numberof(digits.size(), 0);
        // Only one digit varies at a time, so there are at most one plus the total alternatives
        // candidates.
        for (size_t k = 0; k < digits.size(); ++k)
            for (size_t choice = 1; choice < digits[k].size(); ++choice)
                numberof(k, choice);
        std::vector<FaceGuess> out;
        for (const auto& [number, likelihood] : guesses)
            out.push_back(FaceGuess{number, "", likelihood});
        std::sort(out.begin(), out.end(), [](const FaceGuess& a, const FaceGuess& b) { return a.likelihood > b.likelihood; });
        // The guesses of one face share a likelihood of at most 1.
        double total = 0;
        for (const FaceGuess& guess : out)
            total += guess.likelihood;
        // In the example the total 1.04 divides both likelihoods, giving about 0.69 and 0.31.
        if (total > 1)
            for (FaceGuess& guess : out)
                guess.likelihood /= total;
        if (out.size() > most)
            out.resize(most);
        // Empty only when every candidate began with zero.
        if (out.empty())
            out.push_back(FaceGuess{0, "", 0.3});
        return out;
    }

private:
    // Each digit read, its choices best first with their confidence.
    std::vector<std::vector<std::pair<char, double>>> recognised(const cv::Mat& face, tesseract::PageSegMode mode) const
    {
        std::vector<std::vector<std::pair<char, double>>> digits;
        m_api.SetPageSegMode(mode);
        // One byte per pixel, with the Mat's row step, since the face is 8-bit grey.
        m_api.SetImage(face.data, face.cols, face.rows, 1, static_cast<int>(face.step));
        m_api.SetSourceResolution(300);
        // A failed run returns no digits, so read goes on to the next try.
        if (m_api.Recognize(nullptr) != 0)
            return digits;
        std::unique_ptr<tesseract::ResultIterator> symbol(m_api.GetIterator());
        if (!symbol)
            return digits;
        do {
            std::unique_ptr<char[]> text(symbol->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!text || !std::isdigit(static_cast<unsigned char>(text[0])))
                continue;
            std::vector<std::pair<char, double>> choices;
            // Tesseract's 0 to 100 confidence is scaled into 0 to 1.
            choices.emplace_back(text[0], std::clamp(symbol->Confidence(tesseract::RIL_SYMBOL) / 100.0, 0.0, 1.0));
            tesseract::ChoiceIterator choice(*symbol);
            do {
                const char* other = choice.GetUTF8Text();
                // Alternatives skip the top digit itself and anything that isn't a digit.
                if (other && std::isdigit(static_cast<unsigned char>(other[0])) && other[0] != text[0])
                    choices.emplace_back(other[0], std::clamp(choice.Confidence() / 100.0, 0.0, 1.0));
            } while (choice.Next());
            digits.push_back(choices);
        } while (symbol->Next(tesseract::RIL_SYMBOL));
        return digits;
    }

    // mutable because read is const while tesseract's calls change its state.
    mutable tesseract::TessBaseAPI m_api;
};

} // namespace

std::unique_ptr<StoneNumberReader> tesseractnumbers(std::string& error)
{
    auto reader = std::make_unique<TesseractNumbers>();
    if (!reader->start(error))
        return nullptr;
    return reader;
}

std::unique_ptr<StoneNumberReader> choosenumberreader(const std::string& modelpath, std::string& error)
{
    // Once the model file opens, a failure to load it is returned as it is, with no fallback to
    // tesseract.
    if (std::ifstream(modelpath).good())
        return StoneNumberReader::load(modelpath, error);
    return tesseractnumbers(error);
}

} // namespace kifuread
