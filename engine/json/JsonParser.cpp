#include "engine/json/JsonParser.h"

#include "base/Exceptions.h"
#include "base/Utf.h"
#include "engine/json/JsonPath.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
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
    bool number_float(Node::number_float_t value, const Node::string_t& text) { return dom_.number_float(value, text); }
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
    // The position only: the message quotes the input and locates nothing.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorPosition_ = position;
        return false;
    }

    bool DepthExceeded() const { return depthExceeded_; }
    std::size_t ErrorPosition() const { return errorPosition_; }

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

// Runs only after the library has refused a text. Replays the text with the
// library's own tokenizer, following the grammar, and describes the error as
// the package does, with path, line and position. The replay ends on the
// token the library stopped on (the one that reaches the position it
// reported), or earlier at the first token the grammar refuses: a replay that
// strays from the library's reading still ends in an error, and never leaves
// the text or its own state. The reason of a token's error is the
// tokenizer's own fixed text; nothing is taken from the library's exception
// message, which quotes the input.
class ErrorLocator {
public:
    // `parsedSize`: the length the library was given (the text up to a NUL byte).
    ErrorLocator(std::string_view text, std::size_t parsedSize, int maxDepth)
        : text_(text), parsed_(text.substr(0, parsedSize)), maxDepth_(maxDepth) {}

    // `libraryPosition`: the characters the library had read when it failed;
    // npos when it did not fail (a NUL byte ended the text) or stopped at the
    // depth limit.
    [[noreturn]] void Throw(std::size_t libraryPosition) {
        Replay(libraryPosition);
        if (depthExceeded_) {
            Throw("The reader's MaxDepth of " + std::to_string(maxDepth_) + " has been exceeded.", tokenStart_ + 1);
        }
        const bool atNul = parsed_.size() < text_.size();
        if (token_ == Token::end_of_input) {
            if (atNul) Throw(TokenMessage(false), parsed_.size() + 1);
            Throw("Unexpected end when reading JSON.", text_.size());
        }
        if (token_ == Token::parse_error) {
            const std::string_view error = errorMessage_;
            if (CharAt(tokenStart_) == '"' && error.starts_with(kInvalidString)) ThrowStringError(error, atNul);
            Throw(TokenMessage(error.starts_with("invalid number")), tokenStart_ + 1);
        }
        Throw(TokenMessage(false), tokenStart_ + 1);
    }

private:
    using Lexer = nlohmann::detail::lexer<Node, decltype(nlohmann::detail::input_adapter(std::declval<const char*>(),
                                                                                         std::declval<const char*>()))>;
    using Token = Lexer::token_type;
    enum class Expect { Value, ValueOrClose, Name, NameOrClose, Colon, CommaOrClose, End };
    struct Frame {
        bool isArray;
        int index = -1;
        std::string_view name;
    };

    static constexpr std::string_view kInvalidString = "invalid string: ";

    char CharAt(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    std::size_t SkipWhiteSpace(std::size_t i) const {
        while (i < parsed_.size() && IsWhiteSpace(parsed_[i])) ++i;
        return i;
    }

    void Replay(std::size_t libraryPosition) {
        Lexer lexer(nlohmann::detail::input_adapter(parsed_.data(), parsed_.data() + parsed_.size()));
        for (;;) {
            const std::size_t before = lexer.get_position().chars_read_total;
            token_ = lexer.scan();
            const std::size_t after = lexer.get_position().chars_read_total;
            tokenStart_ = SkipWhiteSpace(before == 0 && parsed_.starts_with("\xEF\xBB\xBF") ? 3 : before);
            tokenEnd_ = std::min(after, parsed_.size());
            // An element's index counts from where the element is expected.
            const bool element =
                expect_ == Expect::Value ||
                (expect_ == Expect::ValueOrClose && token_ != Token::end_array && token_ != Token::end_of_input);
            if (element && !frames_.empty() && frames_.back().isArray) ++frames_.back().index;
            if (token_ == Token::parse_error) {
                errorMessage_ = lexer.get_error_message();
                lastRead_ = after;
                return;
            }
            const bool opens = token_ == Token::begin_array || token_ == Token::begin_object;
            if (opens && static_cast<int>(frames_.size()) + 1 > maxDepth_) {
                depthExceeded_ = true;
                return;
            }
            if (token_ == Token::end_of_input || !Accepts(token_) || after >= libraryPosition) return;
            Apply(token_);
        }
    }

    static bool StartsValue(Token token) {
        switch (token) {
            case Token::literal_true:
            case Token::literal_false:
            case Token::literal_null:
            case Token::value_string:
            case Token::value_unsigned:
            case Token::value_integer:
            case Token::value_float:
            case Token::begin_array:
            case Token::begin_object: return true;
            default: return false;
        }
    }

    bool Accepts(Token token) const {
        switch (expect_) {
            case Expect::Value: return StartsValue(token);
            case Expect::ValueOrClose: return StartsValue(token) || token == Token::end_array;
            case Expect::Name: return token == Token::value_string;
            case Expect::NameOrClose: return token == Token::value_string || token == Token::end_object;
            case Expect::Colon: return token == Token::name_separator;
            case Expect::CommaOrClose:
                return !frames_.empty() && (token == Token::value_separator ||
                                            token == (frames_.back().isArray ? Token::end_array : Token::end_object));
            case Expect::End: return false;
        }
        return false;
    }

    // Only for a token that Accepts, so every frame it reads is there.
    void Apply(Token token) {
        switch (token) {
            case Token::begin_object:
                frames_.push_back({false, -1, {}});
                expect_ = Expect::NameOrClose;
                return;
            case Token::begin_array:
                frames_.push_back({true, -1, {}});
                expect_ = Expect::ValueOrClose;
                return;
            case Token::end_object:
            case Token::end_array:
                frames_.pop_back();
                AfterValue();
                return;
            case Token::name_separator: expect_ = Expect::Value; return;
            case Token::value_separator: expect_ = frames_.back().isArray ? Expect::Value : Expect::Name; return;
            default:
                if (token == Token::value_string && (expect_ == Expect::Name || expect_ == Expect::NameOrClose)) {
                    frames_.back().name = parsed_.substr(tokenStart_ + 1, tokenEnd_ - tokenStart_ - 2);
                    expect_ = Expect::Colon;
                    return;
                }
                AfterValue();
                return;
        }
    }

    void AfterValue() { expect_ = frames_.empty() ? Expect::End : Expect::CommaOrClose; }

    // An error inside a string, found by the tokenizer `lastRead_` characters in.
    [[noreturn]] void ThrowStringError(std::string_view error, bool atNul) const {
        std::string_view reason = error.substr(kInvalidString.size());
        if (reason == "missing closing quote") {
            if (atNul)
                Throw("Invalid string: Control character U+0000 (NUL) must be escaped to \\u0000.", parsed_.size() + 1);
            Throw("Unterminated string. Expected delimiter: \".", text_.size());
        }
        if (reason == "forbidden character after backslash") {
            Throw("Bad JSON escape sequence: \\" + Quoted(CharAt(lastRead_ - 1)) + ".", lastRead_);
        }
        std::string message = "Invalid string: " + std::string(reason) + ".";
        if (message[16] >= 'a' && message[16] <= 'z') message[16] = static_cast<char>(message[16] - 32);
        Throw(message, lastRead_);
    }

    std::string TokenMessage(bool invalidNumber) const {
        const char c = CharAt(tokenStart_);
        switch (expect_) {
            case Expect::Name:
            case Expect::NameOrClose: return "Invalid property identifier character: " + Quoted(c) + ".";
            case Expect::Colon:
                return "Invalid character after parsing property name. Expected ':' but got: " + Quoted(c) + ".";
            case Expect::CommaOrClose:
                return "After parsing a value an unexpected character was encountered: " + Quoted(c) + ".";
            case Expect::End:
                return "Additional text encountered after finished reading JSON content: " + Quoted(c) + ".";
            case Expect::Value:
            case Expect::ValueOrClose: break;
        }
        if (invalidNumber) return "Input string '" + std::string(Word(tokenStart_)) + "' is not a valid number.";
        return "Unexpected character encountered while parsing value: " + Quoted(c) + ".";
    }

    // The run of number and word characters from `i`.
    std::string_view Word(std::size_t i) const {
        const auto isWordChar = [](char ch) {
            return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' ||
                   ch == '+' || ch == '.';
        };
        std::size_t j = std::min(i, parsed_.size());
        const std::size_t start = j;
        while (j < parsed_.size() && isWordChar(parsed_[j])) ++j;
        return parsed_.substr(start, j - start);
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
    std::string_view parsed_;
    int maxDepth_;
    std::vector<Frame> frames_;
    Expect expect_ = Expect::Value;
    Token token_ = Token::uninitialized;
    std::size_t tokenStart_ = 0;
    std::size_t tokenEnd_ = 0;
    std::size_t lastRead_ = 0;
    const char* errorMessage_ = "";
    bool depthExceeded_ = false;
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
    const std::string_view parsed = text.substr(0, text.find('\0'));
    Node root;
    DepthLimitedSax sax(root, maxDepth);
    const bool ok = Node::sax_parse(parsed.begin(), parsed.end(), &sax);
    if (ok && parsed.size() == text.size()) return root;
    const bool located = !ok && !sax.DepthExceeded();
    ErrorLocator(text, parsed.size(), maxDepth).Throw(located ? sax.ErrorPosition() : std::string_view::npos);
}

Node ParseNode(std::string_view text, int maxDepth) {
    auto node = ParseContent(text, maxDepth);
    if (!node) throw base::JsonException("Error reading JToken from JsonReader.", "", 0, 0);
    return std::move(*node);
}

}  // namespace engine::json
