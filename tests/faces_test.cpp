// Every fixture through the command line's JSON and the page's: the same
// findings, refused files' layout included. (The window's list:
// tests/app/drop_test.cpp.)

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_run.h"
#include "kifu_pipeline.h"
#include "run_json.h"
#include "temp_dir.h"

namespace {

// Every kifu file under folder, recursively, sorted.
void kifufiles(const std::string& folder, std::vector<std::string>& files)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".kifu") == 0)
            files.push_back(path);
        else
            kifufiles(path, files);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
}

// The objects of the page's "findings" array, one a line as the command
// line prints them. The writer puts no blank and no bracket of its own in
// the array but those of the points, so that an object ends at a "}" that
// a "," or the array's "]" follows.
std::string pagefindings(const std::string& json)
{
    const std::string open = "\"findings\":[";
    const size_t begin = json.find(open);
    const size_t end = json.rfind("],\"total\":");
    if (begin == std::string::npos || end == std::string::npos || end < begin + open.size())
        return "no findings array in " + json;
    std::string lines;
    int depth = 0;
    bool quoted = false;
    for (size_t i = begin + open.size(); i < end; ++i) {
        const char c = json[i];
        if (quoted) {
            if (c == '\\' && i + 1 < end) {
                lines += c;
                lines += json[++i];
                continue;
            }
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            lines += '\n';
            continue;
        }
        lines += c;
    }
    return lines.empty() ? lines : lines + "\n";
}

TEST(Faces, EveryFixtureHasTheSameFindingsOnTheCommandLineAndThePage)
{
    std::vector<std::string> files;
    kifufiles(TEST_DATA_DIR, files);
    ASSERT_GT(files.size(), 20u);
    bool refused = false;
    TempDir dir;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string bytes = readfile(path);
        const std::string kifu = dir.write("game.kifu", bytes);
        const CliRun cli = runcli(dir, {"--check", "--format", "json", "game.kifu"});
        const KifuRun run = runkifu("game.kifu", bytes.data(), bytes.size());
        ASSERT_LE(run.findings.size(), MAX_PICTURE_FINDINGS) << "the page shows only the first findings";
        EXPECT_EQ(pagefindings(runjson("game.kifu", run)), cli.out);
        EXPECT_EQ(cli.status, !run.conversion.diagram ? 2 : run.findings.empty() ? 0 : 1) << cli.err;
        refused = refused || (!run.conversion.diagram && !run.findings.empty());
    }
    EXPECT_TRUE(refused) << "no refused fixture with findings of its layout";
}

} // namespace
