/*
 * Names the draft kifu beside a page image, recognizes image extensions, guards and hands a page
 * reading to the loaded reader module, and writes a draft through a file replacement.
 * kifubesideimage and isimagename share one rule for where an extension starts. readpage refuses
 * before loading the module when there is no image or the kifu path is one of the images.
 */
#include "page_read.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform.h"
#include "reader_module.h"
#include "replace_file.h"

namespace {

// Where the name's extension starts (its dot), or npos.
size_t extensiondot(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    // After a slash the dot may not lead the last component, so "dir/.hidden" and "a.b/c" have no
    // extension; with no slash at all, even a leading dot counts.
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return extension ? dot : std::string::npos;
}

bool isoneof(const std::string& path, const std::vector<std::string>& images)
{
    FileIdentity target;
    if (!identifypath(path.c_str(), target))
        return false;
    for (const std::string& image : images) {
        FileIdentity read;
        // Matches on device and inode, not on the paths' text; an image that identifypath can't
        // identify is skipped.
        if (identifypath(image.c_str(), read) && read.device == target.device && read.inode == target.inode)
            return true;
    }
    return false;
}

} // namespace

std::string kifubesideimage(const std::string& image)
{
    const size_t dot = extensiondot(image);
    return (dot == std::string::npos ? image : image.substr(0, dot)) + ".kifu";
}

bool isimagename(const std::string& name)
{
    const size_t dot = extensiondot(name);
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* image : {"png", "jpg", "jpeg", "tif", "tiff", "pdf"})
        if (extension == image)
            return true;
    return false;
}

void readpage(const ReadRequest& request, const std::string& kifuPath, ReadOutcome& outcome)
{
    // Reset first, so no errors or status from an earlier call survive into this one.
    outcome = ReadOutcome();
    if (request.images.empty()) {
        outcome.errors.push_back("no image to read");
        return;
    }
    if (kifuPath != "-" && isoneof(kifuPath, request.images)) {
        outcome.errors.push_back("kifu file " + kifuPath + " is an image being read");
        return;
    }
    std::string error;
    const PageReader* reader = loadreadermodule(error);
    if (!reader) {
        outcome.errors.push_back(request.images.front() + ": can't read images: " + error);
        return;
    }
    reader->read(request, outcome);
}

bool writedraftfile(const std::string& path, const std::string& kifu, std::string& error)
{
    FileReplacement file(path.c_str());
    if (!file.open()) {
        error = "can't open kifu file " + path;
        return false;
    }
    if (fwrite(kifu.data(), 1, kifu.size(), file.stream()) != kifu.size() || !file.commit()) {
        error = "can't write kifu file " + path;
        return false;
    }
    return true;
}
