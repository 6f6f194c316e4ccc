#include "cli_check.h"

#include <algorithm>
#include <cstdio>

#include "cli_input.h"
#include "findings_json.h"
#include "finding_words.h"
#include "kifu_pipeline.h"

namespace {

void printfindings(const std::string& name, const KifuRun& run, CheckFormat format)
{
    for (const KifuFinding& finding : run.findings) {
        const std::vector<std::string> lines = format == CheckFormat::JSON
                                                   ? findingjson(name, run.worded(), finding)
                                                   : std::vector<std::string>{formatfinding(name, run.worded(), finding)};
        for (const std::string& line : lines) {
            fwrite(line.data(), 1, line.size(), stdout);
            putchar('\n');
        }
    }
}

// Checks one file; returns its status.
int checkone(const std::string& file, CliLog& log, CheckFormat format)
{
    const bool fromStdin = file == "-";
    const std::string name = fromStdin ? "<stdin>" : file;
    log.SetFile(name);
    std::string bytes;
    if (!readkifuargument(file, bytes))
        return CHECK_UNREADABLE;
    KifuRequest request;
    request.record = false;
    request.shownFindings = 0; // printed here, every one
    const KifuRun run = runkifu(name.c_str(), bytes.data(), bytes.size(), request);
    if (!run.conversion.diagram) {
        // A refused file's layout first, as far as it reads, then why the
        // reading stopped.
        printfindings(name, run, format);
        fflush(stdout);
        replaylog(run.conversion.log, log);
        return CHECK_UNREADABLE;
    }
    replaylog(run.conversion.log, log);
    if (!run.firsterror().empty())
        return CHECK_UNREADABLE;
    printfindings(name, run, format);
    // A note alone (a byte-order mark dropped) says how the file was read, not that it is wrong.
    return std::all_of(run.findings.begin(), run.findings.end(),
                       [](const KifuFinding& f) { return severityof(f.kind) == KifuSeverity::NOTE; })
               ? CHECK_CLEAN
               : CHECK_FINDINGS;
}

} // namespace

int checkfiles(const std::vector<std::string>& files, CliLog& log, CheckFormat format)
{
    int status = CHECK_CLEAN;
    for (const std::string& file : files) {
        const int one = checkone(file, log, format);
        if (one > status)
            status = one;
        // Findings that can't be written are no clean check.
        if (ferror(stdout))
            break;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        log.SetFile("");
        clierror("can't write the findings to standard output");
        return CHECK_UNREADABLE;
    }
    return status;
}
