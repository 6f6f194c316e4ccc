#ifndef BYTE_READER_H
#define BYTE_READER_H

#include <cstdint>
#include <cstdio>

#include "kifu_location.h"

// Reads a stream byte by byte and knows the line and column of every byte.
// The stream is locked once for the whole reading, and with glibc its buffer
// is scanned in place through pointers held here, which the compiler keeps
// in registers; the stream's own pointer is brought up to date whenever the
// stream is used itself and when the reader goes. A byte given back is given
// back to the stream then, so the stream stands exactly where the reading
// stopped.
// A run of decimal digits as written: its leading zeros, then its
// significant digits, the first 18 as a value and the next 6 as they stand
// (for messages that show the number).
struct DigitRun {
    uint64_t magnitude = 0;
    int32_t zeros = 0;
    int32_t significant = 0;
    char spill[6];

    void add(unsigned digit) { add(digit, magnitude, zeros, significant); }
    // The same on copies held by the caller, which the compiler keeps in
    // registers.
    void add(unsigned digit, uint64_t& value, int32_t& leading, int32_t& count)
    {
        if (count == 0 && digit == 0)
            ++leading;
        else if (count++ < 18)
            value = value * 10 + digit;
        else if (count <= 24)
            spill[count - 19] = static_cast<char>('0' + digit);
    }
};

class ByteReader {
public:
    explicit ByteReader(FILE* stream) : m_stream(stream)
    {
        flockfile(m_stream);
#ifdef __GLIBC__
        m_next = m_chunk = reinterpret_cast<unsigned char*>(m_stream->_IO_read_ptr);
        m_end = reinterpret_cast<unsigned char*>(m_stream->_IO_read_end);
#endif
    }
    ~ByteReader()
    {
#ifdef __GLIBC__
        m_stream->_IO_read_ptr = reinterpret_cast<char*>(m_next);
#else
        if (m_held != NONE)
            ungetc(m_held, m_stream);
#endif
        funlockfile(m_stream);
    }
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    int get()
    {
        int c = rawget();
        // Line ends are the only bytes below 14 that need a look.
        if (static_cast<unsigned>(c) <= '\r')
            lineend(c);
        return c;
    }

    // Skips spaces, tabs and line ends; returns the first other byte, consumed.
    __attribute__((always_inline)) int skipseparators()
    {
        for (;;) {
#ifdef __GLIBC__
            // Local copies stay in registers; the members are brought up
            // to date before anything that reads them.
            unsigned char* next = m_next;
            unsigned char* const end = m_end;
            while (next < end) {
                int c = *next++;
                if (c == ' ' || c == '\t')
                    continue;
                m_next = next;
                if (c == '\n' || c == '\r') {
                    lineend(c);
                    continue;
                }
                return c;
            }
            m_next = next;
#endif
            int c = get();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return c;
        }
    }

    // Adds the run of decimal digits that comes next to run. Returns the
    // byte after them, consumed.
    __attribute__((always_inline)) int digits(DigitRun& run)
    {
        for (;;) {
#ifdef __GLIBC__
            unsigned char* next = m_next;
            unsigned char* const end = m_end;
            uint64_t magnitude = run.magnitude;
            int32_t zeros = run.zeros, significant = run.significant;
            while (next < end) {
                int c = *next++;
                unsigned digit = static_cast<unsigned>(c - '0');
                if (digit > 9) {
                    m_next = next;
                    run.magnitude = magnitude;
                    run.zeros = zeros;
                    run.significant = significant;
                    if (static_cast<unsigned>(c) <= '\r')
                        lineend(c);
                    return c;
                }
                run.add(digit, magnitude, zeros, significant);
            }
            m_next = next;
            run.magnitude = magnitude;
            run.zeros = zeros;
            run.significant = significant;
#endif
            int c = get();
            unsigned digit = static_cast<unsigned>(c - '0');
            if (digit > 9)
                return c;
            run.add(digit);
        }
    }

    // Gives back the byte just read; end of file gives back nothing.
    void unget(int c)
    {
        if (c == EOF)
            return;
        if (c == '\n' || c == '\r') {
            m_line = m_savedLine;
            m_lineStart = m_savedLineStart;
            m_crEnd = m_savedCrEnd;
        }
#ifdef __GLIBC__
        --m_next; // the byte is still in the buffer, just before m_next
#else
        --m_offset;
        m_held = c;
#endif
    }

    // The place of the next byte to be read.
    KifuLocation location() const
    {
        return KifuLocation{m_line, offset() - m_lineStart + 1};
    }
    // The place of c, the byte just read, when it is no line end; the place
    // of the end of the file when c is EOF.
    KifuLocation locationof(int c) const
    {
        KifuLocation at = location();
        if (c != EOF)
            --at.column;
        return at;
    }

private:
#ifdef __GLIBC__
    int64_t offset() const { return m_consumed + (m_next - m_chunk); }

    int rawget()
    {
        if (m_next < m_end)
            return *m_next++;
        return refill();
    }

    int refill()
    {
        m_consumed += m_next - m_chunk;
        m_stream->_IO_read_ptr = reinterpret_cast<char*>(m_next);
        int c = getc_unlocked(m_stream);
        m_next = reinterpret_cast<unsigned char*>(m_stream->_IO_read_ptr);
        m_end = reinterpret_cast<unsigned char*>(m_stream->_IO_read_end);
        // The byte just read stands before the stream's pointer.
        m_chunk = c == EOF ? m_next : m_next - 1;
        return c;
    }
#else
    int64_t offset() const { return m_offset; }

    int rawget()
    {
        int c = m_held;
        if (c == NONE)
            c = getc_unlocked(m_stream);
        m_held = NONE;
        if (c != EOF)
            ++m_offset;
        return c;
    }
#endif

    void lineend(int c)
    {
        if (c != '\n' && c != '\r')
            return;
        m_savedLine = m_line;
        m_savedLineStart = m_lineStart;
        m_savedCrEnd = m_crEnd;
        int64_t at = offset();
        // The LF of a CR LF ends no line of its own.
        if (c == '\r' || m_crEnd != at - 1)
            ++m_line;
        if (c == '\r')
            m_crEnd = at;
        m_lineStart = at;
    }

    FILE* m_stream;
#ifdef __GLIBC__
    // The unread part of the stream's buffer, and where this reader's view of
    // it began; bytes consumed before that.
    unsigned char* m_next = nullptr;
    unsigned char* m_end = nullptr;
    unsigned char* m_chunk = nullptr;
    int64_t m_consumed = 0;
#else
    static constexpr int NONE = EOF - 1;
    int m_held = NONE;
    int64_t m_offset = 0;
#endif
    int64_t m_lineStart = 0; // offset at which the current line starts
    int64_t m_crEnd = -1;    // offset just after the last CR
    int64_t m_line = 1;
    // As they were before the last line end, for giving it back.
    int64_t m_savedLine = 1;
    int64_t m_savedLineStart = 0;
    int64_t m_savedCrEnd = -1;
};

#endif
