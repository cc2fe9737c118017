#pragma once
// Form fields of a POST, sent in the order they were added as
// application/x-www-form-urlencoded: UTF-8 bytes, letters, digits and
// "*-._" as they are, a space as "+", every other byte as %XX.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
public:
    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

    void AddField(std::string_view name, std::string_view value);
    void AddField(std::string_view name, int value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    // "a=1&b=x+y"
    std::string Encode() const;
    static std::string Escape(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
