#include "cli_picture.h"

#include <cstdio>
#include <memory>
#include <new>

#include "kifu_input.h"
#include "kifu_log.h"
#include "kifu_names.h"
#include "kifu_pipeline.h"
#include "picture_file.h"
#include "platform.h"

namespace {

bool samefile(const std::string& a, const std::string& b)
{
    FileIdentity ia, ib;
    return identifypath(a.c_str(), ia) && identifypath(b.c_str(), ib) && ia.device == ib.device &&
           ia.inode == ib.inode;
}

bool pictureone(const std::string& file, const std::string* output, const PictureRequest& request, CliLog& log)
{
    std::string path;
    if (output) {
        path = *output;
    } else if (iskifuname(file)) {
        path = besidekifu(file, ".svg");
    } else {
        kifulogerror("%s is not a kifu file (name the picture with -o)", file.c_str());
        return false;
    }
    std::string bytes;
    FileIdentity identity;
    if (!loadkifufile(file.c_str(), KifuFiles::ANY, bytes, identity))
        return false;
    KifuRequest pipeline;
    pipeline.record = false;
    pipeline.split = request.split;
    const KifuRun run = runkifu(file.c_str(), bytes.data(), bytes.size(), pipeline);
    replaylog(run.conversion.log, log);
    if (!run.conversion.converted || !run.firsterror().empty())
        return false;
    const KifuDiagram& diagram = *run.conversion.diagram;
    if (path == "-")
        return writepicture(diagram, run.shown, PictureFormat::SVG, stdout, "standard output", nullptr,
                            request.figure, request.look);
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
        log.SetFile(file);
        if (!pictureone(file, output, request, log))
            status = 1;
    }
    releasepicturecaches();
    return status;
}
