/*
 * Draws a picture of each kifu file given for --picture. picturefiles walks the files, pointing
 * the log at each in turn. For each file, pictureone picks the picture's path, reads the kifu,
 * runs it through the pipeline without a record and replays that run's log. It then writes SVG to
 * standard output or saves the picture file. A failing file sets the status to 1 without stopping
 * the rest, and the picture caches are released once, after the last file.
 */
#include "cli_picture.h"

#include <cstdio>

#include "cli_input.h"
#include "kifu_log.h"
#include "kifu_names.h"
#include "kifu_pipeline.h"
#include "picture_file.h"
#include "platform.h"

namespace {

// Whether the picture at path is the kifu file, or standard input for "-".
bool samefile(const std::string& file, const std::string& path)
{
    // Both identities must be found for a match; when either lookup fails the two are taken as
    // different files.
    FileIdentity kifu, picture;
    bool isFolder = false;
    // For "-" the identity is taken from the open standard input, since there is no path to look
    // up.
    const bool known = file == "-" ? identifyfile(stdin, kifu, isFolder) : identifypath(file.c_str(), kifu);
    // Same device and inode means the same file even when the two names differ, as through a link
    // or a relative path.
    return known && identifypath(path.c_str(), picture) && kifu.device == picture.device &&
           kifu.inode == picture.inode;
}

// The path is settled before the kifu is read, so a file with no name to derive fails without
// consuming standard input. Precedence: -o's path, then a refusal for standard input, then
// FILE.svg beside a kifu name, then a refusal.
bool pictureone(const std::string& file, const std::string* output, const PictureRequest& request, CliLog& log)
{
    // "-" reads the kifu from standard input, as the conversion does.
    const bool fromStdin = file == "-";
    std::string path;
    if (output) {
        path = *output;
    } else if (fromStdin) {
        kifulogerror("standard input has no name to put the picture beside (name the picture with -o)");
        return false;
    } else if (iskifuname(file)) {
        path = besidekifu(file, ".svg");
    } else {
        kifulogerror("%s is not a kifu file (name the picture with -o)", file.c_str());
        return false;
    }
    std::string bytes;
    if (!readkifuargument(file, bytes))
        return false;
    KifuRequest pipeline;
    pipeline.record = false;
    pipeline.split = request.split;
    // The run is named "standard input" for "-", so the replayed messages name the source rather
    // than a dash.
    const KifuRun run = runkifu(fromStdin ? "standard input" : file.c_str(), bytes.data(), bytes.size(), pipeline);
    replaylog(run.conversion.log, log);
    // A run that converted but still reports an error draws nothing, so a picture only exists for
    // a kifu the check passes.
    if (!run.conversion.converted || !run.firsterror().empty())
        return false;
    const KifuDiagram& diagram = *run.conversion.diagram;
    // "-" writes SVG whatever -o's extension would choose, and skips the same-file test, since
    // standard output has no path to compare.
    if (path == "-")
        return writepicture(diagram, run.shown, PictureFormat::SVG, stdout, "standard output", nullptr,
                            request.figure, request.look);
    // Checked only after the conversion succeeded, so that saving never overwrites the kifu just
    // read.
    if (samefile(file, path)) {
        kifulogerror("picture file %s is the kifu file itself", path.c_str());
        return false;
    }
    if (!savepicture(diagram, run.shown, path.c_str(), nullptr, request.figure, request.look))
        return false;
    kifulogmessage("wrote %s", path.c_str());
    return true;
}

} // namespace

int picturefiles(const std::vector<std::string>& files, const std::string* output, const PictureRequest& request,
                 CliLog& log)
{
    int status = 0;
    for (const std::string& file : files) {
        log.SetFile(file == "-" ? "<stdin>" : file);
        if (!pictureone(file, output, request, log))
            status = 1;
    }
    // Released after the loop rather than per file, so the caches serve every file of one run.
    releasepicturecaches();
    return status;
}
