#include "cli_picture.h"

#include <cstdio>
#include <memory>
#include <new>
#include <strings.h>

#include "cli_input.h"
#include "diagram_findings.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "picture_file.h"
#include "platform.h"

namespace {

// Whether the picture at path is the kifu file, or standard input for "-".
bool samefile(const std::string& file, const std::string& path)
{
    FileIdentity kifu, picture;
    bool isFolder = false;
    const bool known = file == "-" ? identifyfile(stdin, kifu, isFolder) : identifypath(file.c_str(), kifu);
    return known && identifypath(path.c_str(), picture) && kifu.device == picture.device &&
           kifu.inode == picture.inode;
}

bool pictureone(const std::string& file, const std::string* output, const PictureRequest& request)
{
    // "-" reads the kifu from standard input, as the conversion does.
    const bool fromStdin = file == "-";
    std::string path;
    if (output) {
        path = *output;
    } else if (fromStdin) {
        kifulogerror("standard input has no name to put the picture beside (name the picture with -o)");
        return false;
    } else if (file.size() >= 5 && strcasecmp(file.c_str() + file.size() - 5, ".kifu") == 0) {
        path = file.substr(0, file.size() - 5) + ".svg";
    } else {
        kifulogerror("%s is not a kifu file (name the picture with -o)", file.c_str());
        return false;
    }
    std::unique_ptr<KifuDiagram> diagram(new (std::nothrow) KifuDiagram);
    if (!diagram) {
        kifulogerror("out of memory reading the kifu file");
        return false;
    }
    std::string after;
    if (fromStdin ? !standardinputreadable() || !readkifustream(stdin, *diagram, &after)
                  : !readkifufile(file.c_str(), *diagram, &after))
        return false;
    DiagramFindings findings;
    try {
        findings = diagramfindings(*diagram, MAX_PICTURE_FINDINGS, after);
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory checking the kifu file");
        return false;
    }
    // Split after the check, which reads the game as it was typed.
    if (!splitfigures(*diagram, request.split))
        return false;
    if (path == "-")
        return writepicture(*diagram, findings, PictureFormat::SVG, stdout, "standard output", nullptr,
                            request.figure, request.look);
    if (samefile(file, path)) {
        kifulogerror("picture file %s is the kifu file itself", path.c_str());
        return false;
    }
    if (!savepicture(*diagram, findings, path.c_str(), nullptr, request.figure, request.look))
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
        if (!pictureone(file, output, request))
            status = 1;
    }
    releasepicturecaches();
    return status;
}
