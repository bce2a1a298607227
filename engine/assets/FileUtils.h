#pragma once
// Reads assets from the asset root. A relative name is resolved under the root; an
// absolute path is read as is (level files given on the command line). Missing files
// give an empty optional, never an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return root_; }
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    // Overrides a relative asset name with another file (the driver's --level-file).
    void setOverride(const std::string& name, const std::string& path);
    void clearOverrides();

private:
    std::string root_ = "assets";
    std::vector<std::pair<std::string, std::string>> overrides_;
};

}  // namespace eng
