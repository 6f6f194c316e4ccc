#ifndef RUN_JSON_H
#define RUN_JSON_H

#include <string>

#include "kifu_pipeline.h"

// What the page reads of a run of the file named name, as one JSON object:
// converted, log (level, text, line, column, and note, noteLine and
// noteColumn when there is a note; lines, the message as kifu2sgf prints it
// on standard error), findings (the lines of the findings shown, as
// findings_json.h writes them), total (every finding) and findingTexts
// (each finding shown as kifu2sgf --check prints it, its lines joined by
// line feeds).
std::string runjson(const std::string& name, const KifuRun& run);

#endif
