/*
 * Refuses a path that resolves to the kifu file, then writes the whole record through
 * FileReplacement and commits it, logging each failure.
 */
#include "record_output.h"

#include <cstring>

#include "kifu_log.h"

bool RecordOutput::open(const FileIdentity& kifu)
{
    if (m_file.isfile(kifu)) {
        kifulogerror("sgf file %s is the kifu file itself", m_path.c_str());
        return false;
    }
    if (!m_file.open()) {
        kifulogerror("can't open sgf file %s", m_path.c_str());
        return false;
    }
    return true;
}

bool RecordOutput::write(const std::string& record)
{
    if (fwrite(record.data(), 1, record.size(), m_file.stream()) == record.size() && m_file.commit())
        return true;
    // A nonzero refusal means the in-place write was refused, as on a full disk, with the old
    // record kept whole.
    if (m_file.refusal() != 0)
        kifulogerror("can't write sgf file %s: %s; it is left as it was", m_path.c_str(), strerror(m_file.refusal()));
    else
        kifulogerror("can't write sgf file %s", m_path.c_str());
    return false;
}
