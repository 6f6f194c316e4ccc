/*
 * Turns a DT, KM, RE or TM value typed as a book prints it ("April 14-15, 1957", "5½ points",
 * "Black wins by resignation", "1 hour 30 minutes") into a value that factproblem accepts.
 * printedfact passes a value that already passes factproblem through unchanged. Otherwise it
 * splits the text into lower-case words, numbers held in hundredths, and marks. It then hands
 * those tokens to the reader for the id and checks the result with factproblem again. Each reader
 * must account for every token, so one unknown word gives the empty string, which stands for no
 * reading.
 */
#include "printed_facts.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "kifu_facts.h"

namespace {

// A word, a number or a mark of the value, lower case. A number is kept in
// hundredths, so that a half (½, 1/2) and komi like 6.75 stay exact.
struct Token {
    // WORD also takes "&", which is stored as the word "and" so that readers need not know the
    // mark.
    enum Kind { WORD, NUMBER, MARK } kind = WORD;
    std::string text;   // WORD: the letters; MARK: the mark ("-", ",", "+", "?", "/")
    int64_t value = 0;  // NUMBER: hundredths
    size_t digits = 0;  // NUMBER: digits before any fraction
    bool whole = true;  // NUMBER: no fraction typed
    std::string suffix; // NUMBER: letters right after it ("14th", "8h")
};

// These tests look only at ASCII, whatever the locale; tokenize rejects any other byte unless it
// is a dash or a half.
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
bool isletter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The bytes of a half at i (½ in UTF-8 or in Latin-1); 0 for none.
size_t halfat(const std::string& v, size_t i)
{
    // The UTF-8 form is tried first, so a two-byte ½ counts as one half and is never split.
    if (v.compare(i, 2, "\xC2\xBD") == 0)
        return 2;
    return static_cast<unsigned char>(v[i]) == 0xBD ? 1 : 0;
}

// The bytes of a dash or a wave dash that joins a range at i (–, —, ～, 〜); 0 for none.
size_t rangedashat(const std::string& v, size_t i)
{
    // Each dash is matched by its full UTF-8 length, and the caller skips that many bytes; an
    // ASCII '-' is read as a mark in tokenize instead.
    for (const char* dash : {"\xE2\x80\x93", "\xE2\x80\x94", "\xEF\xBD\x9E", "\xE3\x80\x9C"})
        if (v.compare(i, strlen(dash), dash) == 0)
            return strlen(dash);
    return 0;
}

// Reads v from left to right into tokens. It returns false on any byte it does not know, on a
// number of ten or more digits, on a leading ".5", or on more than two decimals, so a reader never
// sees a half-understood value.
bool tokenize(const std::string& v, std::vector<Token>& tokens)
{
    size_t i = 0;
    while (i < v.size()) {
        const char c = v[i];
        if (c == '.' && i + 1 < v.size() && isdigitchar(v[i + 1]))
            return false; // ".5": too easily a slip to guess at
        if (c == ' ' || c == '\t' || c == '.' || c == '(' || c == ')') {
            // A full stop ends an abbreviation ("Apr."), or is a decimal point, read with its number.
            ++i;
            continue;
        }
        Token t;
        if (size_t n = rangedashat(v, i)) {
            t.kind = Token::MARK;
            t.text = "-";
            tokens.push_back(t);
            i += n;
            continue;
        }
        const size_t half = halfat(v, i);
        if (isdigitchar(c) || half > 0) {
            t.kind = Token::NUMBER;
            int64_t whole = 0;
            // Nine digits at most, with a tenth refused below, keeps whole under 10^9 so that
            // whole * 100 cannot overflow; "1957" ends with digits 4 and value 195700.
            while (i < v.size() && isdigitchar(v[i]) && t.digits < 9) {
                whole = whole * 10 + (v[i] - '0');
                ++t.digits;
                ++i;
            }
            if (i < v.size() && isdigitchar(v[i]))
                return false;
            t.value = whole * 100;
            // Only a point or comma that a digit follows directly is a decimal mark. In "14, 1957"
            // a space follows it, so the comma stays a mark that separates dates.
            if (i + 1 < v.size() && (v[i] == '.' || v[i] == ',') && isdigitchar(v[i + 1]) && t.digits > 0 &&
                t.digits < 4) {
                // "6.5", and "6,5" as komi is printed in much of Europe.
                ++i;
                // The first decimal is worth 10 hundredths and the second 1, so "6.75" gives 600 +
                // 70 + 5 = 675; a third digit finds scale at 0 and fails.
                int64_t scale = 10;
                while (i < v.size() && isdigitchar(v[i])) {
                    if (scale == 0)
                        return false;
                    t.value += (v[i] - '0') * scale;
                    scale /= 10;
                    ++i;
                }
                t.whole = false;
            } else if (size_t n = i < v.size() ? halfat(v, i) : 0) {
                t.value += 50;
                t.whole = false;
                i += n;
            } else if (v.compare(i, 4, " 1/2") == 0 && t.digits > 0) {
                t.value += 50;
                t.whole = false;
                i += 4;
            }
            // Letters stuck to a number become its suffix ("14th" gives "th", "3h" gives "h"), and
            // the readers judge whether it fits.
            while (i < v.size() && isletter(v[i]))
                t.suffix += lower(v[i++]);
            tokens.push_back(t);
            continue;
        }
        if (isletter(c)) {
            // Hyphens and apostrophes inside a run of letters stay in the word; hyphens at its end
            // are dropped.
            while (i < v.size() && (isletter(v[i]) || v[i] == '-' || v[i] == '\''))
                t.text += lower(v[i++]);
            while (!t.text.empty() && t.text.back() == '-')
                t.text.pop_back();
            tokens.push_back(t);
            continue;
        }
        if (c == '-' || c == ',' || c == '+' || c == '?' || c == '/' || c == '&' || c == ';') {
            t.kind = Token::MARK;
            t.text = c == '&' ? "and" : std::string(1, c);
            if (c == '&')
                t.kind = Token::WORD;
            tokens.push_back(t);
            ++i;
            continue;
        }
        // Any other character, such as a non-ASCII byte that is neither a dash nor a half, makes
        // the whole value unreadable.
        return false;
    }
    return true;
}

// Exact match only, so the listed words must be lower case, as tokenize makes every word.
bool isword(const Token& t, std::initializer_list<const char*> words)
{
    if (t.kind != Token::WORD)
        return false;
    for (const char* w : words)
        if (t.text == w)
            return true;
    return false;
}

bool ismark(const Token& t, const char* mark) { return t.kind == Token::MARK && t.text == mark; }

// Prints hundredths as a decimal without trailing zeros: 650 gives "6.5", 675 "6.75", 605 "6.05",
// 700 "7", and -50 "-0.5".
std::string hundredths(int64_t value)
{
    std::string out = value < 0 ? "-" : "";
    const int64_t magnitude = value < 0 ? -value : value;
    out += std::to_string(magnitude / 100);
    const int64_t fraction = magnitude % 100;
    if (fraction != 0) {
        out += '.';
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            out += static_cast<char>('0' + fraction % 10);
    }
    return out;
}

// ---- Dates ----

int monthof(const std::string& word)
{
    static const char* const NAMES[12] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    // Takes the full name, or a prefix of at least three letters that is shorter than it: "apr"
    // and "sept" work, "ma" gives 0, and "mar" cannot match "may".
    for (int m = 0; m < 12; ++m) {
        const std::string name = NAMES[m];
        if (word == name || (word.size() >= 3 && word.size() < name.size() && name.compare(0, word.size(), word) == 0))
            return m + 1;
    }
    return 0;
}

// While reading, a year or month of 0 is not known yet. A month of 0 that is still there at the
// end, with no day, means the whole year.
struct PrintedDay {
    int year = 0;
    int month = 0;
    int day = 0; // 0: the whole month
};

// "April 14-15, 1957", "14 and 15 April 1957", "April 30 - May 2, 1957",
// "April 1957", "1957": the days in order, each with its month and year.
bool readdays(const std::vector<Token>& tokens, std::vector<PrintedDay>& days)
{
    // The dates as typed, a dash or "to" before those that end a range.
    struct Typed {
        PrintedDay date;
        bool rangeEnd = false;
    };
    std::vector<Typed> typed;
    bool range = false;
    int month = 0;            // the month named last
    bool dayFirst = false;    // "14 April": days wait for the month after them
    size_t waiting = 0;       // typed[waiting ..] wait for their month (dayFirst) or year
    size_t undated = 0;       // typed[undated ..] wait for their year
    bool sawDay = false, sawMonth = false;
    // Traced on "April 14-15, 1957": April pushes {0,4,0}; 14 fills its day; the dash sets range;
    // 15 pushes {0,4,15} as a range end; 1957 dates both entries. That gives 1957-04-14 and
    // 1957-04-15.
    for (const Token& t : tokens) {
        if (t.kind == Token::MARK) {
            if (ismark(t, "-"))
                range = true;
            else if (!ismark(t, ","))
                return false;
            continue;
        }
        if (t.kind == Token::WORD) {
            if (isword(t, {"to", "through", "till", "until"})) {
                range = true;
                continue;
            }
            if (isword(t, {"and", "the", "of", "on", "monday", "tuesday", "wednesday", "thursday", "friday",
                           "saturday", "sunday", "mon", "tue", "tues", "wed", "thu", "thur", "thurs", "fri", "sat",
                           "sun"}))
                continue;
            const int m = monthof(t.text);
            if (m == 0)
                return false;
            // The first month named after a day makes the whole text day-first, as in "14 and 15
            // April 1957", where both days wait for April.
            if (!sawMonth && sawDay)
                dayFirst = true;
            sawMonth = true;
            month = m;
            // Either the waiting days take this month, or the month starts an entry of its own.
            if (dayFirst && waiting < typed.size()) {
                for (size_t k = waiting; k < typed.size(); ++k)
                    typed[k].date.month = m;
                waiting = typed.size();
            } else if (!dayFirst || waiting == typed.size()) {
                // A month with no days of its own yet: the whole month, until a day fills it.
                typed.push_back(Typed{PrintedDay{0, m, 0}, range});
            }
            range = false;
            continue;
        }
        if (!t.whole ||
            (!t.suffix.empty() && t.suffix != "st" && t.suffix != "nd" && t.suffix != "rd" && t.suffix != "th"))
            return false;
        const int n = static_cast<int>(t.value / 100);
        // A four-digit number with no suffix is a year and dates every entry from undated on. When
        // none is waiting it is an entry of its own, so "1956-1957" yields two whole years.
        if (t.digits == 4 && t.suffix.empty()) {
            if (undated == typed.size())
                typed.push_back(Typed{PrintedDay{n, 0, 0}, range});
            for (size_t k = undated; k < typed.size(); ++k)
                typed[k].date.year = n;
            undated = waiting = typed.size();
            range = false;
            continue;
        }
        // Anything else must be a day of 1 to 31 with at most two digits.
        if (t.digits > 2 || n < 1 || n > 31)
            return false;
        sawDay = true;
        // A day right after a whole-month entry that has no year yet fills that entry instead of
        // adding one, and it keeps the entry's range flag.
        if (!dayFirst && month != 0 && !typed.empty() && typed.back().date.month == month &&
            typed.back().date.day == 0 && typed.back().date.year == 0) {
            typed.back().date.day = n;
            typed.back().rangeEnd = typed.back().rangeEnd || range;
        } else {
            // Day-first, or before any month is named, the day gets month 0 until a later month
            // name reaches it.
            typed.push_back(Typed{PrintedDay{0, dayFirst || month == 0 ? 0 : month, n}, range});
        }
        range = false;
    }
    // A dash or "to" with nothing after it fails, as does text that names no date.
    if (range || typed.empty())
        return false;
    // Each date needs a year, and a day needs a month that holds it according to daysinmonth.
    for (const Typed& t : typed)
        if (t.date.year == 0 || (t.date.day > 0 && t.date.month == 0) || t.date.month > 12 ||
            (t.date.month > 0 && t.date.day > daysinmonth(t.date.year, t.date.month)))
            return false;
    // A range end is filled in with every day, month or year between it and the entry before.
    // "April 30 - May 2, 1957" steps 04-30 → 05-01 → 05-02.
    for (size_t k = 0; k < typed.size(); ++k) {
        const PrintedDay to = typed[k].date;
        if (typed[k].rangeEnd && k > 0) {
            PrintedDay from = typed[k - 1].date;
            // A range runs between two days, or two months, of one shape.
            if ((from.day == 0) != (to.day == 0) || (from.month == 0) != (to.month == 0))
                return false;
            for (int step = 0;; ++step) {
                // A range of more than 400 steps is refused, which also bounds the loop.
                if (step > 400)
                    return false;
                if (from.day > 0) {
                    if (++from.day > daysinmonth(from.year, from.month)) {
                        from.day = 1;
                        if (++from.month > 12) {
                            from.month = 1;
                            ++from.year;
                        }
                    }
                } else if (from.month > 0) {
                    if (++from.month > 12) {
                        from.month = 1;
                        ++from.year;
                    }
                } else {
                    ++from.year;
                }
                // Stepping past the end means the range runs backwards, or the two ends do not
                // line up, so the text is refused.
                if (from.year > to.year || (from.year == to.year && (from.month > to.month ||
                                                                      (from.month == to.month && from.day > to.day))))
                    return false;
                if (from.year == to.year && from.month == to.month && from.day == to.day)
                    break;
                days.push_back(from);
            }
        }
        days.push_back(to);
    }
    return true;
}

// Two digits, enough for the months and days here, which are at most 31.
std::string two(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// In DT's form: each date leaves out what it shares with the one before.
std::string sgfdays(const std::vector<PrintedDay>& days)
{
    std::string out;
    for (size_t k = 0; k < days.size(); ++k) {
        const PrintedDay& d = days[k];
        const PrintedDay* before = k > 0 ? &days[k - 1] : nullptr;
        const bool sameShape = before != nullptr && (before->month == 0) == (d.month == 0) &&
                               (before->day == 0) == (d.day == 0);
        if (k > 0)
            out += ',';
        // Within one year, a date of the same shape as the one before drops the year, and drops
        // the month as well when it is shared. Days 04-30, 05-01, 05-02 of 1957 come out as
        // "1957-04-30,05-01,02".
        if (sameShape && before->year == d.year && d.month > 0) {
            if (d.day > 0 && before->month == d.month)
                out += two(d.day);
            else
                out += d.day > 0 ? two(d.month) + "-" + two(d.day) : two(d.month);
            continue;
        }
        out += std::to_string(d.year);
        if (d.month > 0)
            out += "-" + two(d.month);
        if (d.day > 0)
            out += "-" + two(d.day);
    }
    return out;
}

std::string printeddate(const std::vector<Token>& tokens)
{
    std::vector<PrintedDay> days;
    if (!readdays(tokens, days))
        return "";
    return sgfdays(days);
}

// ---- Numbers: komi, scores, time ----

// "5½", "6 1/2", "half a point", "6.5 points": hundredths; false when it is no such number.
bool readpoints(const std::vector<Token>& tokens, size_t from, int64_t& value)
{
    size_t k = from;
    bool negative = false;
    if (k < tokens.size() && ismark(tokens[k], "-")) {
        negative = true;
        ++k;
    }
    if (k < tokens.size() && isword(tokens[k], {"half"})) {
        value = 50;
        ++k;
        if (k < tokens.size() && isword(tokens[k], {"a"}))
            ++k;
    } else if (k < tokens.size() && tokens[k].kind == Token::NUMBER &&
               (tokens[k].suffix.empty() || tokens[k].suffix == "pts" || tokens[k].suffix == "points")) {
        value = tokens[k].value;
        ++k;
        if (k + 1 < tokens.size() && isword(tokens[k], {"and"}) && isword(tokens[k + 1], {"a"}) &&
            k + 2 < tokens.size() && isword(tokens[k + 2], {"half"})) {
            value += 50;
            k += 3;
        }
    } else {
        return false;
    }
    if (negative)
        value = -value;
    while (k < tokens.size() && isword(tokens[k], {"point", "points", "pts", "pt", "moku"}))
        ++k;
    return k == tokens.size();
}

// "none", "no" and "no komi" mean 0; any other komi must read as points, so "5½" gives "5.5".
std::string printedkomi(const std::vector<Token>& tokens)
{
    if (tokens.size() == 1 && isword(tokens[0], {"none", "no"}))
        return "0";
    if (tokens.size() == 2 && isword(tokens[0], {"no"}) && isword(tokens[1], {"komi"}))
        return "0";
    int64_t value = 0;
    return readpoints(tokens, 0, value) ? hundredths(value) : "";
}

// "10 hours each", "1 hour 30 minutes", "90 min", "3h", "1½ hours": seconds.
std::string printedtime(const std::vector<Token>& tokens)
{
    int64_t seconds = 0;
    bool any = false;
    // Each number is scaled by its unit, taken from its suffix or else from the next word. "1 hour
    // 30 minutes" gives 3600 + 1800 = 5400, and "1½ hours" gives 150 * 3600 / 100 = 5400.
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (isword(t, {"each", "per", "player", "side", "apiece", "for", "and", "a"}) || ismark(t, ","))
            continue;
        if (t.kind != Token::NUMBER)
            return "";
        std::string unit = t.suffix;
        if (unit.empty() && k + 1 < tokens.size() && tokens[k + 1].kind == Token::WORD)
            unit = tokens[++k].text;
        int64_t scale = 0;
        if (unit == "h" || unit == "hr" || unit == "hrs" || unit == "hour" || unit == "hours")
            scale = 3600;
        else if (unit == "m" || unit == "min" || unit == "mins" || unit == "minute" || unit == "minutes")
            scale = 60;
        else if (unit == "s" || unit == "sec" || unit == "secs" || unit == "second" || unit == "seconds")
            scale = 1;
        else
            return "";
        // A number above a million units is refused, which keeps t.value * scale within int64_t; a
        // fraction of a second is cut off by the division.
        if (t.value > INT64_C(1000000) * 100)
            return "";
        seconds += t.value * scale / 100;
        any = true;
    }
    return any ? std::to_string(seconds) : "";
}

// ---- Results ----

// The how of a result after "B+": R, T, F, a score or nothing; false for none of them.
bool readhow(const std::vector<Token>& tokens, size_t k, std::string& how)
{
    if (k == tokens.size()) {
        how.clear();
        return true;
    }
    if (isword(tokens[k], {"by", "on", "with"}))
        ++k;
    if (k == tokens.size())
        return false;
    if (k + 1 == tokens.size() && isword(tokens[k], {"r", "res", "resign", "resignation", "resigns", "resigned"})) {
        how = "R";
        return true;
    }
    if (k + 1 == tokens.size() && isword(tokens[k], {"t", "time", "timeout"})) {
        how = "T";
        return true;
    }
    if (k + 1 == tokens.size() && isword(tokens[k], {"f", "forfeit", "default"})) {
        how = "F";
        return true;
    }
    int64_t value = 0;
    // A score must be positive, so "B+0" is no result.
    if (!readpoints(tokens, k, value) || value <= 0)
        return false;
    how = hundredths(value);
    return true;
}

// "jigo" and similar give 0; otherwise the first word names the side, "+" or a word like "wins"
// follows, and readhow reads the rest: "Black wins by 3.5 points" gives "B+3.5".
std::string printedresult(const std::vector<Token>& tokens)
{
    if (tokens.size() == 1 && isword(tokens[0], {"jigo", "draw", "tie", "drawn"}))
        return "0";
    if (tokens.size() == 1 && isword(tokens[0], {"void"}))
        return "Void";
    if (tokens.size() == 2 && isword(tokens[0], {"no"}) && isword(tokens[1], {"result"}))
        return "Void";
    if (tokens.size() == 1 && (ismark(tokens[0], "?") || isword(tokens[0], {"unknown"})))
        return "?";
    if (tokens.empty() || !isword(tokens[0], {"b", "w", "black", "white"}))
        return "";
    // Both "b" and "black" begin with 'b'; "w" and "white" give W.
    const char winner = tokens[0].text[0] == 'b' ? 'B' : 'W';
    const char loser = winner == 'B' ? 'W' : 'B';
    size_t k = 1;
    // "Black resigned": the other side won.
    if (k + 1 == tokens.size() && isword(tokens[k], {"resigned", "resigns", "resign"}))
        return std::string(1, loser) + "+R";
    if (k < tokens.size() && (ismark(tokens[k], "+") || isword(tokens[k], {"won", "wins", "win", "wons"})))
        ++k;
    else
        return "";
    std::string how;
    if (!readhow(tokens, k, how))
        return "";
    return std::string(1, winner) + "+" + how;
}

} // namespace

// A typed value that factproblem finds no fault with comes back unchanged.
std::string printedfact(const char* id, const std::string& typed)
{
    if (factproblem(id, typed) == nullptr)
        return typed;
    std::vector<Token> tokens;
    if (!tokenize(typed, tokens))
        return "";
    std::string value;
    if (strcmp(id, "DT") == 0)
        value = printeddate(tokens);
    else if (strcmp(id, "KM") == 0)
        value = printedkomi(tokens);
    else if (strcmp(id, "RE") == 0)
        value = printedresult(tokens);
    else if (strcmp(id, "TM") == 0)
        value = printedtime(tokens);
    // An id with no reader, or a reading that factproblem still faults, gives the empty string.
    return !value.empty() && factproblem(id, value) == nullptr ? value : "";
}
