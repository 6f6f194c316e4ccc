#ifndef UNPRIVILEGED_RUN_H
#define UNPRIVILEGED_RUN_H

#include <string>

#include "conversion_run.h"

// Root may write any file, so what a user's permissions decide is tried as
// nobody when the tests run as root, and as the tests' own user otherwise.
struct TestUser {
    unsigned uid;
    unsigned gid;
    bool dropped; // whether the conversion runs as someone other than the tests
};
TestUser unprivilegeduser();

// kifu2sgf run as that user, in a child process when it is somebody else.
Conversion convertunprivileged(const std::string& kifu, const std::string& sgf);

#endif
