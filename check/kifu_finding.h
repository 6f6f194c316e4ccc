#ifndef KIFU_FINDING_H
#define KIFU_FINDING_H

#include <cstdint>
#include <vector>

#include "kifu_location.h"

enum class KifuFindingKind {
    // The layout of the file.
    LINE_LENGTH,      // a line holds more or fewer entries than a row, where most hold a row
    TRAILING,         // entries after the last point, which the format ignores
    DROPPED_HANDICAP, // an H typed right after a number, which the format drops
    NOTES,            // the rest of the file looks like a book's notes ("93 at 1"), read as entries
    LONG_HEADER,      // a header line of 1023 bytes or more: the rest is read as the next header
    HEADER_NUL,       // a NUL byte in a header, which ends its text there
    SINGLE_HANDICAP,  // one H: the record's HA[1] is below the 2 that FF[4] wants
    // The numbers.
    DUPLICATE,     // a number on two or more points
    NO_POINT,      // a run of numbers on no point
    MISTYPED,      // a number on two points and another on none: one is the other
    HIGHEST_ALONE, // the highest number alone after a run on no point: a typo
    STACK_ORDER,   // a stack whose numbers don't rise
    // The rules, as the replay meets them.
    OCCUPIED, // a move onto a stone that is still there
    SUICIDE,
    KO, // the immediate retaking of a ko
    // A game typed over figures, against the replay and the figure's range.
    NO_STONE,       // a B or W typed where no stone stands at the figure's start
    STONE_COLOUR,   // a B or W typed where a stone of the other colour stands
    STONE_LEFT_OUT, // a standing stone typed 0 where the figure types the others as B and W
    OUT_OF_RANGE,   // a number outside the figure's moves, which the record leaves out
    NOTE_TARGET,    // a note that names a number its figure doesn't print on a point
    CAPTION_RANGE,  // a caption whose range is not the figure's moves
    RETYPED,        // a number past its figure's range that, typed otherwise, mends the figures
    // Changes that would clear rule findings: guesses at the slip behind them.
    SWAPPED,      // two consecutive numbers that replay cleanly swapped
    SHIFTED,      // a number that replays cleanly on a neighbouring point
    PLACED,       // a number on no point that replays cleanly on a point
    OTHER_POINT,  // a number on two points that replays cleanly at the other
    MISPLACED,    // a stack's number that replays cleanly on an empty point
    STACK_NUMBER, // a stack's number that replays cleanly on any of many empty points
    RETARGETED,   // a note's moves that replay cleanly when it names another printed number
    HANDICAP_LEFT_OUT, // a game that replays cleanly with handicap stones on its empty star points
};

// How a finding is told: a rule of Go or of the numbering broken, or the
// layout of the file, which breaks no rule but often hides a slip.
enum class KifuSeverity { ERROR, WARNING, NOTE };

inline KifuSeverity severityof(KifuFindingKind kind)
{
    return kind <= KifuFindingKind::SINGLE_HANDICAP ? KifuSeverity::WARNING : KifuSeverity::ERROR;
}

// Why the check chose as it did, where a finding weighs one reading against another.
enum class KifuBasis {
    NONE,
    TIE,             // both readings are as likely
    FEWER_FINDINGS,  // the replay has fewer findings this way
    LESS_SELF_ATARI, // fewer moves put their own stones in atari this way
    NEARER,          // the moves stand nearer the moves before and after them this way
    NO_EARLIER_SLIP, // OCCUPIED: no change before it would have captured the stone
    MANY_SLIPS,      // OCCUPIED: too many changes before it would have
    NOT_SEARCHED,    // OCCUPIED: the search did not get to it
};

// A change of the order of play: SWAPPED swaps move and move + 1; the other
// kinds play move at point, RETARGETED every move of move's note.
struct KifuChange {
    KifuFindingKind kind = KifuFindingKind::SWAPPED;
    int32_t move = 0;
    int32_t point = -1;
    // RETARGETED: the number the note names instead, as printed.
    int32_t typed = 0;
};

// A rule that a move breaks in the replay.
struct KifuRuleBreak {
    KifuFindingKind rule = KifuFindingKind::OCCUPIED; // OCCUPIED, SUICIDE or KO
    int32_t move = 0;
    int32_t point = -1;
    KifuLocation location;
    int32_t other = 0; // OCCUPIED: the move of the stone there, 0 a handicap stone; KO: the move that took
};

// One mistake found in a diagram, as data; describefinding() puts it in words.
struct KifuFinding {
    KifuFindingKind kind = KifuFindingKind::DUPLICATE;
    int32_t move = 0;     // the move it is about, the first of a run; 0 for none
    int32_t lastmove = 0; // the last move of a run; otherwise move
    int32_t point = -1;   // where it stands, or -1
    // Where to type the fix: the first byte of the point's entry (the first
    // number of a stack), or of the line's first entry; line 0 for none.
    KifuLocation location;
    // Points it relates to, by kind: DUPLICATE every point of the move, in
    // point order (the record keeps the last); MISTYPED the move's other point
    // and the point the record keeps; SUICIDE some stones of the group;
    // LINE_LENGTH the points whose entries stand on the line; SWAPPED the
    // point of move + 1; a change that plays a move elsewhere, that point;
    // HANDICAP_LEFT_OUT the star points, in file order.
    std::vector<int32_t> points;
    // Moves it relates to, by kind: STACK_ORDER the move written before;
    // NO_STONE, STONE_COLOUR and STONE_LEFT_OUT the figure's first move and
    // the stone's move (0 a handicap stone, -1 none); NOTE_TARGET the note's moves;
    // RETYPED the number meant, as printed, then the figure's first and last
    // move so mended;
    // MISTYPED the move on no point; HIGHEST_ALONE the move it likely is,
    // then the first and last of the run on no point, then the other move on
    // no point if any; OCCUPIED the stone's move (0 a handicap stone); KO the
    // move that took; a change, the moves whose rule findings it clears.
    std::vector<int32_t> moves;
    // LINE_LENGTH the entries on the line, and size the entries of a row;
    // NOTES the entries read from the notes, LONG_HEADER and HEADER_NUL the
    // header's number (1 Black's name, 2 White's, 3 the comment);
    // TRAILING the entries after the last point; SUICIDE the stones of the
    // group; STACK_NUMBER the empty points that would do;
    // HANDICAP_LEFT_OUT the earlier stones typed in later figures that the
    // handicap puts right.
    int32_t count = 0;
    int32_t size = 0;
    KifuBasis basis = KifuBasis::NONE;
    // A change: the first rule finding that it clears, as the file has it.
    KifuRuleBreak broken;
    // A change: the distinct rules of the findings it clears.
    std::vector<KifuFindingKind> clearedrules;
    // A change: others that clear as much (some of them), and how many there are.
    std::vector<KifuChange> alternatives;
    int32_t alternativecount = 0;
    // About the order of play as mended by the changes suggested before it,
    // not the file as typed; mendedby is the first move such a change moved.
    bool mended = false;
    int32_t mendedby = 0;
    // Of a game typed over figures: the figure it is about, from 1, or 0;
    // the number as printed there (OUT_OF_RANGE and RETYPED the number, NOTE_TARGET the
    // one the note names; RETARGETED the one it names instead).
    int32_t figure = 0;
    int32_t printed = 0;
    // NO_STONE, STONE_COLOUR and STONE_LEFT_OUT: what the figure typed on
    // the point (a KifuStone).
    char typedletter = 0;
    // CAPTION_RANGE: the first and the last move that the caption gives.
    int32_t captionfirst = 0;
    int32_t captionlast = 0;
};

#endif
