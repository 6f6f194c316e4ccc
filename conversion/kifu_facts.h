#ifndef KIFU_FACTS_H
#define KIFU_FACTS_H

#include <cstddef>
#include <string>

// The SGF property id of an @info key: the id itself or its English name
// ("Black rank", "komi"), in any case; nullptr for no known key.
const char* factid(const std::string& key);

// Why value is no FF[4] value for the property id ("DT": not an ISO date,
// say), or nullptr when it is one.
const char* factproblem(const char* id, const std::string& value);

// The days of month (1 to 12) in year, as the Gregorian calendar has them.
int daysinmonth(int year, int month);

#endif
