/*
 * Appends JSON to a caller's string as the calls arrive, with no tree or buffer of its own. Each
 * value passes through BeforeValue, which places commas and line breaks from two pieces of state:
 * a stack with one flag per open container, and a mark that a key was just written. Callers must
 * pair each Begin with its End and follow each Key with one value, since nothing here checks the
 * order. WriteNode drives the same calls from a finished tree.
 */
#include "engine/json/JsonTextWriter.h"

#include "base/Exceptions.h"
#include "base/Utf.h"
#include "engine/json/NumberText.h"

#include <cmath>

namespace engine::json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

void ThrowWriterDepthExceeded(int maxDepth) {
    throw base::JsonException("The writer's MaxDepth of " + std::to_string(maxDepth) + " has been exceeded.");
}

void AppendJsonString(std::string& out, std::string_view value) {
    out += '"';
    std::size_t i = 0;
    while (i < value.size()) {
        const auto c = static_cast<unsigned char>(value[i]);
        // Plain ASCII is copied a whole run at a time; only the character that ends the run needs
        // a closer look.
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            std::size_t run = i + 1;
            while (run < value.size()) {
                const auto r = static_cast<unsigned char>(value[run]);
                if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
                ++run;
            }
            out.append(value.substr(i, run - i));
            i = run;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default: AppendUnicodeEscape(out, c); break;
            }
            ++i;
            continue;
        }
        const std::size_t start = i;
        // The decoder moves i past the sequence, so the bytes from start to i are the character as
        // it was given.
        const char32_t codePoint = base::DecodeUtf8(value, i);
        if (codePoint == 0x85 || codePoint == 0x2028 || codePoint == 0x2029) {
            AppendUnicodeEscape(out, codePoint);
        } else if (codePoint == base::kReplacementCharacter) {
            // Malformed bytes decode to this character too, so it is encoded afresh instead of
            // copying the source bytes.
            base::AppendUtf8(out, codePoint);
        } else {
            out.append(value.substr(start, i - start));
        }
    }
    out += '"';
}

JsonTextWriter::JsonTextWriter(std::string& out, int indent, int maxDepth, FloatFormatHandling floats)
    : out_(out), indent_(indent), maxDepth_(maxDepth), floats_(floats) {}

void JsonTextWriter::NewLine() {
    out_ += '\n';
    // The stack size is the current level: with indent 4 and two open containers the line starts
    // with 8 spaces.
    out_.append(static_cast<std::size_t>(indent_) * hasItems_.size(), ' ');
}

void JsonTextWriter::BeforeValue() {
    // The key has already placed the comma and line break for this member, so its value follows
    // directly.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A root value has no container, hence no separator.
    if (hasItems_.empty()) return;
    if (hasItems_.back()) out_ += ',';
    hasItems_.back() = true;
    if (indent_ > 0) NewLine();
}

void JsonTextWriter::Open(char bracket) {
    BeforeValue();
    // Checked before the push, so a limit of 256 allows 256 open containers and the next one
    // throws.
    if (static_cast<int>(hasItems_.size()) >= maxDepth_) ThrowWriterDepthExceeded(maxDepth_);
    out_ += bracket;
    hasItems_.push_back(false);
}

void JsonTextWriter::Close(char bracket) {
    const bool hadItems = hasItems_.back();
    // Popped before the line break, so the bracket lines up with the line that opened it; an empty
    // container stays as {} or [].
    hasItems_.pop_back();
    if (hadItems && indent_ > 0) NewLine();
    out_ += bracket;
}

void JsonTextWriter::BeginObject() { Open('{'); }
void JsonTextWriter::EndObject() { Close('}'); }
void JsonTextWriter::BeginArray() { Open('['); }
void JsonTextWriter::EndArray() { Close(']'); }

void JsonTextWriter::Key(std::string_view name) {
    // Run before afterKey_ is set, so the key itself is counted as the container's new item.
    BeforeValue();
    AppendJsonString(out_, name);
    out_ += indent_ > 0 ? ": " : ":";
    afterKey_ = true;
}

void JsonTextWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonTextWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonTextWriter::UInt(std::uint64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

// The caller has already run BeforeValue, so this appends directly; going through String would
// place a second comma.
template <class F>
void JsonTextWriter::NonFinite(F value) {
    switch (floats_) {
        case FloatFormatHandling::String: AppendJsonString(out_, RoundTripText(value)); break;
        case FloatFormatHandling::Symbol: out_ += RoundTripText(value); break;
        case FloatFormatHandling::DefaultValue: out_ += "0.0"; break;
    }
}

void JsonTextWriter::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) return NonFinite(value);
    AppendJsonNumber(out_, value);
}

void JsonTextWriter::Float(float value) {
    BeforeValue();
    if (!std::isfinite(value)) return NonFinite(value);
    AppendJsonNumber(out_, value);
}

void JsonTextWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(out_, value);
}

// Recurses once per level of nesting; the depth check in Open ends the descent with an exception.
void JsonTextWriter::WriteNode(const Node& node) {
    switch (node.type()) {
        case Node::value_t::object:
            BeginObject();
            for (const auto& [name, child] : node.get_ref<const Node::object_t&>()) {
                Key(name);
                WriteNode(child);
            }
            EndObject();
            return;
        case Node::value_t::array:
            BeginArray();
            for (const Node& child : node.get_ref<const Node::array_t&>()) WriteNode(child);
            EndArray();
            return;
        case Node::value_t::string: return String(node.get_ref<const std::string&>());
        case Node::value_t::boolean: return Bool(node.get<bool>());
        case Node::value_t::number_integer: return Int(node.get<std::int64_t>());
        case Node::value_t::number_unsigned: return UInt(node.get<std::uint64_t>());
        case Node::value_t::number_float: return Double(node.get<double>());
        case Node::value_t::null:
        case Node::value_t::binary:
        // Kinds without a JSON form still write a value, so a key before them is not left
        // dangling.
        case Node::value_t::discarded: return Null();
    }
}

std::string NodeToText(const Node& node, int indent) {
    std::string out;
    JsonTextWriter writer(out, indent);
    writer.WriteNode(node);
    return out;
}

}  // namespace engine::json
