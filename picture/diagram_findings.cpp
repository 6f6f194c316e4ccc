#include "diagram_findings.h"

#include "finding_words.h"
#include "kifu_check.h"

// Every use of the rules check's interface is kept here.
DiagramFindings diagramfindings(const KifuDiagram& diagram, size_t limit)
{
    return diagramfindings(diagram, checkkifu(diagram), limit);
}

DiagramFindings diagramfindings(const KifuDiagram& diagram, const std::vector<KifuFinding>& findings, size_t limit)
{
    DiagramFindings result;
    result.total = findings.size();
    for (size_t i = 0; i < findings.size() && i < limit; ++i) {
        DiagramFinding shown;
        static_cast<KifuFinding&>(shown) = findings[i];
        shown.number = static_cast<int32_t>(i + 1);
        shown.lines = diagnosefinding(diagram, findings[i]);
        // A number on two points and another on none, where neither reading
        // is the likelier: either point may be the one to fix.
        if (shown.kind == KifuFindingKind::MISTYPED && shown.numberfacts().basis == KifuBasis::TIE)
            shown.candidates.push_back(shown.numberfacts().otherpoint);
        result.first.push_back(shown);
    }
    return result;
}
