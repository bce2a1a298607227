#pragma once
// UTF-8 checks shared by the JSON writers of the engine: text handed to a JSON writer
// must be well-formed, or the reader on the other side refuses the whole document.
#include <string>

namespace eng {
namespace utf8 {

// Length of the well-formed sequence starting at s[i] (no overlongs, no surrogates,
// at most U+10FFFF), or 0 when it is not one.
inline size_t sequenceLength(const std::string& s, size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    const unsigned c = p[i];
    size_t len;
    unsigned cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (n - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return len;
}

inline bool isValid(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t len = sequenceLength(s, i);
        if (!len) return false;
        i += len;
    }
    return true;
}

// The text with every ill-formed byte replaced by U+FFFD.
inline std::string sanitized(const std::string& s) {
    if (isValid(s)) return s;
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        const size_t len = sequenceLength(s, i);
        if (len) {
            out.append(s, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace utf8
}  // namespace eng
