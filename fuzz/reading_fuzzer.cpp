// Image bytes into the reading: the header's bounds, the decoders, the
// board's search and the points, with every face read as blank so that a
// run measures the reading's own code, not the recogniser's model. Nothing
// may crash or leak, and a reading that succeeds writes a draft that the
// kifu reader takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_log.h"
#include "kifu_reader.h"
#include "page_reading.h"

namespace {

class BlankFaces : public kifuread::StoneNumberReader {
public:
    std::vector<kifuread::FaceGuess> read(const cv::Mat&, bool, size_t) const override
    {
        return {kifuread::FaceGuess{}};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<kifuread::StoneNumberReader> numbers = std::make_unique<BlankFaces>();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadRequest request;
    request.images = {"fuzz.png"};
    request.kifuName = "fuzz.kifu";
    ReadOutcome outcome;
    kifuread::readimagebytes(bytes, "fuzz.png", request, *numbers, outcome);
    if (outcome.status == READ_NOTHING) {
        if (outcome.errors.empty() || !outcome.kifu.empty())
            abort();
        return 0;
    }
    KifuDiagram diagram;
    setkifulogsink(nullptr);
    if (!readkifu(outcome.kifu.data(), outcome.kifu.size(), diagram))
        abort();
    return 0;
}
