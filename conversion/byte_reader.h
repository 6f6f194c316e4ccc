#ifndef BYTE_READER_H
#define BYTE_READER_H

#include <cstdio>

// Byte-by-byte reading of a stream that is locked once for the whole
// reading instead of once per byte. The one byte looked ahead is held here
// and only pushed back into the stream when the reader goes, so the stream
// then stands exactly where the reading stopped.
class ByteReader {
public:
    explicit ByteReader(FILE* stream) : m_stream(stream) { flockfile(m_stream); }
    ~ByteReader()
    {
        if (m_held != NONE)
            ungetc(m_held, m_stream);
        funlockfile(m_stream);
    }
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    int get()
    {
        if (m_held == NONE)
            return getc_unlocked(m_stream);
        int c = m_held;
        m_held = NONE;
        return c;
    }
    // Gives back the byte just read; end of file gives back nothing.
    void unget(int c)
    {
        if (c != EOF)
            m_held = c;
    }

private:
    static constexpr int NONE = EOF - 1;
    FILE* m_stream;
    int m_held = NONE;
};

#endif
