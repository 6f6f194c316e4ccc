/*
 * Keeps each benchmark's CPU and real times, in microseconds, from the runs the console reporter
 * prints, and afterwards turns them into ratios and per-unit scaling lines. ReportRuns has to have
 * run before printratio or printscaling; a name with no stored times prints "not measured" or is
 * skipped.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// Sorts its own copy; an even count averages the middle two, so {1, 2, 3, 4} gives 2.5. lookup
// never passes an empty vector.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// For example, 2500 in nanoseconds becomes 2.5 microseconds.
double inmicroseconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e3;
    case benchmark::kMicrosecond: return value;
    case benchmark::kMillisecond: return value * 1e3;
    case benchmark::kSecond: return value * 1e6;
    }
    return value;
}

} // namespace

RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // An errored run is not stored and makes failed() report true.
        if (run.error_occurred) {
            m_failed = true;
            continue;
        }
        // A median aggregate replaces any per-repetition times stored under the name, and after it
        // later plain runs are ignored; without repetitions, the single runs collect and lookup
        // takes their median instead.
        bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian)
            continue;
        Times& times = m_times[run.run_name.str()];
        if (isMedian && !times.median) {
            times = Times();
            times.median = true;
        } else if (times.median) {
            continue;
        }
        times.cpu.push_back(inmicroseconds(run.GetAdjustedCPUTime(), run.time_unit));
        times.real.push_back(inmicroseconds(run.GetAdjustedRealTime(), run.time_unit));
    }
}

bool RatioReporter::lookup(const std::string& name, double& cpu, double& real)
{
    auto found = m_times.find(name);
    if (found == m_times.end() || found->second.cpu.empty())
        return false;
    cpu = median(found->second.cpu);
    real = median(found->second.real);
    return true;
}

void RatioReporter::printratio(const std::string& label, const std::string& numerator, const std::string& denominator)
{
    double ncpu, nreal, dcpu, dreal;
    if (!lookup(numerator, ncpu, nreal) || !lookup(denominator, dcpu, dreal)) {
        printf("%s: not measured\n", label.c_str());
        return;
    }
    printf("%s: %.1f us / %.1f us = %.2fx CPU time (real time %.2fx)\n", label.c_str(), ncpu, dcpu, ncpu / dcpu,
           nreal / dreal);
}

void RatioReporter::printscaling(const std::string& label, const std::string& family, const std::vector<int>& ns,
                                 bool squared)
{
    double first = 0;
    for (int n : ns) {
        double cpu, real;
        if (!lookup(family + "/" + std::to_string(n), cpu, real))
            continue;
        double units = squared ? static_cast<double>(n) * n : n;
        // Gives nanoseconds per point or per move: on a 19 x 19 board, 36.1 us over 361 points is
        // 100 ns per point.
        double each = cpu * 1e3 / units;
        // The first n that was measured is the base that every later line is compared against.
        if (first == 0)
            first = each;
        printf("scaling by %s: n=%-6d %10.1f us, %6.1f ns per %s, %.2fx the smallest\n", label.c_str(), n, cpu, each,
               squared ? "point" : "move", each / first);
    }
}
