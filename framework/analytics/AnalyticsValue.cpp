/*
 * Writes an attribute value in two forms, as plain text for networks that take strings and as JSON
 * for the attribute map. Both visit the stored variant, so a new kind of value has to be handled
 * in both visitors. The forms differ: true is "True" as text and true in JSON, and no value is
 * empty text but null in JSON.
 */
#include "framework/analytics/AnalyticsValue.h"

#include "base/NumberFormat.h"
#include "engine/json/Node.h"

#include <cmath>

namespace Quellix::Analytics {
namespace {

// Dumping a string node adds the quotes and escapes. The replace handler puts a replacement
// character where the text is not valid UTF-8; the default handler would throw.
void AppendJsonString(std::string& out, std::string_view text) {
    out += engine::json::Node(std::string(text)).dump(-1, ' ', false, engine::json::Node::error_handler_t::replace);
}

// A template rather than a double parameter, so that a float is formatted at its own precision:
// 0.1f gives 0.1, not the longer digits of its double.
template <class F>
void AppendJsonNumber(std::string& out, F number) {
    // JSON has no symbols for NaN and the infinities: they go as their text.
    if (!std::isfinite(number)) return AppendJsonString(out, base::ToString(number));
    out += base::ToString(number);
}

}  // namespace

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int32_t number) const { return base::ToString(number); }
        std::string operator()(float number) const { return base::ToString(number); }
        std::string operator()(double number) const { return base::ToString(number); }
        std::string operator()(bool flag) const { return base::ToString(flag); }
        std::string operator()(const AnalyticsEnumValue& value) const { return value.Name; }
    };
    return std::visit(Visitor{}, value_);
}

void AnalyticsValue::AppendJson(std::string& out) const {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(const std::string& text) const { AppendJsonString(out, text); }
        void operator()(std::int32_t number) const { out += base::ToString(number); }
        void operator()(float number) const { AppendJsonNumber(out, number); }
        void operator()(double number) const { AppendJsonNumber(out, number); }
        void operator()(bool flag) const { out += flag ? "true" : "false"; }
        void operator()(const AnalyticsEnumValue& value) const { AppendJsonString(out, value.Name); }
    };
    std::visit(Visitor{out}, value_);
}

}  // namespace Quellix::Analytics
