#pragma once
// The key-value settings store: 32-bit integer values by string key, absent = default.
// flush() writes durably: a temporary file, fsync, rename over the old file, fsync the
// folder, so a crash or kill at any moment leaves the old or the new file, never a mix.
// A missing file starts empty; an unreadable one is set aside (renamed with a
// ".corrupt" suffix) and the store starts empty. Never throws.
#include <cstdint>
#include <map>
#include <string>

namespace eng {

class Settings {
public:
    static Settings* getInstance();
    static void destroyInstance();
    // Where the file lives: DIR/settings.json. Default: SDL's per-user pref folder.
    // Loads the file at once.
    void openIn(const std::string& dir);
    const std::string& filePath() const { return path_; }

    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    bool flush();  // false when the file could not be written (logged)
    const std::map<std::string, int32_t>& entries() const { return values_; }

    // The file format, exposed for tests and the fuzz target. parse() answers false on
    // anything malformed and leaves `out` empty.
    static bool parse(const std::string& text, std::map<std::string, int32_t>& out);
    static std::string serialize(const std::map<std::string, int32_t>& values);

private:
    Settings() = default;
    std::string dir_, path_;
    std::map<std::string, int32_t> values_;
};

}  // namespace eng
