#ifndef TEMP_DIR_H
#define TEMP_DIR_H

#include <map>
#include <string>
#include <vector>

// A fresh folder under TMPDIR, removed with all it holds on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to name and returns its full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;
    // Everything under the folder, by path from it: a file's bytes, a
    // link's text as "-> text", a folder as "/".
    std::map<std::string, std::string> contents() const;

private:
    std::string m_path;
};

// The whole content of a file; an empty string when it can't be read.
std::string readfile(const std::string& path);
bool fileexists(const std::string& path);

#endif
