#ifndef PRINTED_FACTS_H
#define PRINTED_FACTS_H

#include <string>

// A fact as a book prints it, in the form FF[4] writes it: dates in English
// words ("April 14-15, 1957" is 1957-04-14,15), halves ("5½", "6 1/2"),
// results in words ("White won by resignation" is W+R), time limits in
// hours and minutes ("10 hours each" is 36000). id is the property
// (DT, RE, KM, TM); any other is written as typed. Empty when the value
// can't be written as FF[4] wants it.
std::string printedfact(const char* id, const std::string& typed);

#endif
