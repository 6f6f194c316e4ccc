#ifndef LINE_END_H
#define LINE_END_H

// How every place in a kifu file is counted: CR LF, LF and a lone CR each
// end one line. An LF CR pair is an LF and then a lone CR, two line ends,
// as an editor that takes a lone CR for a line end (as this format does)
// shows it: the text after it stands two lines down.

inline bool islineend(int c) { return c == '\r' || c == '\n'; }

// Whether the line end c, read after the byte before, ends a line of its
// own: the LF of a CR LF does not.
inline bool endsline(int before, int c) { return c == '\r' || (c == '\n' && before != '\r'); }

#endif
