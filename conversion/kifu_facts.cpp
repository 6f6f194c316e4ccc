/*
 * Turns the keys of @info lines into SGF property ids and checks their values against the FF[4]
 * forms. factid folds case and blanks and looks the key up in KEYS, by id or by English name.
 * factproblem chooses a check by id: isdate for DT, isresult for RE and isreal for KM and TM.
 */
#include "kifu_facts.h"

#include <cstring>

namespace {

struct FactKey {
    const char* id;
    const char* names[3]; // as people write them, lower case, nullptr-ended
};

// factid returns the first entry that matches, searching in this order.
const FactKey KEYS[] = {
    {"DT", {"date", nullptr}},
    {"EV", {"event", nullptr}},
    {"RO", {"round", nullptr}},
    {"PC", {"place", nullptr}},
    {"RE", {"result", nullptr}},
    {"KM", {"komi", nullptr}},
    {"RU", {"rules", nullptr}},
    {"SO", {"source", nullptr}},
    {"BR", {"black rank", nullptr}},
    {"WR", {"white rank", nullptr}},
    {"GN", {"game name", nullptr}},
    {"AN", {"annotator", nullptr}},
    {"US", {"entered by", nullptr}},
    {"TM", {"time limits", "time limit", nullptr}},
    {"OT", {"overtime", nullptr}},
    {"BT", {"black team", nullptr}},
    {"WT", {"white team", nullptr}},
    {"ON", {"opening", nullptr}},
    {"CP", {"copyright", nullptr}},
    {"CA", {"charset", "character set", nullptr}},
};

// Only ASCII letters are folded; bytes of UTF-8 characters pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// FF[4] Real: [+-] digits, then optionally "." and digits.
bool isreal(const std::string& v, size_t from = 0)
{
    size_t i = from;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        ++i;
    size_t digits = i;
    while (i < v.size() && isdigitchar(v[i]))
        ++i;
    // At least one digit must come before any point: ".5" and "+" are refused.
    if (i == digits)
        return false;
    if (i < v.size() && v[i] == '.') {
        size_t fraction = ++i;
        while (i < v.size() && isdigitchar(v[i]))
            ++i;
        // A point must have digits after it: "6." is refused, "6.5" accepted.
        if (i == fraction)
            return false;
    }
    return i == v.size();
}

// Reads exactly count digits at v[i]; -1 when they aren't there.
int digitsat(const std::string& v, size_t i, size_t count)
{
    // A date too short for the digits it needs is refused here, not read past its end.
    if (i + count > v.size())
        return -1;
    int value = 0;
    for (size_t k = 0; k < count; ++k) {
        if (!isdigitchar(v[i + k]))
            return -1;
        value = value * 10 + (v[i + k] - '0');
    }
    return value;
}

// FF[4] DT: ISO dates, a list joined by ',', "YYYY", "YYYY-MM" or
// "YYYY-MM-DD" first; after it a date may leave out what it shares with the
// one before: "1996-05-06,07" is the 6th and the 7th, "1996-05,06" May and
// June, "1996-12-31,1997-01-01" a full date again.
bool isdate(const std::string& v)
{
    // Carried from one date to the next, so that a shortened date takes its year and month from
    // the one before.
    int year = 0, month = 0;
    int parts = 0; // of the date before: 1 year, 2 month, 3 day
    size_t i = 0;
    for (bool first = true;; first = false) {
        size_t end = v.find(',', i);
        if (end == std::string::npos)
            end = v.size();
        const std::string date = v.substr(i, end - i);
        int y = year, m = month, d = 0, p = 0;
        if (date.size() >= 4 && digitsat(date, 0, 4) >= 0 && (date.size() == 4 || date[4] == '-')) {
            y = digitsat(date, 0, 4);
            p = 1;
            if (date.size() > 4) {
                // After "YYYY-" the date must be seven bytes or exactly ten: "1996-5" is refused.
                if (date.size() < 7 || (m = digitsat(date, 5, 2)) < 0)
                    return false;
                p = 2;
                if (date.size() > 7) {
                    if (date.size() != 10 || date[7] != '-' || (d = digitsat(date, 8, 2)) < 0)
                        return false;
                    p = 3;
                }
            }
        } else if (!first && date.size() == 5 && date[2] == '-' && parts == 3) {
            m = digitsat(date, 0, 2);
            d = digitsat(date, 3, 2);
            if (m < 0 || d < 0)
                return false;
            p = 3;
        } else if (!first && date.size() == 2 && parts >= 2) {
            const int n = digitsat(date, 0, 2);
            if (n < 0)
                return false;
            // The two digits replace the last part that the date before gave: a day after a full
            // date, a month after "YYYY-MM".
            if (parts == 3)
                d = n;
            else
                m = n;
            p = parts;
        } else {
            return false;
        }
        if (p >= 2 && (m < 1 || m > 12))
            return false;
        // The day is checked in the year and month it inherits: "1996-02-28,29" passes, since 1996
        // is a leap year, but "1997-02-28,29" fails.
        if (p == 3 && (d < 1 || d > daysinmonth(y, m)))
            return false;
        year = y;
        month = m;
        parts = p;
        // A trailing comma leaves an empty date, which no branch accepts.
        if (end == v.size())
            return true;
        i = end + 1;
    }
}

// FF[4] RE: "0" or "Draw", "B+" or "W+" with a score, R or Resign, T or
// Time, F or Forfeit, or nothing; "Void"; "?".
bool isresult(const std::string& v)
{
    // Case matters: "draw" is refused.
    if (v == "0" || v == "Draw" || v == "Void" || v == "?")
        return true;
    if (v.size() < 2 || (v[0] != 'B' && v[0] != 'W') || v[1] != '+')
        return false;
    const std::string how = v.substr(2);
    // The score must be unsigned: "B+2.5" is accepted, "B+-1" is not.
    return how.empty() || how == "R" || how == "Resign" || how == "T" || how == "Time" || how == "F" ||
           how == "Forfeit" || (isreal(how) && how[0] != '+' && how[0] != '-');
}

} // namespace

int daysinmonth(int year, int month)
{
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 1900 gives 28 days, 2000 gives 29.
    // month must be 1 to 12; isdate checks it first.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && !leap ? 28 : DAYS[month - 1];
}

const char* factid(const std::string& key)
{
    std::string name;
    for (char c : key) {
        // Runs of blanks count as one space.
        if (c == ' ' || c == '\t') {
            // Leading blanks are dropped, and each run of blanks inside becomes one space: " Black
            // \t Rank" becomes "black rank".
            if (!name.empty() && name.back() != ' ')
                name += ' ';
            continue;
        }
        name += lower(c);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (const FactKey& k : KEYS) {
        // A two-letter key is compared with the id itself, in any case: "dt" and "Dt" both give
        // "DT".
        if (name.size() == 2 && lower(k.id[0]) == name[0] && lower(k.id[1]) == name[1])
            return k.id;
        for (const char* const* n = k.names; *n != nullptr; ++n)
            if (name == *n)
                return k.id;
    }
    return nullptr;
}

const char* factproblem(const char* id, const std::string& value)
{
    // This runs before any format check, so an empty DT is reported as having no value.
    if (value.empty())
        return "has no value";
    if (strcmp(id, "DT") == 0 && !isdate(value))
        return "is no date as SGF writes one: YYYY-MM-DD, or YYYY-MM or YYYY, several joined by commas "
               "(1846-09-11,14,15)";
    if (strcmp(id, "RE") == 0 && !isresult(value))
        return "is no result as SGF writes one: B+2.5, W+R (resigned), B+T (time), B+F (forfeit), B+ "
               "(no score given), 0 or Draw, Void, or ?";
    if (strcmp(id, "KM") == 0 && !isreal(value))
        return "is no number: komi is written 6.5, 0 or -5";
    if (strcmp(id, "TM") == 0 && !isreal(value))
        return "is no number: SGF gives the time limit in seconds (3600 for an hour each); put other forms "
               "under Overtime or in the comment";
    // Ids other than DT, RE, KM and TM accept any non-empty value.
    return nullptr;
}
