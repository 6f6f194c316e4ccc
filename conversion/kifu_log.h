#ifndef KIFU_LOG_H
#define KIFU_LOG_H

// printf-style logging of the conversion's messages through wxWidgets' log.
// The arguments are bytes (paths, characters from the file); they are shown
// in the locale's encoding where they are valid there, byte by byte otherwise.
void kifulogerror(const char* format, ...) __attribute__((format(printf, 1, 2)));
void kifulogmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
