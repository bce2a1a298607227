/*
 * Formats log messages, sends them to the platform's log and keeps a copy in memory. The public
 * functions all pass their arguments to emit, which writes the line out and appends it to lines().
 * logOnce first checks its key against onceKeys(), and clearLoggedLines empties both stores.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <SDL.h>
#endif

namespace eng {

namespace {

// Lines kept for tests and the driver; bounded so a long run cannot grow without end.
constexpr std::size_t kMaxLines = 4096;

std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}

std::set<std::string>& onceKeys() {
    static std::set<std::string> k;
    return k;
}

enum class Level { Debug, Info, Error };

void emit(Level level, const char* tag, const char* fmt, va_list ap) {
    char buf[1024];
    // Longer messages are cut to 1023 characters plus the terminator.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
#ifdef __ANDROID__
    const int prio = level == Level::Debug ? ANDROID_LOG_DEBUG : level == Level::Info ? ANDROID_LOG_INFO : ANDROID_LOG_ERROR;
    // Passed as an argument, not as the format, so a percent sign in the finished text is not read
    // as a directive.
    __android_log_print(prio, tag, "%s", buf);
#else
    if (level == Level::Error)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", tag, buf);
    else
        SDL_Log("%s: %s", tag, buf);
#endif
    auto& l = lines();
    // Drops the oldest 2048 lines in one go, so the costly shift of the vector happens once in a
    // while and not for each new line.
    if (l.size() >= kMaxLines) l.erase(l.begin(), l.begin() + kMaxLines / 2);
    l.push_back(std::string(tag) + ": " + buf);
}

}  // namespace

void logDebug(const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(Level::Debug, tag, fmt, ap);
    va_end(ap);
}

void logInfo(const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(Level::Info, tag, fmt, ap);
    va_end(ap);
}

void logError(const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(Level::Error, tag, fmt, ap);
    va_end(ap);
}

bool logOnce(const std::string& key, const char* fmt, ...) {
    // insert reports false for a key already present, which makes the set both the test and the
    // record.
    if (!onceKeys().insert(key).second) return false;
    va_list ap;
    va_start(ap, fmt);
    emit(Level::Info, "engine", fmt, ap);
    va_end(ap);
    return true;
}

const std::vector<std::string>& loggedLines() { return lines(); }

void clearLoggedLines() {
    lines().clear();
    onceKeys().clear();
}

}  // namespace eng
