#include "cli_read.h"

#include <cstdio>

#include "finding_words.h"
#include "kifu_log.h"
#include "kifu_pipeline.h"
#include "platform.h"
#include "reader_module.h"
#include "replace_file.h"

namespace {

// IMAGE.kifu beside IMAGE: its extension, if it has one, replaced.
std::string besideimage(const std::string& image)
{
    const size_t slash = image.find_last_of("/\\");
    const size_t dot = image.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (extension ? image.substr(0, dot) : image) + ".kifu";
}

bool isoneof(const std::string& path, const std::vector<std::string>& images)
{
    FileIdentity target;
    if (!identifypath(path.c_str(), target))
        return false;
    for (const std::string& image : images) {
        FileIdentity read;
        if (identifypath(image.c_str(), read) && read.device == target.device && read.inode == target.inode)
            return true;
    }
    return false;
}

bool writedraft(const std::string& path, const std::string& kifu)
{
    if (path == "-") {
        if (fwrite(kifu.data(), 1, kifu.size(), stdout) != kifu.size() || fflush(stdout) != 0 || ferror(stdout)) {
            clierror("can't write the kifu to standard output");
            return false;
        }
        return true;
    }
    FileReplacement file(path.c_str());
    if (!file.open()) {
        clierror("can't open kifu file " + path);
        return false;
    }
    if (fwrite(kifu.data(), 1, kifu.size(), file.stream()) != kifu.size() || !file.commit()) {
        clierror("can't write kifu file " + path);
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
    for (const KifuFinding& finding : run.findings)
        fprintf(stderr, "%s\n", formatfinding(name, run.worded(), finding).c_str());
}

} // namespace

int readimages(const Options& options, CliLog& log)
{
    const std::string& first = options.files.front();
    const std::string path = options.hasOutput ? options.output : besideimage(first);
    const std::string name = path == "-" ? "<stdout>" : path;
    if (path != "-" && isoneof(path, options.files)) {
        clierror("kifu file " + path + " is an image being read");
        return READ_NOTHING;
    }
    std::string error;
    const PageReader* reader = loadreadermodule(error);
    if (!reader) {
        clierror(first + ": can't read images: " + error);
        return READ_NOTHING;
    }
    ReadRequest request;
    request.images = options.files;
    request.firstPage = options.firstPage;
    request.lastPage = options.lastPage;
    request.corners = options.corners;
    request.kifuName = name;
    ReadOutcome outcome;
    reader->read(request, outcome);
    for (const std::string& line : outcome.errors)
        clierror(line);
    if (outcome.status == READ_NOTHING)
        return READ_NOTHING;
    for (const std::string& line : outcome.messages)
        fprintf(stderr, "%s\n", line.c_str());
    if (!writedraft(path, outcome.kifu))
        return READ_NOTHING;
    log.SetFile(name);
    printfindings(name, outcome.kifu, log);
    if (log.verbose())
        fprintf(stderr, "kifu2sgf: %s: found %d figure%s, %d doubt%s; wrote %s\n", first.c_str(), outcome.figures,
                outcome.figures == 1 ? "" : "s", outcome.doubts, outcome.doubts == 1 ? "" : "s", name.c_str());
    return outcome.status;
}
