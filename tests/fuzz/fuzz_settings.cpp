// libFuzzer target: the settings file reader. Any input must be either refused or
// read into values that write back and read again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t> values;
    if (!eng::Settings::parse(text, values)) {
        if (!values.empty()) std::abort();   // a refusal leaves nothing behind
        return 0;
    }
    std::map<std::string, int32_t> again;
    if (!eng::Settings::parse(eng::Settings::serialize(values), again) || again != values) std::abort();
    return 0;
}
