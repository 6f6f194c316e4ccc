/*
 * Checks printedfact, which takes a property id and a fact as a book prints it and returns what
 * the record writes: the FF[4] form, or an empty string when the text cannot be read as one. Every
 * case runs through one loop, covering dates, komi, results and time limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "printed_facts.h"

// Facts as books print them, and what the record writes of them: the
// FF[4] form, or nothing when there is none (the typed line then goes to
// the game comment).
TEST(PrintedFacts, BecomeWhatTheRecordWrites)
{
    const struct {
        const char* id;
        // A std::string holds the raw bytes, so the half sign is tested both as UTF-8 (\xC2\xBD)
        // and as the single byte \xBD, each expected to read as .5.
        std::string typed;
        // Empty means no value is written, e.g. "February 29, 1957" (not a leap year) and the
        // reversed range "April 15-14, 1957".
        std::string written;
    } cases[] = {
        // Already FF[4]: as typed.
        {"DT", "1846-09-11,14,15", "1846-09-11,14,15"},
        {"KM", "6.5", "6.5"},
        {"RE", "W+R", "W+R"},
        {"TM", "3600", "3600"},
        {"EV", "April 14-15, 1957", "April 14-15, 1957"},
        // Dates in words.
        {"DT", "April 14-15, 1957", "1957-04-14,15"},
        {"DT", "April 14\xE2\x80\x93" "15, 1957", "1957-04-14,15"},
        {"DT", "14 and 15 April 1957", "1957-04-14,15"},
        {"DT", "14-16 Apr. 1957", "1957-04-14,15,16"},
        {"DT", "April 30 - May 2, 1957", "1957-04-30,05-01,02"},
        {"DT", "30 April to 2 May 1957", "1957-04-30,05-01,02"},
        {"DT", "December 31, 1996 - January 1, 1997", "1996-12-31,1997-01-01"},
        {"DT", "Sunday, September 11th, 1846", "1846-09-11"},
        {"DT", "April 1957", "1957-04"},
        {"DT", "April and May 1957", "1957-04,05"},
        {"DT", "1957", "1957"},
        {"DT", "February 29, 1957", ""},
        {"DT", "spring 1957", ""},
        {"DT", "April 14", ""},
        {"DT", "April 15-14, 1957", ""},
        // Halves.
        {"KM", "5\xC2\xBD", "5.5"},
        {"KM", "5\xBD", "5.5"},
        {"KM", "6 1/2", "6.5"},
        {"KM", "6 1/2 points", "6.5"},
        {"KM", "6,5", "6.5"},
        {"KM", "7.5 moku", "7.5"},
        {"KM", "none", "0"},
        {"KM", "no komi", "0"},
        {"KM", "-5", "-5"},
        {"KM", "five and a half", ""},
        {"KM", "6\x7f", ""},
        // Results.
        {"RE", "W+\xC2\xBD", "W+0.5"},
        {"RE", "B+2\xC2\xBD", "B+2.5"},
        {"RE", "White won by resignation", "W+R"},
        {"RE", "Black wins by 2\xC2\xBD points", "B+2.5"},
        {"RE", "White wins by half a point", "W+0.5"},
        {"RE", "Black won by 3 and a half points", "B+3.5"},
        {"RE", "Black won on time", "B+T"},
        {"RE", "White won by forfeit", "W+F"},
        {"RE", "Black resigned", "W+R"},
        {"RE", "Black won", "B+"},
        {"RE", "Jigo", "0"},
        {"RE", "Draw", "Draw"},
        {"RE", "draw", "0"},
        {"KM", ".5", ""},
        {"RE", "Black won by a hair", ""},
        // Time limits: the seconds each.
        {"TM", "10 hours each", "36000"},
        {"TM", "1 hour 30 minutes", "5400"},
        {"TM", "1\xC2\xBD hours each", "5400"},
        {"TM", "90 min", "5400"},
        {"TM", "8h", "28800"},
        {"TM", "3 hours and 30 minutes for each player", "12600"},
        {"TM", "10 hours each, 1 minute byo-yomi", ""},
    };
    // Results are case-sensitive here: "Draw" is kept as typed while "draw" becomes "0".
    for (const auto& c : cases) {
        // All cases share one EXPECT_EQ, so the trace adds the id and typed text to a failure to
        // say which case failed.
        SCOPED_TRACE(std::string(c.id) + " " + c.typed);
        // The match is exact: "6.5" and "6.50" would differ.
        EXPECT_EQ(printedfact(c.id, c.typed), c.written);
    }
}
