#ifndef PROGRAM_MODULE_H
#define PROGRAM_MODULE_H

#include <string>

// A module of the program's own (the painter, the reader), loaded from a
// path relative to the running program's folder, which holds for the build
// folder, an install under any prefix and the Debian package alike. POSIX
// builds only.
struct ProgramModule {
    void* handle = nullptr;
    void* entry = nullptr; // the entry symbol, nullptr where the module has none
    std::string path;
};

// Opens the module at relative and looks up its entry; false with the
// reason in error when it can't be opened.
bool openprogrammodule(const char* relative, const char* entry, ProgramModule& module, std::string& error);

// For a module that turned out not to be this build's.
void closeprogrammodule(ProgramModule& module);

#endif
