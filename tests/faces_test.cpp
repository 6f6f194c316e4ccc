// Every fixture through the command line's JSON and the page's: the same
// findings, refused files' layout included. (The window's list:
// tests/app/drop_test.cpp.)

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_run.h"
#include "kifu_input.h"
#include "kifu_pipeline.h"
#include "log_capture.h"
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

// Each input is read once and whole; one that would hold the reader (a
// FIFO, a device) is refused unread where only regular files are taken,
// and one larger than any diagram is refused.
TEST(Faces, InputsAreReadOnceWholeAndBounded)
{
    TempDir dir;
    const std::string fifo = dir.file("x.kifu");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        KifuFiles files;
        std::string said;
    } cases[] = {
        {fifo, KifuFiles::REGULAR, "Error: kifu file " + fifo + " is no regular file (a pipe or a device), so it is not read\n"},
        {"/dev/null", KifuFiles::REGULAR, "Error: kifu file /dev/null is no regular file (a pipe or a device), so it is not read\n"},
        {dir.path(), KifuFiles::REGULAR, "Error: can't open kifu file " + dir.path() + "\n"},
        {dir.path(), KifuFiles::ANY, "Error: can't open kifu file " + dir.path() + "\n"},
        {dir.file("missing.kifu"), KifuFiles::REGULAR, "Error: can't open kifu file " + dir.file("missing.kifu") + "\n"},
        {"/dev/null", KifuFiles::ANY, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::string bytes = "left over";
        FileIdentity identity;
        EXPECT_EQ(loadkifufile(c.path.c_str(), c.files, bytes, identity), c.said.empty());
        EXPECT_EQ(log.text(), c.said);
        if (c.said.empty()) {
            EXPECT_EQ(bytes, "");
        }
    }
    const std::string large = dir.write("large.kifu", std::string(KIFU_INPUT_MAX + 1, ' '));
    const std::string whole = dir.write("whole.kifu", std::string(KIFU_INPUT_MAX, ' '));
    LogCapture log;
    std::string bytes;
    FileIdentity identity;
    EXPECT_FALSE(loadkifufile(large.c_str(), KifuFiles::REGULAR, bytes, identity));
    EXPECT_EQ(log.text(), "Error: kifu file " + large + " holds more than 64 MiB, more than any diagram\n");
    EXPECT_TRUE(loadkifufile(whole.c_str(), KifuFiles::REGULAR, bytes, identity));
    EXPECT_EQ(bytes.size(), KIFU_INPUT_MAX);
}

} // namespace
