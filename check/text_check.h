#ifndef TEXT_CHECK_H
#define TEXT_CHECK_H

#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// The findings of the file's text, in file order: a byte-order mark that
// the reading dropped; the first byte of a text that is not UTF-8 when the
// file names no character set; each fact that FF[4] can't take, which the
// record keeps in its game comment.
std::vector<KifuFinding> checktext(const KifuDiagram& diagram);

// The character set that bytes, which are not UTF-8, are most likely typed
// in, as the CA line names it: "Shift_JIS", "GB18030", "EUC-KR" or
// "ISO-8859-1".
const char* likelycharset(const std::string& bytes);

} // namespace kifucheck

#endif
