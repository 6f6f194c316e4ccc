#ifndef STONE_NUMBER_H
#define STONE_NUMBER_H

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace kifuread {

// What one stone's face shows. number 0: no number printed (a stone that
// stood before the figure, as books print them); mark: a mark printed
// instead of a number (△, □, ○, ×, or a letter), empty otherwise.
struct FaceGuess {
    int number = 0;
    std::string mark;
    double likelihood = 0; // 0..1; the guesses of one face sum to at most 1
};

// Reads the numbers printed on stones, from a model that the training
// scripts made (reading/recogniser/model/).
class StoneNumberReader {
public:
    // nullptr and the reason in error when the model can't be read.
    static std::unique_ptr<StoneNumberReader> load(const std::string& modelpath, std::string& error);
    virtual ~StoneNumberReader() = default;

    // The guesses for one stone, best first, at most most of them. stone: an
    // 8-bit grey image of the stone's bounding square, as cut from the page
    // after the perspective is corrected (12 px across or more; any size is
    // scaled); black: whether the stone is black, so its number is light on
    // dark.
    virtual std::vector<FaceGuess> read(const cv::Mat& stone, bool black, size_t most = 3) const = 0;
};

} // namespace kifuread

#endif
