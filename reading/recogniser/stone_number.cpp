// Placeholder until the trained reader lands: every face reads as blank,
// with no confidence, so that every stone is a doubt.
#include "stone_number.h"

namespace kifuread {

namespace {

class BlankReader : public StoneNumberReader {
public:
    std::vector<FaceGuess> read(const cv::Mat&, bool, size_t) const override { return {FaceGuess{}}; }
};

} // namespace

std::unique_ptr<StoneNumberReader> StoneNumberReader::load(const std::string&, std::string&)
{
    return std::make_unique<BlankReader>();
}

} // namespace kifuread
