/*
 * Makes a folder with a fresh random name in the system's temporary folder, open only to its
 * owner, for tests to write, list and snapshot files in. Paths are kept as UTF-8 strings and
 * turned into filesystem paths by pathof at each call. The destructor gives owner permissions back
 * to every subfolder before removing the whole tree.
 */
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 on every system, as the conversion takes them.
fs::path pathof(const std::string& utf8) { return fs::u8path(utf8); }

} // namespace

// Under TMPDIR where it is set (temp_directory_path's rule on POSIX), the
// user's temporary folder on Windows; only its owner may enter it.
TempDir::TempDir()
{
    std::random_device random;
    // Up to 100 random names are tried: create_directory returns false when the name is taken, so
    // a clash just moves on, and only if every attempt fails does the constructor throw.
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        std::string name = "tovaline-test-";
        for (int i = 0; i < 6; ++i)
            name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        fs::path path = fs::temp_directory_path() / name;
        std::error_code error;
        if (fs::create_directory(path, error)) {
            // Replace sets exactly owner_all, which takes away any group or other bits the umask
            // left.
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
            m_path = path.generic_u8string();
        }
    }
    if (m_path.empty())
        throw std::runtime_error("can't make a temporary folder");
}

// Tests take permissions away from folders; every one of them is given back
// so that the whole tree can be removed.
TempDir::~TempDir()
{
    std::error_code ignored;
    // The root comes first, since the iterator can't enter a folder its owner may not read.
    fs::permissions(pathof(m_path), fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto entry = fs::recursive_directory_iterator(pathof(m_path), ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
        // Links to folders are skipped, so folders outside the tree keep their permissions.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(pathof(m_path), ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::string path = file(name);
    std::ofstream out(pathof(path), std::ios::binary);
    out << bytes;
    return path;
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(pathof(m_path)))
        result.push_back(entry.path().filename().u8string());
    // Directory order is unspecified, so the names are sorted to give a fixed order.
    std::sort(result.begin(), result.end());
    return result;
}

std::map<std::string, std::string> TempDir::contents() const
{
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(pathof(m_path))) {
        std::string name = entry.path().lexically_relative(pathof(m_path)).generic_u8string();
        // The link test comes first because is_directory follows a link to its target.
        if (entry.is_symlink())
            result[name] = "-> " + fs::read_symlink(entry.path()).generic_u8string();
        else if (entry.is_directory())
            result[name] = "/";
        else
            result[name] = readfile(entry.path().u8string());
    }
    return result;
}

std::string readfile(const std::string& path)
{
    std::ifstream in(pathof(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileexists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(pathof(path), ignored);
}
