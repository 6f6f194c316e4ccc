#ifndef GLYPH_MODEL_H
#define GLYPH_MODEL_H

#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

namespace kifuread {

// The classifier of single glyphs: a small neural network over the
// standardised features, its outputs made probabilities by a softmax whose
// sharpness was fitted on faces kept out of the training.
struct GlyphModel {
    cv::Ptr<cv::ml::ANN_MLP> net;
    cv::Mat mean, spread;  // 1 x features, CV_32F
    double sharpness = 1;

    // For each row, the probability of each class of glyphClasses() and,
    // last, of no glyph at all: a piece of one, or two glued together.
    cv::Mat probabilities(const cv::Mat& features) const;

    bool save(const std::string& path, std::string& error) const;
    bool load(const std::string& path, std::string& error);
};

} // namespace kifuread

#endif
