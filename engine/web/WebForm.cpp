/*
 * Collects form fields as raw text and escapes them only when Encode builds the body, so fields()
 * shows them as they were added.
 */
#include "engine/web/WebForm.h"

namespace engine {

void WebForm::AddField(std::string_view name, std::string_view value) { fields_.emplace_back(name, value); }

void WebForm::AddField(std::string_view name, int value) { AddField(name, std::to_string(value)); }

std::string WebForm::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, which would make the shift below index outside kHex. As
        // unsigned, the byte 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
        if (plain) {
            escaped += c;
        } else if (byte == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // After the first field the body holds at least "=", so this test works even when a name
        // is empty.
        if (!body.empty()) body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

}  // namespace engine
