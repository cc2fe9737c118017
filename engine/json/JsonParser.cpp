#include "engine/json/JsonParser.h"

#include "base/Exceptions.h"
#include "base/Utf.h"
#include "engine/json/JsonPath.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine::json {
namespace {

using Dom = nlohmann::detail::json_sax_dom_parser<Node>;

// Builds the tree through the library's own DOM builder, counting depth so
// that a too deep text stops at the first bracket past the limit.
class DepthLimitedSax {
public:
    DepthLimitedSax(Node& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Node::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(Node::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(Node::number_float_t value, const Node::string_t& text) {
        return dom_.number_float(value, text);
    }
    bool string(Node::string_t& value) { return dom_.string(value); }
    bool binary(Node::binary_t& value) { return dom_.binary(value); }
    bool key(Node::string_t& value) { return dom_.key(value); }
    bool start_object(std::size_t size) { return Enter() && dom_.start_object(size); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && dom_.start_array(size); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        errorPosition_ = position;
        errorText_ = error.what();
        return false;
    }

    bool DepthExceeded() const { return depthExceeded_; }
    std::size_t ErrorPosition() const { return errorPosition_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    bool Enter() {
        if (++depth_ > maxDepth_) {
            depthExceeded_ = true;
            return false;
        }
        return true;
    }

    Dom dom_;
    int maxDepth_;
    int depth_ = 0;
    bool depthExceeded_ = false;
    std::size_t errorPosition_ = 0;
    std::string errorText_;
};

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Quoted(char c) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned char>(c));
        return buffer;
    }
    return std::string(1, c);
}

// Runs only after the library has refused a text: walks the text up to the
// offending token (the part before it is valid JSON, so a plain tokenizer is
// enough) and describes the error as the package does, with path, line and
// position.
class ErrorLocator {
public:
    ErrorLocator(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    [[noreturn]] void ThrowSyntaxError(std::size_t libraryPosition, const std::string& libraryText) {
        Locate(OffendingToken(libraryPosition, libraryText), false);
        if (tokenStart_ >= text_.size()) Throw("Unexpected end when reading JSON.", text_.size());
        if (text_[tokenStart_] == '"' && libraryText.find("invalid string") != std::string::npos) {
            std::string message = StringMessage(libraryText);
            if (message.empty()) Throw("Unterminated string. Expected delimiter: \".", text_.size());
            if (message == "Bad JSON escape sequence." && libraryPosition >= 1 && libraryPosition <= text_.size()) {
                message = "Bad JSON escape sequence: \\" + Quoted(text_[libraryPosition - 1]) + ".";
            }
            Throw(message, libraryPosition);
        }
        Throw(TokenMessage(libraryText), tokenStart_ + 1);
    }

    // A NUL byte at `offset`, which the library takes for the end of the text.
    [[noreturn]] void ThrowNulError(std::size_t offset) {
        Locate(offset, false);
        if (tokenStart_ < offset && text_[tokenStart_] == '"') {
            Throw("Invalid string: Control character U+0000 (NUL) must be escaped to \\u0000.", offset + 1);
        }
        tokenStart_ = offset;
        Throw(TokenMessage(""), offset + 1);
    }

    [[noreturn]] void ThrowDepthError() {
        Locate(text_.size(), true);
        Throw("The reader's MaxDepth of " + std::to_string(maxDepth_) + " has been exceeded.", tokenStart_ + 1);
    }

private:
    enum class Expect { Value, ValueOrClose, Name, NameOrClose, Colon, CommaOrClose, End };
    struct Frame {
        bool isArray;
        int index = -1;
        std::string_view name;
    };

    static bool IsPunctuation(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':'; }

    std::size_t SkipWhiteSpace(std::size_t i) const {
        while (i < text_.size() && IsWhiteSpace(text_[i])) ++i;
        return i;
    }
    std::size_t FirstToken() const { return SkipWhiteSpace(text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0); }

    // Where the token that the library failed on starts: the library has read
    // `position` characters. A failure inside a literal, number or string may
    // have read a character past that token, so it is the last such token
    // begun before `position`; the end of the input is past every token.
    std::size_t OffendingToken(std::size_t position, const std::string& libraryText) const {
        if (libraryText.find("unexpected end of input") != std::string::npos) return text_.size();
        const bool inToken = libraryText.find("invalid literal") != std::string::npos ||
                             libraryText.find("invalid number") != std::string::npos ||
                             libraryText.find("invalid string") != std::string::npos;
        std::size_t found = text_.size();
        for (std::size_t i = FirstToken(); i < text_.size() && i < position; i = SkipWhiteSpace(TokenEnd(i))) {
            if (!inToken || !IsPunctuation(text_[i])) found = i;
        }
        return found;
    }

    // Advances token by token up to the token starting at `target` (or, for
    // the depth error, the bracket that goes past the limit).
    void Locate(std::size_t target, bool depthError) {
        for (std::size_t i = FirstToken();; i = SkipWhiteSpace(i)) {
            tokenStart_ = i;
            const bool atEnd = i >= text_.size();
            // An element's index counts from where the element is expected.
            const bool element = expect_ == Expect::Value || (expect_ == Expect::ValueOrClose && !atEnd && text_[i] != ']');
            if (element && !frames_.empty() && frames_.back().isArray) ++frames_.back().index;
            if (atEnd) return;
            const char c = text_[i];
            const bool opens = c == '{' || c == '[';
            const std::size_t end = TokenEnd(i);
            if (depthError ? (opens && static_cast<int>(frames_.size()) + 1 > maxDepth_) : i >= target || end > target) {
                return;
            }
            Apply(i, end);
            i = end;
        }
    }

    std::size_t TokenEnd(std::size_t i) const {
        const char c = text_[i];
        if (c == '"') {
            for (std::size_t j = i + 1; j < text_.size(); ++j) {
                if (text_[j] == '\\') {
                    ++j;
                } else if (text_[j] == '"') {
                    return j + 1;
                }
            }
            return text_.size();
        }
        const auto isWordChar = [](char ch) {
            return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' ||
                   ch == '+' || ch == '.';
        };
        if (!isWordChar(c)) return i + 1;
        std::size_t j = i;
        while (j < text_.size() && isWordChar(text_[j])) ++j;
        return j;
    }

    void Apply(std::size_t start, std::size_t end) {
        const char c = text_[start];
        switch (c) {
            case '{':
                frames_.push_back({false, -1, {}});
                expect_ = Expect::NameOrClose;
                return;
            case '[':
                frames_.push_back({true, -1, {}});
                expect_ = Expect::ValueOrClose;
                return;
            case '}':
            case ']':
                frames_.pop_back();
                AfterValue();
                return;
            case ':':
                expect_ = Expect::Value;
                return;
            case ',':
                expect_ = frames_.back().isArray ? Expect::Value : Expect::Name;
                return;
            default:
                if (c == '"' && (expect_ == Expect::Name || expect_ == Expect::NameOrClose)) {
                    frames_.back().name = text_.substr(start + 1, end - start - 2);
                    expect_ = Expect::Colon;
                    return;
                }
                AfterValue();
                return;
        }
    }

    void AfterValue() { expect_ = frames_.empty() ? Expect::End : Expect::CommaOrClose; }

    std::string TokenMessage(const std::string& libraryText) const {
        const char c = text_[tokenStart_];
        switch (expect_) {
            case Expect::Name:
            case Expect::NameOrClose:
                return "Invalid property identifier character: " + Quoted(c) + ".";
            case Expect::Colon:
                return "Invalid character after parsing property name. Expected ':' but got: " + Quoted(c) + ".";
            case Expect::CommaOrClose:
                return "After parsing a value an unexpected character was encountered: " + Quoted(c) + ".";
            case Expect::End:
                return "Additional text encountered after finished reading JSON content: " + Quoted(c) + ".";
            case Expect::Value:
            case Expect::ValueOrClose:
                break;
        }
        if (libraryText.find("invalid number") != std::string::npos) {
            return "Input string '" + std::string(text_.substr(tokenStart_, TokenEnd(tokenStart_) - tokenStart_)) +
                   "' is not a valid number.";
        }
        return "Unexpected character encountered while parsing value: " + Quoted(c) + ".";
    }

    // The reason inside a string, or empty for a string cut off by the end.
    static std::string StringMessage(const std::string& libraryText) {
        if (libraryText.find("missing closing quote") != std::string::npos) return {};
        if (libraryText.find("forbidden character after backslash") != std::string::npos) {
            return "Bad JSON escape sequence.";
        }
        const auto at = libraryText.find("invalid string: ");
        std::string reason = libraryText.substr(at + 16);
        const auto lastRead = reason.find("; last read");
        if (lastRead != std::string::npos) reason.resize(lastRead);
        if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 32);
        return "Invalid string: " + reason + ".";
    }

    std::string Path() const {
        std::vector<PathPart> parts;
        for (const Frame& frame : frames_) {
            if (frame.isArray ? frame.index >= 0 : !frame.name.empty()) parts.push_back({frame.name, frame.index});
        }
        return BuildPath(parts);
    }

    // Line and position of the character before `offset` (the last one read).
    [[noreturn]] void Throw(const std::string& message, std::size_t offset) const {
        if (offset > text_.size()) offset = text_.size();
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            const char c = text_[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) {
                ++line;
                lineStart = i + 1;
            }
        }
        const auto position = static_cast<int>(base::Utf16Length(text_.substr(lineStart, offset - lineStart)));
        throw base::JsonException(message, Path(), line, position);
    }

    std::string_view text_;
    int maxDepth_;
    std::vector<Frame> frames_;
    Expect expect_ = Expect::Value;
    std::size_t tokenStart_ = 0;
};

bool IsBlank(std::string_view text) {
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (; i < text.size(); ++i) {
        if (!IsWhiteSpace(text[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<Node> ParseContent(std::string_view text, int maxDepth) {
    if (IsBlank(text)) return std::nullopt;
    // The library ends its input at a NUL byte; no valid text holds one.
    const std::size_t nul = text.find('\0');
    const std::string_view parsed = text.substr(0, nul);
    Node root;
    DepthLimitedSax sax(root, maxDepth);
    const bool ok = Node::sax_parse(parsed.begin(), parsed.end(), &sax);
    ErrorLocator locator(text, maxDepth);
    if (ok) {
        if (nul == std::string_view::npos) return root;
        locator.ThrowNulError(nul);
    }
    if (sax.DepthExceeded()) locator.ThrowDepthError();
    const bool cutOff = sax.ErrorText().find("unexpected end of input") != std::string::npos ||
                        sax.ErrorText().find("missing closing quote") != std::string::npos;
    if (nul != std::string_view::npos && cutOff) locator.ThrowNulError(nul);
    locator.ThrowSyntaxError(sax.ErrorPosition(), sax.ErrorText());
}

Node ParseNode(std::string_view text, int maxDepth) {
    auto node = ParseContent(text, maxDepth);
    if (!node) throw base::JsonException("Error reading JToken from JsonReader.", "", 0, 0);
    return std::move(*node);
}

}  // namespace engine::json
