#ifndef RATIO_REPORTER_H
#define RATIO_REPORTER_H

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The console report, remembering each benchmark's median times so that
// ratios between benchmarks of the same run can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal.
    RatioReporter();
    void ReportRuns(const std::vector<Run>& reports) override;

    // "label: numerator / denominator = ratio", CPU and real time.
    void printratio(const std::string& label, const std::string& numerator, const std::string& denominator);
    // Time per point (squared: n is a board size) or per move at each n.
    void printscaling(const std::string& label, const std::string& family, const std::vector<int>& ns,
                      bool squared);
    bool failed() const { return m_failed; }

private:
    struct Times {
        std::vector<double> cpu, real; // microseconds
        bool median = false;           // taken from the median aggregate
    };
    bool lookup(const std::string& name, double& cpu, double& real);

    std::map<std::string, Times> m_times;
    bool m_failed = false;
};

#endif
