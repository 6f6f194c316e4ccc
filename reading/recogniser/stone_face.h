#ifndef STONE_FACE_H
#define STONE_FACE_H

#include <vector>

#include <opencv2/core.hpp>

namespace kifuread {

// One connected run of ink on a stone's face: a glyph, or several that
// touch (digits of a condensed face), or a piece cut from such a run.
struct FaceInk {
    cv::Rect box;  // in the face's normalised square
    cv::Mat ink;   // CV_8U, box's size: the glyph's ink bright on 0
};

// The ink printed on one stone, the stone found in its bounding square
// and scaled to a square of faceSide pixels, its polarity made dark on light.
struct StoneFace {
    static constexpr int faceSide = 80;
    std::vector<FaceInk> runs;  // left to right
    double radius = 0;          // the stone's, in the normalised square
    double glyphHeight = 0;     // the tallest run's
    double threshold = 0;       // the ink's cut, in grey levels
    double strongest = 0;       // the strongest ink seen, under the cut too, in grey levels
};

StoneFace cutFace(const cv::Mat& stone, bool black);

// How many glyphs a run of this shape likely holds (1 to 3), and the run
// cut into that many, at the columns of least ink near the even cuts.
int likelyGlyphs(const FaceInk& run, double glyphHeight);
std::vector<FaceInk> splitRun(const FaceInk& run, int parts);

// The face's runs cut into exactly this many glyphs, the widest runs cut
// first; empty when the runs are more than that.
std::vector<FaceInk> cutInto(const StoneFace& face, size_t glyphs);

// The classifier's input for one glyph.
std::vector<float> glyphFeatures(const FaceInk& glyph, const StoneFace& face);

} // namespace kifuread

#endif
