#ifndef BYTE_READER_H
#define BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kifu_location.h"
#include "line_end.h"
#include "platform.h"

// Reads a stream, or bytes in memory, byte by byte and knows the line and
// column of every byte. Either way the reader scans a span of bytes in
// place through pointers held here, which the compiler keeps in registers:
// the bytes in memory are one span; with glibc a stream's span is its
// buffer, which the stream is locked for once for the whole reading, and
// the stream's own pointer is brought up to date whenever the stream is
// used itself and when the reader goes; other C libraries hand the stream
// over one byte at a time. A byte given back is given back to the stream
// then, so the stream stands exactly where the reading stopped.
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
        lockstream(m_stream);
#ifdef __GLIBC__
        m_next = m_chunk = reinterpret_cast<const unsigned char*>(m_stream->_IO_read_ptr);
        m_end = reinterpret_cast<const unsigned char*>(m_stream->_IO_read_end);
#endif
    }
    // Reads the size bytes at bytes, which must outlive the reader.
    ByteReader(const unsigned char* bytes, size_t size) : m_next(bytes), m_end(bytes + size), m_chunk(bytes) {}
    ~ByteReader()
    {
        if (m_stream == nullptr)
            return;
#ifdef __GLIBC__
        m_stream->_IO_read_ptr = reinterpret_cast<char*>(const_cast<unsigned char*>(m_next));
#else
        if (m_next < m_end)
            ungetc(*m_next, m_stream);
#endif
        unlockstream(m_stream);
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
            // Local copies stay in registers; the members are brought up
            // to date before anything that reads them.
            const unsigned char* next = m_next;
            const unsigned char* const end = m_end;
            while (next < end) {
                int c = *next++;
                if (c == ' ') {
                    // A grid typed in columns pads its entries with runs of blanks.
                    next = skipblankrun(next, end);
                    continue;
                }
                if (c == '\t')
                    continue;
                m_next = next;
                if (c == '\n' || c == '\r') {
                    lineend(c);
                    continue;
                }
                return c;
            }
            m_next = next;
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
            const unsigned char* next = m_next;
            const unsigned char* const end = m_end;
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
            int c = get();
            unsigned digit = static_cast<unsigned>(c - '0');
            if (digit > 9)
                return c;
            run.add(digit);
        }
    }

    // The bytes after the one just read that the span at hand holds, for a
    // reader that looks ahead in place and then takes what it read with
    // skipto(); they end at aheadend(), which is no end of the file.
    const unsigned char* ahead() const { return m_next; }
    const unsigned char* aheadend() const { return m_end; }
    // Takes the bytes looked at up to to, which hold no line end.
    void skipto(const unsigned char* to) { m_next = to; }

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
        --m_next; // the byte is still in the span, just before m_next
    }

    // The place of the next byte to be read.
    KifuLocation location() const
    {
        return KifuLocation{m_line, offset() - m_lineStart + 1};
    }
    // Whether the byte just read was a CR, whose LF would end no line of its own.
    bool aftercr() const { return m_crEnd == offset(); }
    // The place of c, the byte just read, when it is no line end; the place
    // of the end of the file when c is EOF.
    KifuLocation locationof(int c) const
    {
        KifuLocation at = location();
        if (c != EOF)
            --at.column;
        return at;
    }
    // Bytes consumed since the reader began.
    int64_t offset() const { return m_consumed + (m_next - m_chunk); }

private:
    // The first byte from next on that is no blank, or end: eight bytes a
    // step while they are all blanks.
    static const unsigned char* skipblankrun(const unsigned char* next, const unsigned char* end)
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        constexpr uint64_t BLANKS = 0x2020202020202020ull;
        while (end - next >= 8) {
            uint64_t word;
            memcpy(&word, next, sizeof word);
            const uint64_t other = word ^ BLANKS;
            if (other != 0)
                return next + __builtin_ctzll(other) / 8;
            next += 8;
        }
#endif
        while (next < end && *next == ' ')
            ++next;
        return next;
    }

    int rawget()
    {
        if (m_next < m_end)
            return *m_next++;
        return refill();
    }

    // The span is used up: the stream's next byte, or EOF at the end of
    // the bytes in memory.
    int refill()
    {
        if (m_stream == nullptr)
            return EOF;
        m_consumed += m_next - m_chunk;
#ifdef __GLIBC__
        m_stream->_IO_read_ptr = reinterpret_cast<char*>(const_cast<unsigned char*>(m_next));
        int c = getlocked(m_stream);
        m_next = reinterpret_cast<const unsigned char*>(m_stream->_IO_read_ptr);
        m_end = reinterpret_cast<const unsigned char*>(m_stream->_IO_read_end);
        // The byte just read stands before the stream's pointer.
        m_chunk = c == EOF ? m_next : m_next - 1;
#else
        int c = getlocked(m_stream);
        // A span of the one byte, so that it can be given back.
        m_byte = static_cast<unsigned char>(c);
        m_chunk = &m_byte;
        m_end = c == EOF ? m_chunk : m_chunk + 1;
        m_next = m_end;
#endif
        return c;
    }

    void lineend(int c)
    {
        if (!islineend(c))
            return;
        m_savedLine = m_line;
        m_savedLineStart = m_lineStart;
        m_savedCrEnd = m_crEnd;
        int64_t at = offset();
        if (endsline(m_crEnd == at - 1 ? '\r' : 0, c))
            ++m_line;
        if (c == '\r')
            m_crEnd = at;
        m_lineStart = at;
    }

    FILE* m_stream = nullptr; // nullptr: the bytes in memory
    // The unread part of the span, and where this reader's view of it
    // began; bytes consumed before that.
    const unsigned char* m_next = nullptr;
    const unsigned char* m_end = nullptr;
    const unsigned char* m_chunk = nullptr;
    int64_t m_consumed = 0;
#ifndef __GLIBC__
    unsigned char m_byte = 0;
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
