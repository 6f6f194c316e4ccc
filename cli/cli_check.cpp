#include "cli_check.h"

#include <cstdio>
#include <memory>
#include <new>

#include "kifu2sgf.h"
#include "kifu_check.h"
#include "kifu_log.h"

namespace {

// Holds what the reading logs, so that the layout of a file it refused can
// be reported first, then the reading's error with its place.
class HeldLog : public KifuLogSink {
public:
    explicit HeldLog(KifuLogSink& next) : m_next(next), m_previous(setkifulogsink(this)) {}
    ~HeldLog() override { setkifulogsink(m_previous); }
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    bool wants(KifuLogLevel level) const override { return m_next.wants(level); }
    void write(const KifuLogRecord& record) override
    {
        Held held{record, record.text, record.note ? record.note : "", record.note != nullptr};
        m_held.push_back(std::move(held));
    }
    // Passes what it holds on, in order.
    void release()
    {
        for (Held& held : m_held) {
            held.record.text = held.text.c_str();
            held.record.note = held.hasNote ? held.note.c_str() : nullptr;
            m_next.write(held.record);
        }
        m_held.clear();
    }

private:
    struct Held {
        KifuLogRecord record;
        std::string text, note;
        bool hasNote;
    };
    KifuLogSink& m_next;
    KifuLogSink* m_previous;
    std::vector<Held> m_held;
};

// The bytes of a file the reader refused, for the lenient reading; a file
// far larger than any diagram is read in part.
constexpr size_t LENIENT_MAX = 64 * 1024 * 1024;

std::string readbytes(FILE* stream)
{
    std::string bytes;
    char buffer[65536];
    size_t got;
    while (bytes.size() < LENIENT_MAX && (got = fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

void printfinding(const std::string& name, const KifuDiagram& diagram, const KifuFinding& finding, CheckFormat format)
{
    for (const KifuDiagnostic& line : diagnosefinding(diagram, finding)) {
        const std::string text =
            format == CheckFormat::JSON ? diagnosticjson(name, diagram, finding, line) : formatdiagnostic(name, line);
        fwrite(text.data(), 1, text.size(), stdout);
        putchar('\n');
    }
}

// Checks one file; returns its status.
int checkone(const std::string& file, CliLog& log, CheckFormat format)
{
    const bool fromStdin = file == "-";
    const std::string name = fromStdin ? "<stdin>" : file;
    log.SetFile(name);
    std::unique_ptr<KifuDiagram> diagram(new (std::nothrow) KifuDiagram);
    if (!diagram) {
        kifulogerror("out of memory reading the kifu file");
        return CHECK_UNREADABLE;
    }
    // Standard input is kept in a temporary file, to be read again if the
    // reader refuses it.
    std::unique_ptr<FILE, FileCloser> spool;
    if (fromStdin) {
        spool.reset(tmpfile());
        char buffer[65536];
        size_t got;
        while (spool && (got = fread(buffer, 1, sizeof buffer, stdin)) > 0)
            if (fwrite(buffer, 1, got, spool.get()) != got)
                spool.reset();
        if (!spool || ferror(stdin) || fflush(spool.get()) != 0) {
            kifulogerror("can't read the kifu file from standard input");
            return CHECK_UNREADABLE;
        }
        rewind(spool.get());
    }
    // The bytes after the diagram, for entries past its last point.
    std::string after;
    bool read;
    {
        HeldLog held(log);
        read = fromStdin ? readkifustream(spool.get(), *diagram, &after)
                         : readkifufile(file.c_str(), *diagram, &after);
        if (!read) {
            // What the layout says of the file, then why the reading stopped.
            std::unique_ptr<FILE, FileCloser> again(fromStdin ? nullptr : fopen(file.c_str(), "rb"));
            FILE* bytes = fromStdin ? spool.get() : again.get();
            if (bytes != nullptr && (!fromStdin || fseek(bytes, 0, SEEK_SET) == 0)) {
                try {
                    KifuDiagram layout;
                    for (const KifuFinding& finding : checkunreadablekifu(readbytes(bytes), layout.size))
                        printfinding(name, layout, finding, format);
                } catch (const std::bad_alloc&) {
                }
            }
            fflush(stdout);
        }
        held.release();
    }
    if (!read)
        return CHECK_UNREADABLE;
    std::vector<KifuFinding> findings;
    try {
        findings = checkkifu(*diagram, after);
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory checking the kifu file");
        return CHECK_UNREADABLE;
    }
    for (const KifuFinding& finding : findings)
        printfinding(name, *diagram, finding, format);
    return findings.empty() ? CHECK_CLEAN : CHECK_FINDINGS;
}

} // namespace

int checkfiles(const std::vector<std::string>& files, CliLog& log, CheckFormat format)
{
    int status = CHECK_CLEAN;
    for (const std::string& file : files) {
        const int one = checkone(file, log, format);
        if (one > status)
            status = one;
        // Findings that can't be written are no clean check.
        if (ferror(stdout))
            break;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        log.SetFile("");
        clierror("can't write the findings to standard output");
        return CHECK_UNREADABLE;
    }
    return status;
}
