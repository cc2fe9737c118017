#pragma once
// Plain file operations that report failures instead of throwing.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quellix {

class FileUtils {
public:
    static std::string GetRootDirectory();
    // Empty on any error, a missing folder included.
    static std::vector<std::string> GetFiles(std::string_view path);
    // Makes the folder that would hold the file `path`, with its parents.
    static void CreateDirectory(std::string_view path);
    // Up to and including the last separator.
    static std::string GetDirectoryName(std::string_view path);
    static bool IsDirectoryExist(std::string_view path);
    static bool IsFileExist(std::string_view path);
    using DeleteCallback = std::function<void(bool, std::exception_ptr)>;
    static void Delete(std::string_view path, const DeleteCallback& callback = {});
};

}  // namespace Quellix
