/*
 * Turns asset names into paths and reads whole files into memory. Each lookup goes through the
 * same resolution: an override first, then an absolute path as given, then the asset root. The
 * single shared instance holds the root and the overrides, so changing either affects later reads.
 */
#include "engine/assets/FileUtils.h"

#include <SDL.h>
#include <sys/stat.h>

namespace eng {

namespace {

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// Reads a whole file through SDL's file layer, which also reaches the packaged assets
// on Android.
bool readAll(const std::string& path, std::vector<uint8_t>& out) {
#ifndef __ANDROID__
    // fopen succeeds on a folder here; only regular files are assets.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
#endif
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    out.clear();
    // Only a hint for reserving memory: SDL may report a negative size, so the loop reads until no
    // bytes come.
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) out.reserve(std::size_t(size));
    uint8_t buf[16384];
    for (;;) {
        const std::size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    SDL_RWclose(rw);
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    // Trailing slashes go, so "assets//" becomes "assets"; a lone "/" is kept.
    root_ = dir;
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Matches the exact name given, before the absolute check, so an absolute name can be
    // overridden too.
    for (const auto& o : overrides_) {
        if (o.first == name) return o.second;
    }
    if (isAbsolute(name) || root_.empty()) return name;
    return root_ + "/" + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    const std::string path = fullPathForFilename(name);
#ifndef __ANDROID__
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#else
    // Packaged assets are not plain files that stat could find, so existence is tested by opening.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
#endif
}

// An empty file gives an empty vector; only an empty name or a failed read gives no value.
std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!readAll(fullPathForFilename(name), bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Setting a name again replaces its path, so each name has one entry.
void FileUtils::setOverride(const std::string& name, const std::string& path) {
    for (auto& o : overrides_) {
        if (o.first == name) {
            o.second = path;
            return;
        }
    }
    overrides_.emplace_back(name, path);
}

void FileUtils::clearOverrides() { overrides_.clear(); }

}  // namespace eng
