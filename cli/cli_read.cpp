/*
 * Runs --read: readimages hands the images, the page range and the corners to readpage, which
 * fills a ReadOutcome with the draft kifu, its messages and its errors. The errors are always
 * printed; the messages are printed only when something was read. The draft is then written to
 * -o's path or beside the first image and checked with no record, its findings printed to standard
 * error.
 */
#include "cli_read.h"

#include <cstdio>

#include "finding_words.h"
#include "kifu_log.h"
#include "kifu_pipeline.h"
#include "page_read.h"

namespace {

// "-" writes to standard output and flushes, so a full disk or closed pipe is reported here; a
// path goes through writedraftfile, whose error text is printed as is.
bool writedraft(const std::string& path, const std::string& kifu)
{
    if (path == "-") {
        if (fwrite(kifu.data(), 1, kifu.size(), stdout) != kifu.size() || fflush(stdout) != 0 || ferror(stdout)) {
            clierror("can't write the kifu to standard output");
            return false;
        }
        return true;
    }
    std::string error;
    if (!writedraftfile(path, kifu, error)) {
        clierror(error);
        return false;
    }
    return true;
}

// What the check finds in the draft, as --check prints it.
void printfindings(const std::string& name, const std::string& kifu, CliLog& log)
{
    KifuRequest request;
    request.record = false;
    request.shownFindings = 0;
    const KifuRun run = runkifu(name.c_str(), kifu.data(), kifu.size(), request);
    replaylog(run.conversion.log, log);
    // One finding a line, each prefixed by the draft's name, so they point into the kifu just
    // written.
    for (const KifuFinding& finding : run.findings)
        fprintf(stderr, "%s\n", formatfinding(name, run.worded(), finding).c_str());
}

} // namespace

int readimages(const Options& options, CliLog& log)
{
    // Relies on at least one image, which checkoptions requires of every mode.
    const std::string& first = options.files.front();
    const std::string path = options.hasOutput ? options.output : kifubesideimage(first);
    // Findings and the verbose line name standard output "<stdout>", not "-".
    const std::string name = path == "-" ? "<stdout>" : path;
    ReadRequest request;
    request.images = options.files;
    request.firstPage = options.firstPage;
    request.lastPage = options.lastPage;
    request.corners = options.corners;
    request.kifuName = name;
    ReadOutcome outcome;
    readpage(request, path, outcome);
    for (const std::string& line : outcome.errors)
        clierror(line);
    // Nothing read means nothing is written and the messages are dropped; the errors above are
    // still shown.
    if (outcome.status == READ_NOTHING)
        return READ_NOTHING;
    for (const std::string& line : outcome.messages)
        fprintf(stderr, "%s\n", line.c_str());
    // A draft that can't be written returns the same status as nothing read, and no check is run.
    if (!writedraft(path, outcome.kifu))
        return READ_NOTHING;
    // The log is pointed at the draft only now, so the check's messages name the kifu rather than
    // the images.
    log.SetFile(name);
    printfindings(name, outcome.kifu, log);
    if (log.verbose())
        fprintf(stderr, "kifu2sgf: %s: found %d figure%s, %d doubt%s; wrote %s\n", first.c_str(), outcome.figures,
                outcome.figures == 1 ? "" : "s", outcome.doubts, outcome.doubts == 1 ? "" : "s", name.c_str());
    // The reading's own status, kept even when the check above prints findings.
    return outcome.status;
}
