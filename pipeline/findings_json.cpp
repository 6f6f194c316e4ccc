#include "findings_json.h"

#include "kifu_check.h"

std::vector<std::string> findingjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    std::vector<std::string> lines;
    for (const KifuDiagnostic& line : diagnosefinding(diagram, finding))
        lines.push_back(diagnosticjson(file, diagram, finding, line));
    return lines;
}
