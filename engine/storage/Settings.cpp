#include "engine/storage/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/bridge/Utf8.h"
#include "engine/core/Log.h"

// File format: one JSON object whose members are the keys, each holding a 32-bit signed
// integer, e.g. {"gold_quantity":10,"game_high_level":3}. Strict: valid UTF-8, no
// comments, no trailing commas, nothing after the object, no duplicate keys, no other
// value types.

namespace eng {

namespace {

constexpr const char* kFileName = "settings.json";
Settings* g_instance = nullptr;

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = (errno == ENOENT);
        return false;
    }
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

Settings* Settings::getInstance() {
    if (!g_instance) g_instance = new Settings();
    return g_instance;
}

void Settings::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool Settings::parse(const std::string& text, std::map<std::string, int32_t>& out) {
    out.clear();
    // The reader treats a NUL byte as the end of the text; JSON never holds a raw one.
    if (text.find('\0') != std::string::npos) return false;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    std::map<std::string, int32_t> values;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsInt()) return false;   // IsInt: an integer that fits 32 bits
        // "1.0" and "1e2" are doubles in the document, so IsInt already refuses them.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        // An escaped lone surrogate ("\udc00") decodes to bytes that are not UTF-8;
        // such a key could never be written back.
        if (!utf8::isValid(key)) return false;
        if (!values.emplace(std::move(key), int32_t(it->value.GetInt())).second) return false;
    }
    out = std::move(values);
    return true;
}

std::string Settings::serialize(const std::map<std::string, int32_t>& values) {
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartObject();
    for (const auto& kv : values) {
        // A key that is not valid UTF-8 could never be read back; leave it out.
        if (!utf8::isValid(kv.first)) continue;
        w.Key(kv.first.data(), rapidjson::SizeType(kv.first.size()));
        w.Int(kv.second);
    }
    w.EndObject();
    return std::string(sb.GetString(), sb.GetSize());
}

void Settings::openIn(const std::string& dir) {
    dir_ = dir.empty() ? std::string(".") : dir;
    path_ = dir_ + "/" + kFileName;
    values_.clear();
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);

    std::string text;
    bool missing = false;
    if (!readWholeFile(path_, text, missing)) {
        if (missing) return;   // a first run: start empty
    } else if (parse(text, values_)) {
        return;
    }
    // Unreadable or malformed: keep it aside for inspection and start with defaults.
    const std::string aside = path_ + ".corrupt";
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        logOnce("settings-corrupt", "settings: '%s' is unreadable and could not be set aside (%s); starting empty",
                path_.c_str(), std::strerror(errno));
    } else {
        logOnce("settings-corrupt", "settings: '%s' is unreadable; kept as '%s', starting empty", path_.c_str(),
                aside.c_str());
    }
    values_.clear();
}

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setIntegerForKey(const std::string& key, int32_t value) { values_[key] = value; }

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::deleteKey(const std::string& key) { values_.erase(key); }

bool Settings::flush() {
    if (path_.empty()) {
        logOnce("settings-nowhere", "settings: no folder chosen; nothing written");
        return false;
    }
    const std::string text = serialize(values_);
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logOnce("settings-write", "settings: cannot write '%s': %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text.data(), text.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        logOnce("settings-write", "settings: cannot write '%s': %s", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is the commit point: readers see the old file or the new one, whole.
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        logOnce("settings-write", "settings: cannot replace '%s': %s", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
