#pragma once
// Logging. Desktop: SDL's log. Android: the system log. `logOnce` reports a given key
// (for example a missing asset name) only the first time.
#include <string>
#include <vector>

namespace eng {

void logDebug(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Returns true when it logged (first time for this key).
bool logOnce(const std::string& key, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Lines logged so far through any of the above (tests and the driver read it).
const std::vector<std::string>& loggedLines();
// Also forgets the keys logOnce has seen.
void clearLoggedLines();

}  // namespace eng
