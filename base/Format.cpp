/*
 * Expands a composite format string into the caller's string in one left-to-right pass. The
 * overloads taking FormatArg lists first turn them into ArgRef views, which the parser in detail
 * then indexes. The parser copies literal text, decodes each item and hands its argument to
 * AppendArg, which picks the writer by the argument's kind. Padding comes last, because the width
 * of the text is known only once it has been written. Output goes straight to the string, so an
 * exception leaves there what was appended before it.
 */
#include "base/Format.h"

#include "base/Exceptions.h"
#include "base/Utf.h"

namespace base {
namespace {

// The runtime stops reading an index or a width at this value.
constexpr int kNumberLimit = 1'000'000;

[[noreturn]] void ThrowFormatError() { throw FormatException("Input string was not in a correct format."); }

void AppendEnum(std::string& out, const detail::ArgRef& arg, std::string_view format) {
    // An empty format counts as 'G'. A format longer than one character becomes '\0', which no
    // case matches, so it ends in the exception below.
    const char f = format.size() == 1 ? format[0] : format.empty() ? 'G' : '\0';
    switch (f) {
        case 'G':
        case 'g':
        case 'F':
        case 'f':
            // The text is empty when the value has no name; such a value falls through and prints
            // as its number.
            if (!arg.text.empty()) {
                out.append(arg.text);
                return;
            }
            [[fallthrough]];
        case 'D':
        case 'd':
            detail::AppendInteger(out, arg.bits, arg.isSigned, arg.byteWidth, {}, NumberFormatInfo::Invariant());
            return;
        case 'X':
        case 'x': {
            // All the digits of the underlying type.
            const std::string_view hex = arg.byteWidth == 1   ? "X2"
                                         : arg.byteWidth == 2 ? "X4"
                                         : arg.byteWidth == 4 ? "X8"
                                                              : "X16";
            // Passed as unsigned because the bits are zero-extended from the type's width: -1 in a
            // one-byte enumeration arrives as 0xFF and prints as FF.
            detail::AppendInteger(out, arg.bits, false, arg.byteWidth, hex, NumberFormatInfo::Invariant());
            return;
        }
        default:
            throw FormatException(
                "Format string can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
}

}  // namespace

namespace detail {

// The kind decides which union member may be read, so each case must match what MakeArgRef stored
// for it. Null, Bool, CodePoint and Text ignore the format. For an optional, the Custom function
// comes back here with the contained value.
void AppendArg(std::string& out, const ArgRef& arg, std::string_view format) {
    switch (arg.kind) {
        case ArgKind::Null: return;
        case ArgKind::Bool: out.append(arg.boolean ? "True" : "False"); return;
        case ArgKind::CodePoint: AppendUtf8(out, arg.codePoint); return;
        case ArgKind::Text: out.append(arg.text); return;
        case ArgKind::Signed:
        case ArgKind::Unsigned:
            AppendInteger(out, arg.bits, arg.isSigned, arg.byteWidth, format, NumberFormatInfo::Invariant());
            return;
        case ArgKind::Double: AppendNumber(out, arg.real, format); return;
        case ArgKind::Float: AppendNumber(out, arg.single, format); return;
        case ArgKind::Enum: AppendEnum(out, arg, format); return;
        case ArgKind::Custom: arg.append(out, arg.object, format); return;
    }
}

// Format items: {index[ ][,[ ][-]width[ ]][:format]}.
void AppendFormat(std::string& out, std::string_view format, std::span<const ArgRef> args) {
    const std::size_t length = format.size();
    std::size_t pos = 0;
    while (true) {
        // Literal text up to the next item; doubled braces print one.
        std::size_t literalStart = pos;
        // literalStart marks the first character not yet copied, so literal text is appended in
        // runs. For "a{{b" the run "a{" is copied, both braces are skipped and the next run starts
        // at 'b'.
        while (pos < length) {
            const char ch = format[pos];
            if (ch == '}') {
                out.append(format.substr(literalStart, pos + 1 - literalStart));
                if (pos + 1 < length && format[pos + 1] == '}') {
                    pos += 2;
                    literalStart = pos;
                    continue;
                }
                ThrowFormatError();
            }
            if (ch == '{') {
                if (pos + 1 < length && format[pos + 1] == '{') {
                    out.append(format.substr(literalStart, pos + 1 - literalStart));
                    pos += 2;
                    literalStart = pos;
                    continue;
                }
                break;
            }
            ++pos;
        }
        out.append(format.substr(literalStart, pos - literalStart));
        if (pos == length) return;

        ++pos;  // past '{'
        char ch = pos < length ? format[pos] : '\0';
        // The index must follow the brace directly, so "{}" and "{ 0}" are both rejected.
        if (pos == length || ch < '0' || ch > '9') ThrowFormatError();
        int index = 0;
        // The limit is tested before another digit is taken, so the index is at most 9,999,999 and
        // cannot overflow an int.
        do {
            index = index * 10 + (ch - '0');
            if (++pos == length) ThrowFormatError();
            ch = format[pos];
        } while (ch >= '0' && ch <= '9' && index < kNumberLimit);
        // Tested before the rest of the item is read: with one argument, "{5,x}" reports the index
        // and not the malformed width.
        if (static_cast<std::size_t>(index) >= args.size()) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size "
                "of the argument list.");
        }
        while (pos < length && (ch = format[pos]) == ' ') ++pos;

        bool leftAlign = false;
        // Stays 0 when the item has no alignment, and then the padding test below can never pass.
        int width = 0;
        if (ch == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos == length) ThrowFormatError();
            ch = format[pos];
            // A digit must follow the sign at once; "{0,- 5}" is an error.
            if (ch == '-') {
                leftAlign = true;
                if (++pos == length) ThrowFormatError();
                ch = format[pos];
            }
            if (ch < '0' || ch > '9') ThrowFormatError();
            // Bounded like the index. A digit left over after the limit is neither ':' nor '}', so
            // the item is rejected below.
            do {
                width = width * 10 + (ch - '0');
                if (++pos == length) ThrowFormatError();
                ch = format[pos];
            } while (ch >= '0' && ch <= '9' && width < kNumberLimit);
        }
        while (pos < length && (ch = format[pos]) == ' ') ++pos;

        std::string_view itemFormat;
        if (ch == ':') {
            const std::size_t formatStart = ++pos;
            while (true) {
                if (pos == length) ThrowFormatError();
                ch = format[pos];
                if (ch == '}') break;
                if (ch == '{') ThrowFormatError();  // no braces inside a format
                ++pos;
            }
            // Spaces after the colon belong to the format. "{0:}" gives an empty format, the same
            // as no colon at all.
            itemFormat = format.substr(formatStart, pos - formatStart);
        } else if (ch != '}') {
            // Also reached when the string ends in the spaces after an index or width, since ch
            // then still holds the last space.
            ThrowFormatError();
        }
        ++pos;  // past '}'

        // The argument is written directly into out; this offset separates its text from what came
        // before, for measuring and for padding.
        const std::size_t itemStart = out.size();
        AppendArg(out, args[static_cast<std::size_t>(index)], itemFormat);
        // Alignment counts what the runtime's strings count: UTF-16 code units.
        const std::size_t units = Utf16Length(std::string_view(out).substr(itemStart));
        // Text that is already wide enough is left whole, never cut. "ab" under "{0,5}" has 2
        // units, so 3 spaces go in front of it; under "{0,-5}" they go behind.
        if (units < static_cast<std::size_t>(width)) {
            const std::size_t padding = static_cast<std::size_t>(width) - units;
            if (leftAlign) {
                out.append(padding, ' ');
            } else {
                out.insert(itemStart, padding, ' ');
            }
        }
    }
}

}  // namespace detail

void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    constexpr std::size_t kOnStack = 16;
    // Up to 16 arguments need no heap allocation for their views. The span covers only the entries
    // filled, so the parser's index check still sees the real argument count.
    if (args.size() <= kOnStack) {
        std::array<detail::ArgRef, kOnStack> refs;
        for (std::size_t i = 0; i < args.size(); ++i) refs[i] = args[i].Ref();
        detail::AppendFormat(out, format, std::span<const detail::ArgRef>(refs.data(), args.size()));
        return;
    }
    std::vector<detail::ArgRef> refs;
    refs.reserve(args.size());
    for (const FormatArg& arg : args) refs.push_back(arg.Ref());
    detail::AppendFormat(out, format, refs);
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    AppendFormat(out, format, args);
    return out;
}

}  // namespace base
