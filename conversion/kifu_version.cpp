/*
 * Defines the program's name and version strings that kifu_version.h declares.
 */
#include "kifu_version.h"

const char KIFU_NAME[] = "Tovaline";
const char KIFU_VERSION[] = "v0.51";
