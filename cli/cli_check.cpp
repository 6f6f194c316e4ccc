#include "cli_check.h"

#include <cstdio>
#include <memory>
#include <new>

#include "kifu2sgf.h"
#include "kifu_check.h"
#include "kifu_log.h"

int checkfiles(const std::vector<std::string>& files, CliLog& log)
{
    int status = CHECK_CLEAN;
    for (const std::string& file : files) {
        log.SetFile(file);
        std::unique_ptr<KifuDiagram> diagram(new (std::nothrow) KifuDiagram);
        if (!diagram) {
            kifulogerror("out of memory reading the kifu file");
            status = CHECK_UNREADABLE;
            continue;
        }
        // The bytes after the diagram, for entries past its last point.
        std::string after;
        if (!readkifufile(file.c_str(), *diagram, &after)) {
            status = CHECK_UNREADABLE;
            continue;
        }
        std::vector<KifuFinding> findings;
        try {
            findings = checkkifu(*diagram, after);
        } catch (const std::bad_alloc&) {
            kifulogerror("out of memory checking the kifu file");
            status = CHECK_UNREADABLE;
            continue;
        }
        for (const KifuFinding& finding : findings)
            printf("%s\n", formatfinding(file, *diagram, finding).c_str());
        if (!findings.empty() && status == CHECK_CLEAN)
            status = CHECK_FINDINGS;
    }
    fflush(stdout);
    return status;
}
