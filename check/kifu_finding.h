#ifndef KIFU_FINDING_H
#define KIFU_FINDING_H

#include <cassert>
#include <cstdint>
#include <variant>
#include <vector>

#include "kifu_location.h"
#include "line_change.h"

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
    DUPLICATE_NUMBER, // a number on two or more points
    NO_POINT,         // a run of numbers on no point
    MISTYPED,         // a number on two points and another on none: one is the other
    HIGHEST_ALONE,    // the highest number alone after a run on no point: a typo
    STACK_ORDER,      // a stack whose numbers don't rise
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
    // A reference diagram, against the game's position where it branches.
    VARIATION_STONE,   // a B or W typed where the game has no stone, or the other colour, at the branch
    VARIATION_MISSING, // a run of the variation's numbers typed nowhere
    VARIATION_TWICE,   // a number of the variation typed on two or more points
    VARIATION_RULE,    // a move of the variation that breaks a rule: on a standing stone, suicide, a ko
    // Changes that would clear rule findings: guesses at the slip behind them.
    SWAPPED,      // two consecutive numbers that replay cleanly swapped
    SHIFTED,      // a number that replays cleanly on a neighbouring point
    PLACED,       // a number on no point that replays cleanly on a point
    OTHER_POINT,  // a number on two points that replays cleanly at the other
    MISPLACED,    // a stack's number that replays cleanly on an empty point
    STACK_NUMBER, // a stack's number that replays cleanly on any of many empty points
    RETARGETED,   // a note's moves that replay cleanly when it names another printed number
    HANDICAP_LEFT_OUT, // a game that replays cleanly with handicap stones on its empty star points
    // The file's text.
    BYTE_ORDER_MARK, // a byte-order mark at the start, which the reading dropped
    NOT_UTF8,        // a text that is no UTF-8 in a file that names no character set
    FACT_IN_COMMENT, // a fact that FF[4] can't take, kept in the game comment
};

// How a finding is told: a rule of Go or of the numbering broken, or the
// layout of the file, which breaks no rule but often hides a slip.
enum class KifuSeverity { ERROR_SEVERITY, WARNING, NOTE };

inline KifuSeverity severityof(KifuFindingKind kind)
{
    if (kind == KifuFindingKind::BYTE_ORDER_MARK)
        return KifuSeverity::NOTE;
    // The layout, and the text (after the guesses).
    return kind <= KifuFindingKind::SINGLE_HANDICAP || kind > KifuFindingKind::HANDICAP_LEFT_OUT ? KifuSeverity::WARNING
                                                                                                 : KifuSeverity::ERROR_SEVERITY;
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
    // The earlier move it is broken against: OCCUPIED the stone's on the point
    // (0 a handicap stone), KO the one that took; SUICIDE none.
    int32_t other = 0;
};

// The kinds fall in groups, each with facts of its own.
enum class KifuFindingGroup { LAYOUT, NUMBERS, RULES, FIGURES, GUESSES, TEXT };

inline KifuFindingGroup groupof(KifuFindingKind kind)
{
    return kind <= KifuFindingKind::SINGLE_HANDICAP ? KifuFindingGroup::LAYOUT
           : kind <= KifuFindingKind::STACK_ORDER   ? KifuFindingGroup::NUMBERS
           : kind <= KifuFindingKind::KO            ? KifuFindingGroup::RULES
           : kind <= KifuFindingKind::VARIATION_RULE ? KifuFindingGroup::FIGURES
           : kind <= KifuFindingKind::HANDICAP_LEFT_OUT ? KifuFindingGroup::GUESSES
                                                        : KifuFindingGroup::TEXT;
}

// Whether the kind is about a reference diagram, whose moves are none of the game's.
inline bool isvariationkind(KifuFindingKind kind)
{
    return kind >= KifuFindingKind::VARIATION_STONE && kind <= KifuFindingKind::VARIATION_RULE;
}

// The layout of the file.
struct KifuLayoutFacts {
    // LINE_LENGTH: the entries on the line, those of a row, and the points
    // whose entries stand on the line.
    int32_t lineentries = 0;
    int32_t rowentries = 0;
    std::vector<int32_t> linepoints;
    // TRAILING: the entries after the last point.
    int32_t trailingentries = 0;
    // NOTES: the entries of the diagram that the reading took from the notes.
    int32_t notesentries = 0;
    // LONG_HEADER and HEADER_NUL: the header, 1 Black's name, 2 White's, 3 the comment.
    int32_t header = 0;
    // LINE_LENGTH: the change of the line that makes the file check cleanest, if any.
    KifuLineChange linechange;
};

// The numbers.
struct KifuNumberFacts {
    // DUPLICATE_NUMBER: every point of the move, in point order (the record keeps the last).
    std::vector<int32_t> movepoints;
    // MISTYPED: the move's other point, and the point the record keeps.
    int32_t otherpoint = -1;
    int32_t recordpoint = -1;
    // MISTYPED and HIGHEST_ALONE: the move on no point that the number likely is.
    int32_t meant = 0;
    // HIGHEST_ALONE: the first and the last move of the run on no point
    // before it, and the other move on no point, 0 for none.
    int32_t runfirst = 0;
    int32_t runlast = 0;
    int32_t othermissing = 0;
    // STACK_ORDER: the move written before it in the stack.
    int32_t writtenbefore = 0;
    // MISTYPED: why the check took the point it did for the wrong one.
    KifuBasis basis = KifuBasis::NONE;
};

// The rules, as the replay meets them.
struct KifuRuleFacts {
    // OCCUPIED: the move of the stone on the point, 0 a handicap stone.
    int32_t stone = 0;
    // KO: the move that took.
    int32_t taker = 0;
    // SUICIDE: some stones of the group, and how many it has.
    std::vector<int32_t> group;
    int32_t groupsize = 0;
    // OCCUPIED: why the check guessed as it did.
    KifuBasis basis = KifuBasis::NONE;
};

// A game typed over figures, against the replay and the figure's range.
struct KifuFigureFacts {
    // The figure's first move, and (OUT_OF_RANGE) its last.
    int32_t firstmove = 0;
    int32_t lastmove = 0;
    // NO_STONE, STONE_COLOUR and STONE_LEFT_OUT: what the figure typed on
    // the point (a KifuStone), and the move of the stone there when the
    // figure begins (NO_STONE: the last one there), 0 a handicap stone, -1 none.
    char typedletter = 0;
    int32_t stone = -1;
    // OUT_OF_RANGE and RETYPED: the number as the figure prints it.
    int32_t printed = 0;
    // RETYPED: the number meant, as printed (the figure's first and last
    // move are then those of the figure so mended).
    int32_t meant = 0;
    // NOTE_TARGET: the number that the note names, and the note's moves.
    int32_t notetarget = 0;
    std::vector<int32_t> notemoves;
    // CAPTION_RANGE: the first and the last move that the caption gives.
    int32_t captionfirst = 0;
    int32_t captionlast = 0;
    // VARIATION_*: the variation, from 1 (firstmove its first move,
    // printed its number printed as the variation prints it); RULE the rule
    // broken (OCCUPIED, SUICIDE or KO) and the move of the stone on the
    // point or the one that took the ko in stone; TWICE the number's points.
    int32_t variation = 0;
    KifuFindingKind rule = KifuFindingKind::OCCUPIED;
    std::vector<int32_t> points;
};

// A guess at the slip behind rule findings: a change that clears them.
struct KifuGuessFacts {
    // Where the change plays the move, when not at the finding's point:
    // SWAPPED the point of move + 1, SHIFTED, OTHER_POINT and MISPLACED the
    // point it moves to; -1 for PLACED (at the point) and STACK_NUMBER.
    int32_t to = -1;
    // STACK_NUMBER: the empty points that would do.
    int32_t emptypoints = 0;
    // The first rule finding that it clears, as the file has it.
    KifuRuleBreak broken;
    // The moves whose rule findings it clears, and the distinct rules they break.
    std::vector<int32_t> cleared;
    std::vector<KifuFindingKind> clearedrules;
    // Others that clear as much (some of them), and how many there are.
    std::vector<KifuChange> alternatives;
    int32_t alternativecount = 0;
    // No other change matches it, and after it the replay has no finding it
    // did not have: the slip itself, told as one error at its entry.
    bool certain = false;
    // RETARGETED: the number the note names instead, as printed.
    int32_t target = 0;
    // HANDICAP_LEFT_OUT: the star points, in file order, and the earlier
    // stones typed in later figures that the handicap puts right.
    std::vector<int32_t> starpoints;
    int32_t stonesmended = 0;
    // The stones that the comment says the game had, where only it tells.
    int32_t stated = 0;
};

// The file's text.
struct KifuTextFacts {
    // NOT_UTF8: the character set the text probably is, as a CA line names
    // it ("Shift_JIS"); a string of the check's own.
    const char* charset = "";
    // FACT_IN_COMMENT: the fact, by its index in the diagram's facts.
    int32_t fact = -1;
};

// One mistake found in a diagram, as data; describefinding() puts it in
// words. What all kinds have is here; the facts of its kind's group in
// facts, read and written through the accessor of the group, which fails
// for another group than the kind's.
struct KifuFinding {
    explicit KifuFinding(KifuFindingKind kind = KifuFindingKind::DUPLICATE_NUMBER) : kind(kind)
    {
        emplacefacts(groupof(kind));
    }

    KifuFindingKind kind;
    int32_t move = 0;     // the move it is about, the first of a run; 0 for none
    int32_t lastmove = 0; // the last move of a run; otherwise move
    int32_t point = -1;   // where it stands, or -1
    // Where to type the fix: the first byte of the point's entry (the first
    // number of a stack), or of the line's first entry; line 0 for none.
    KifuLocation location;
    // About the order of play as mended by the changes suggested before it,
    // not the file as typed; mendedby is the first move such a change moved.
    bool mended = false;
    int32_t mendedby = 0;
    // Of a game typed over figures: the figure it is about, from 1, or 0.
    int32_t figure = 0;
    // By group, in the order of KifuFindingGroup.
    std::variant<KifuLayoutFacts, KifuNumberFacts, KifuRuleFacts, KifuFigureFacts, KifuGuessFacts, KifuTextFacts>
        facts;

    KifuLayoutFacts& layoutfacts() { return factsof<KifuLayoutFacts>(KifuFindingGroup::LAYOUT); }
    const KifuLayoutFacts& layoutfacts() const { return factsof<KifuLayoutFacts>(KifuFindingGroup::LAYOUT); }
    KifuNumberFacts& numberfacts() { return factsof<KifuNumberFacts>(KifuFindingGroup::NUMBERS); }
    const KifuNumberFacts& numberfacts() const { return factsof<KifuNumberFacts>(KifuFindingGroup::NUMBERS); }
    KifuRuleFacts& rulefacts() { return factsof<KifuRuleFacts>(KifuFindingGroup::RULES); }
    const KifuRuleFacts& rulefacts() const { return factsof<KifuRuleFacts>(KifuFindingGroup::RULES); }
    KifuFigureFacts& figurefacts() { return factsof<KifuFigureFacts>(KifuFindingGroup::FIGURES); }
    const KifuFigureFacts& figurefacts() const { return factsof<KifuFigureFacts>(KifuFindingGroup::FIGURES); }
    KifuGuessFacts& guessfacts() { return factsof<KifuGuessFacts>(KifuFindingGroup::GUESSES); }
    const KifuGuessFacts& guessfacts() const { return factsof<KifuGuessFacts>(KifuFindingGroup::GUESSES); }
    KifuTextFacts& textfacts() { return factsof<KifuTextFacts>(KifuFindingGroup::TEXT); }
    const KifuTextFacts& textfacts() const { return factsof<KifuTextFacts>(KifuFindingGroup::TEXT); }

private:
    void emplacefacts(KifuFindingGroup group)
    {
        switch (group) {
        case KifuFindingGroup::LAYOUT: facts.emplace<KifuLayoutFacts>(); break;
        case KifuFindingGroup::NUMBERS: facts.emplace<KifuNumberFacts>(); break;
        case KifuFindingGroup::RULES: facts.emplace<KifuRuleFacts>(); break;
        case KifuFindingGroup::FIGURES: facts.emplace<KifuFigureFacts>(); break;
        case KifuFindingGroup::GUESSES: facts.emplace<KifuGuessFacts>(); break;
        case KifuFindingGroup::TEXT: facts.emplace<KifuTextFacts>(); break;
        }
    }
    // Written, the facts of the kind's group start anew where the kind was
    // set to it from another group's; read, they must be there. Those of
    // another group than the kind's fail (std::get throws).
    template <class Facts>
    Facts& factsof(KifuFindingGroup group)
    {
        assert(groupof(kind) == group);
        if (groupof(kind) == group && facts.index() != static_cast<size_t>(group))
            emplacefacts(group);
        return std::get<Facts>(facts);
    }
    template <class Facts>
    const Facts& factsof(KifuFindingGroup group) const
    {
        assert(groupof(kind) == group);
        (void)group;
        return std::get<Facts>(facts);
    }
};

#endif
