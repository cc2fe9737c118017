#pragma once
// Writes JSON text in the package's layout. Compact output has no white
// space; indented output puts every member and element on its own line,
// `indent` spaces deeper per level, with "name": value and empty containers
// as {} and []. No final line break. Strings escape '"', '\', the control
// characters (\b \t \n \f \r, others as \u00xx) and U+0085, U+2028, U+2029;
// malformed UTF-8 is written as U+FFFD.

#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/Node.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class JsonTextWriter {
public:
    // `indent` 0 writes compact text. Nesting deeper than `maxDepth` raises
    // base::JsonException.
    JsonTextWriter(std::string& out, int indent, int maxDepth = 256,
                   FloatFormatHandling floats = FloatFormatHandling::String);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Double(double value);
    void Float(float value);
    void String(std::string_view value);
    // A whole tree.
    void WriteNode(const Node& node);

    int Depth() const { return static_cast<int>(hasItems_.size()); }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();
    template <class F>
    void NonFinite(F value);

    std::string& out_;
    int indent_;
    int maxDepth_;
    FloatFormatHandling floats_;
    std::vector<bool> hasItems_;
    bool afterKey_ = false;
};

// "The writer's MaxDepth of N has been exceeded."
[[noreturn]] void ThrowWriterDepthExceeded(int maxDepth);

// Appends a JSON string literal (quotes included) with the escapes above.
void AppendJsonString(std::string& out, std::string_view value);

// The whole tree as text, compact (indent 0) or indented.
std::string NodeToText(const Node& node, int indent = 0);

}  // namespace engine::json
