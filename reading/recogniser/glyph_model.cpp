/*
 * Runs, saves and loads the glyph classifier. probabilities standardises each feature row, runs
 * the network and turns its outputs into a sharpened softmax. The file holds the feature version
 * and class count beside the mean, spread, sharpness and network. load refuses a file whose
 * version, class count or layer sizes don't match these features and classes.
 */
#include "glyph_model.h"

#include "glyph_classes.h"

namespace kifuread {

namespace {

// The features' layout; a model made for another is refused.
constexpr int featureVersion = 2;

} // namespace

cv::Mat GlyphModel::probabilities(const cv::Mat& features) const
{
    cv::Mat standard = features.clone();
    // Each row is standardised feature by feature with the stored mean and spread.
    for (int row = 0; row < standard.rows; ++row) {
        cv::subtract(standard.row(row), mean, standard.row(row));
        cv::divide(standard.row(row), spread, standard.row(row));
    }
    cv::Mat outputs;
    net->predict(standard, outputs);
    for (int row = 0; row < outputs.rows; ++row) {
        cv::Mat line = outputs.row(row);
        // Softmax with the row's maximum subtracted first so that exp can't overflow; with outputs
        // 2 and 1 and sharpness 1, the result is about 0.731 and 0.269.
        double top = 0;
        cv::minMaxLoc(line, nullptr, &top);
        line -= top;
        line *= sharpness;
        cv::exp(line, line);
        line /= cv::sum(line)[0];
    }
    return outputs;
}

bool GlyphModel::save(const std::string& path, std::string& error) const
{
    try {
        cv::FileStorage out(path, cv::FileStorage::WRITE);
        if (!out.isOpened()) {
            error = "cannot write " + path;
            return false;
        }
        out << "features" << featureVersion;
        out << "classes" << int(glyphClasses().size());
        out << "mean" << mean << "spread" << spread << "sharpness" << sharpness;
        // The network is written into a nested map under "net", which load reads back through
        // in["net"].
        out << "net" << "{";
        net->write(out);
        out << "}";
        return true;
    } catch (const cv::Exception& e) {
        error = path + ": " + e.msg;
        return false;
    }
}

bool GlyphModel::load(const std::string& path, std::string& error)
{
    try {
        cv::FileStorage in(path, cv::FileStorage::READ);
        if (!in.isOpened()) {
            error = "cannot read the model " + path;
            return false;
        }
        if (int(in["features"]) != featureVersion || int(in["classes"]) != int(glyphClasses().size())) {
            error = path + " is a model of other features or classes";
            return false;
        }
        in["mean"] >> mean;
        in["spread"] >> spread;
        in["sharpness"] >> sharpness;
        // A fresh network is created before its weights are read.
        net = cv::ml::ANN_MLP::create();
        net->read(in["net"]);
        cv::Mat layers = net->getLayerSizes();
        // The first layer must take as many inputs as there are features, and the last must give
        // one output per class plus one for no glyph.
        if (mean.empty() || mean.size() != spread.size() || layers.total() < 2 || layers.at<int>(0) != mean.cols ||
            layers.at<int>(int(layers.total()) - 1) != int(glyphClasses().size()) + 1 || !net->isTrained()) {
            error = path + " is not a model of the recogniser";
            return false;
        }
        // Converted to CV_32F so that the subtraction and division in probabilities work on
        // floats.
        mean.convertTo(mean, CV_32F);
        spread.convertTo(spread, CV_32F);
        return true;
    } catch (const cv::Exception& e) {
        error = path + ": " + e.msg;
        return false;
    }
}

} // namespace kifuread
