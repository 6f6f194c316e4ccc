// libFuzzer target of the rules check: runs arbitrary bytes through the
// pipeline as a kifu file. Of a file the reader refuses, the findings of
// its layout are checked; where it accepts them, every finding of the
// check: it is placed on its point's entry in the input, it names moves
// where the file has them (or says that it is about the mended order), and
// a suggested change names the first illegal move that it clears. Any
// crash, sanitizer report, leak, broken promise or check slower than
// SLOW_CHECK_MS of CPU (the fastest of three runs) aborts.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "findings_json.h"
#include "fuzz_support.h"
#include "finding_words.h"
#include "kifu_pipeline.h"

namespace {

// The check may search for the slip behind its findings, replaying the
// game up to a fixed budget of moves and board set-ups: at most some 75 ms
// in a release build, and this instrumented build runs it some 25 times
// slower. Past this limit the budget no longer bounds the search.
constexpr double SLOW_CHECK_MS = 5000.0;

NO_COVERAGE bool holds(const KifuDiagram& d, int32_t move, int32_t point)
{
    if (point < 0 || static_cast<size_t>(point) >= d.cells.size())
        return false;
    const int32_t code = d.cells[point];
    // Move 0: a stone standing before move 1, a handicap stone or one that figure 1 types B or W.
    if (move == 0) {
        for (const std::vector<int32_t>* stones : {&d.game.setup, &d.game.addedblack, &d.game.addedwhite})
            if (std::find(stones->begin(), stones->end(), point) != stones->end())
                return true;
        return false;
    }
    if (code >= 0)
        return code == move;
    const std::vector<int32_t>& stack = d.stacks[~code];
    return std::find(stack.begin(), stack.end(), move) != stack.end();
}

NO_COVERAGE bool isentrybyte(long at, const uint8_t* data, size_t size)
{
    return at >= 0 && static_cast<size_t>(at) < size &&
           ((data[at] >= '0' && data[at] <= '9') || data[at] == 'H');
}

NO_COVERAGE bool islayout(KifuFindingKind kind)
{
    return groupof(kind) == KifuFindingGroup::LAYOUT;
}

NO_COVERAGE bool ischange(KifuFindingKind kind)
{
    return groupof(kind) == KifuFindingGroup::GUESSES;
}

// Every finding of the diagram read from data, whose reading ended at offset end.
NO_COVERAGE void checkfindings(const uint8_t* data, size_t size, long end, const KifuDiagram& d,
                               const std::vector<KifuFinding>& findings)
{
    const InputPlaces places(data, size);
    const int32_t points = d.size * d.size;
    // In file order by each finding's first line, those of no place first
    // by move; where the layout shifts points, its findings before all.
    const bool shifted = std::any_of(findings.begin(), findings.end(), [](const KifuFinding& f) {
        return f.kind == KifuFindingKind::LINE_LENGTH || f.kind == KifuFindingKind::TRAILING ||
               f.kind == KifuFindingKind::NOTES;
    });
    std::tuple<int, int64_t, int64_t> lastKey{0, 0, 0};
    for (const KifuFinding& f : findings) {
        const KifuLocation first = findingplace(d, f);
        const int rank = shifted && islayout(f.kind) ? 0 : first.line > 0 ? 2 : 1;
        const std::tuple<int, int64_t, int64_t> key{rank, first.line, rank != 1 ? first.column : f.move};
        expect(key >= lastKey, "findings out of the order of the file");
        lastKey = key;
        expect(f.facts.index() == static_cast<size_t>(groupof(f.kind)), "a finding's facts are not its kind's");
        const std::string words = describefinding(d, f);
        expect(!words.empty(), "a finding without words");
        // A fact first, an error or a warning; then notes; each line its
        // place, its kind and its words, and placed on an entry or a header.
        const std::vector<KifuDiagnostic> told = diagnosefinding(d, f);
        expect(!told.empty() && told[0].severity == severityof(f.kind), "a finding's first line is no fact");
        for (size_t i = 0; i < told.size(); ++i) {
            const KifuDiagnostic& line = told[i];
            expect(i == 0 || line.severity == KifuSeverity::NOTE, "a finding's later line is no note");
            const std::string place = line.location.line > 0 ? ":" + std::to_string(line.location.line) + ":" +
                                                                   std::to_string(line.location.column)
                                                             : "";
            const char* kind = line.severity == KifuSeverity::ERROR_SEVERITY     ? "error"
                               : line.severity == KifuSeverity::WARNING ? "warning"
                                                                        : "note";
            expect(formatdiagnostic("f", line) == "f" + place + ": " + kind + ": " + line.text,
                   "a line is not its place, its kind and its words");
            expect(line.location.line == 0 || places.offset(line.location) >= 0, "a line's place is off the input");
            // A fix's edits stand in the input, in its order, apart.
            expect(line.fix.empty() || line.severity == KifuSeverity::NOTE, "a fix on a line that is no note");
            long previousEnd = -1;
            for (const KifuEdit& edit : line.fix) {
                const long at = places.offset(edit.location);
                expect(at >= 0 && edit.length >= 0 && static_cast<size_t>(at + edit.length) <= size,
                       "a fix's edit is off the input");
                expect(at >= previousEnd, "a fix's edits overlap or are out of order");
                previousEnd = at + static_cast<long>(edit.length);
            }
        }

        if (f.kind == KifuFindingKind::LONG_HEADER || f.kind == KifuFindingKind::HEADER_NUL) {
            // A header's finding stands in the header, whatever follows it.
            const long at = places.offset(f.location);
            expect(at >= 0, "a header's finding is placed off the input");
            expect(f.kind != KifuFindingKind::HEADER_NUL || data[at] == '\0', "a header's NUL is placed on no NUL");
        } else if (groupof(f.kind) == KifuFindingGroup::TEXT) {
            // A text's first byte that is no UTF-8, a fact, or the byte-order mark's 1:1.
            expect(f.location.line >= 1 && (f.location == KifuLocation{1, 1} || places.offset(f.location) < long(size)),
                   "a finding of the text stands outside the file");
        } else if (d.extended) {
            // Over figures a finding stands where its move or entry was typed.
            expect(f.point < points, "a finding's point is off the board");
            const long at = places.offset(f.location);
            expect(f.location.line == 0 || (at >= 0 && static_cast<size_t>(at) < size &&
                                            (isentrybyte(at, data, size) || data[at] == 'B' || data[at] == 'W' ||
                                             data[at] == '@')),
                   "a finding over figures is placed on no entry");
        } else if (f.point >= 0) {
            expect(f.point < points, "a finding's point is off the board");
            expect(f.location == d.locations[f.point], "a finding's place is not its point's entry");
        } else if (f.kind == KifuFindingKind::LINE_LENGTH) {
            expect(isentrybyte(places.offset(f.location), data, size), "a line's place holds no entry");
            const std::vector<int32_t>& onLine = f.layoutfacts().linepoints;
            expect(onLine.empty() || f.location == d.locations[onLine[0]], "a line's place is not its first entry");
        } else if (f.kind == KifuFindingKind::TRAILING) {
            const long at = places.offset(f.location);
            expect(at >= end && isentrybyte(at, data, size), "an entry after the last point is not one");
        } else if (f.kind != KifuFindingKind::NOTES) {
            expect(f.location.line == 0, "a finding without a point has a place");
        }

        // What a line names, the file holds, unless it says it is about the mended order.
        if (f.mended)
            continue;
        switch (f.kind) {
        case KifuFindingKind::PLACED:
            expect(!holds(d, f.move, f.point), "a move on no point said to be on no point is on its point");
            break;
        case KifuFindingKind::LINE_LENGTH:
        case KifuFindingKind::TRAILING:
        case KifuFindingKind::NOTES:
        case KifuFindingKind::LONG_HEADER:
        case KifuFindingKind::HEADER_NUL:
        case KifuFindingKind::NO_POINT:
        case KifuFindingKind::NO_STONE:
        case KifuFindingKind::STONE_COLOUR:
        case KifuFindingKind::STONE_LEFT_OUT:
        case KifuFindingKind::OUT_OF_RANGE:
        case KifuFindingKind::NOTE_TARGET:
        case KifuFindingKind::CAPTION_RANGE:
        case KifuFindingKind::RETYPED: // names the move meant, which the file lacks
        case KifuFindingKind::VARIATION_STONE: // of a variation, which the game's moves don't hold
        case KifuFindingKind::VARIATION_MISSING:
        case KifuFindingKind::VARIATION_TWICE:
        case KifuFindingKind::VARIATION_RULE:
        case KifuFindingKind::BYTE_ORDER_MARK:
        case KifuFindingKind::NOT_UTF8:
        case KifuFindingKind::FACT_IN_COMMENT: // of the text, no move
            break;
        case KifuFindingKind::HANDICAP_LEFT_OUT:
            for (int32_t p : f.guessfacts().starpoints)
                expect(d.cells[p] == 0, "a handicap stone left out is said to stand on a number");
            break;
        case KifuFindingKind::DROPPED_HANDICAP:
            // Over figures the number stands in the first figure's grid, which
            // the whole game may leave out (a number outside the figure).
            expect(f.move == 0 || d.extended || holds(d, f.move, f.point), "a dropped H names a move not on its point");
            break;
        default:
            expect(holds(d, f.move, f.point), "a finding names a move where the file does not have it");
        }
        if (f.kind == KifuFindingKind::OCCUPIED)
            expect(holds(d, f.rulefacts().stone, f.point), "a finding names a stone where the file does not have it");
        if (f.kind == KifuFindingKind::SWAPPED)
            expect(holds(d, f.move + 1, f.guessfacts().to), "a swap names a move where the file does not have it");
        if (ischange(f.kind)) {
            const KifuRuleBreak& b = f.guessfacts().broken;
            expect(b.point >= 0 && b.point < points && (d.extended || b.location == d.locations[b.point]),
                   "a change's illegal move is not placed on its entry");
            expect(holds(d, b.move, b.point), "a change's illegal move is not where the file has it");
            expect(b.rule != KifuFindingKind::OCCUPIED || holds(d, b.other, b.point),
                   "a change's illegal move names a stone where the file does not have it");
            const bool itself = b.move == f.move && b.point == f.point;
            const std::string at = " at " + pointname(b.point, d.size);
            expect(words.find("move " + std::to_string(b.move) + at) != std::string::npos ||
                       words.find("(move " + std::to_string(b.move) + ")" + at) != std::string::npos ||
                       (itself && (words.find("this move") != std::string::npos ||
                                   words.find("as typed, it ") != std::string::npos ||
                                   f.kind == KifuFindingKind::MISPLACED || f.kind == KifuFindingKind::STACK_NUMBER)),
                   "a change's line does not name the illegal move it clears");
            const std::vector<int32_t>& cleared = f.guessfacts().cleared;
            expect(std::find(cleared.begin(), cleared.end(), b.move) != cleared.end(),
                   "a change does not clear the illegal move it names");
        }
    }
}

// A file the reader refused: the findings of its layout, as far as it
// reads, are of the layout alone, in file order, each at a place in the
// input, and each can be worded and written as JSON.
NO_COVERAGE void checkrefused(const uint8_t* data, size_t size, const KifuRun& run)
{
    const InputPlaces places(data, size);
    KifuLocation lastPlace;
    for (const KifuFinding& f : run.findings) {
        expect(islayout(f.kind), "a refused file has a finding that is not of its layout");
        expect(f.facts.index() == static_cast<size_t>(KifuFindingGroup::LAYOUT), "a layout finding without its facts");
        expect(f.location.line > lastPlace.line ||
                   (f.location.line == lastPlace.line && f.location.column >= lastPlace.column),
               "findings of a refused file's layout out of file order");
        lastPlace = f.location;
        expect(f.location.line == 0 || places.offset(f.location) >= 0,
               "a finding of a refused file's layout stands at no place in the input");
        expect(!describefinding(run.worded(), f).empty(), "a finding of a refused file without words");
        expect(!findingjson("game.kifu", run.worded(), f).empty(), "a finding of a refused file without JSON");
    }
    expect(run.shown.total == run.findings.size(), "a refused file's findings are not all counted");
}

// Runs the bytes through the pipeline as every face does; the CPU time of
// the run goes to checking.
void fuzzone(const uint8_t* data, size_t size, double& checking)
{
    const double start = cpums();
    const KifuRun run = runkifu("game.kifu", reinterpret_cast<const char*>(data), size);
    checking += cpums() - start;
    if (!run.conversion.diagram) {
        checkrefused(data, size, run);
        return;
    }
    const KifuDiagram& diagram = *run.conversion.diagram;
    // Its reading ended where the bytes after it start.
    const long end = InputPlaces(data, size).offset(diagram.end);
    checkfindings(data, size, end, diagram, run.findings);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No sink: the reader's messages are dropped unformatted.
    setfuzzername("check_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const double checking = fastestrun(
        [&] {
            double run = 0;
            fuzzone(data, size, run);
            return run;
        },
        SLOW_CHECK_MS);
    if (checking > SLOW_CHECK_MS)
        fail("checking the input took more than 5000 ms of CPU, three times over");
    return 0;
}
