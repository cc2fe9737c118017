/*
 * Turns a C++ type into a short C#-style name and remembers it. AppendNiceName first looks in a
 * lock-guarded cache, which starts with the names of common types and also takes the declared
 * ones. On a miss BuildName demangles the type's name, DemangledParser turns that text into a tree
 * of TypeNode, and Render walks the tree, dropping namespaces and default template arguments. The
 * result is then stored for later calls. A declared name has to reach the cache before the type is
 * first shown, or the built name is given until then.
 */
#include "core/text/TypeMembers.h"

#include <cxxabi.h>

#include <any>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/Guarded.h"
#include "core/collections/HashMap.h"

namespace Quellix::Ostrel {

namespace {

// One parsed C++ type: a scope chain of names with template arguments, plus
// the declarator after it (" const*", " [3]").
struct TypeNode {
    struct Segment {
        std::string name;
        std::vector<TypeNode> args;
        // Kept apart from args because an argument list can be empty: "Foo<>" has no args but
        // still counts as generic and keeps its brackets.
        bool hasArgs = false;
    };
    // Holds at least one segment once ParseType returns, which front(), back() and size() - 1
    // below rely on.
    std::vector<Segment> chain;
    std::string suffix;
};

// Recursive reader over one demangled name. It keeps only a view, so the text must outlive the
// parser; the tree it returns owns its strings.
class DemangledParser {
public:
    explicit DemangledParser(std::string_view text) : m_Text(text) {}

    // Reads one type and stops before the ',' or '>' that ends it, which the calling level
    // consumes. "std::vector<int const*>" gives the segments "std" and "vector"; the second has
    // one argument with the name "int" and the suffix " const*".
    TypeNode ParseType() {
        TypeNode node;
        for (;;) {
            TypeNode::Segment segment;
            segment.name = ReadName();
            if (Peek() == '<') {
                ++m_Pos;
                segment.hasArgs = true;
                while (m_Pos < m_Text.size() && Peek() != '>') {
                    segment.args.push_back(ParseType());
                    if (Peek() == ',') ++m_Pos;
                    while (Peek() == ' ') ++m_Pos;
                }
                if (Peek() == '>') ++m_Pos;
            }
            node.chain.push_back(std::move(segment));
            // Also reached after a closing '>', so "Box<int>::Lid" becomes one node with two
            // segments.
            if (m_Text.substr(m_Pos, 2) == "::") {
                m_Pos += 2;
                continue;
            }
            break;
        }
        while (m_Pos < m_Text.size() && Peek() != ',' && Peek() != '>') node.suffix += m_Text[m_Pos++];
        return node;
    }

private:
    // The '\0' past the end matches no delimiter, so truncated text ends the loops instead of
    // reading out of bounds.
    char Peek() const { return m_Pos < m_Text.size() ? m_Text[m_Pos] : '\0'; }

    // Stops at a delimiter only outside brackets, so "(anonymous namespace)" or a parameter list
    // with commas stays in one name. A plain space does not end a name, which keeps "unsigned
    // long" whole; " const" and " [" do, and are left for the suffix.
    std::string ReadName() {
        std::string name;
        int depth = 0;
        while (m_Pos < m_Text.size()) {
            const char c = m_Text[m_Pos];
            if (c == '(' || c == '{' || c == '[') ++depth;
            if (c == ')' || c == '}' || c == ']') --depth;
            if (depth == 0 &&
                (c == '<' || c == '>' || c == ',' || c == '*' || c == '&' || m_Text.substr(m_Pos, 2) == "::" ||
                 m_Text.substr(m_Pos, 6) == " const" || m_Text.substr(m_Pos, 2) == " [")) {
                break;
            }
            name += c;
            ++m_Pos;
        }
        return name;
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
};

// Where the readable name starts: at the last generic segment (nothing before
// it can be a namespace, and what follows is nested in it), or else at the last
// name. C++ names namespaces and enclosing types alike, so a nested type that
// must read "Outer.Inner" declares so (TypeMembers::DeclareNiceName).
std::size_t FirstShown(const TypeNode& node) {
    // Searches from the end: "Box<int>::Lid" starts at index 0, while "A::B<int>::C<char>" starts
    // at index 2 and reads "C<char>".
    for (std::size_t i = node.chain.size(); i-- > 0;) {
        if (node.chain[i].hasArgs) return i;
    }
    return node.chain.size() - 1;
}

// Gives the C# keyword for an exact match and an empty view otherwise; Render tests for that
// emptiness.
std::string_view KeywordName(std::string_view name) {
    struct Keyword {
        std::string_view cpp, nice;
    };
    static constexpr std::array<Keyword, 20> kKeywords = {{
        {"long", "long"},
        {"long long", "long"},
        {"int", "int"},
        {"float", "float"},
        {"double", "double"},
        {"long double", "decimal"},
        {"char16_t", "char"},
        {"char", "char"},
        {"short", "short"},
        {"unsigned char", "byte"},
        {"unsigned long", "ulong"},
        {"unsigned long long", "ulong"},
        {"unsigned int", "uint"},
        {"unsigned short", "ushort"},
        {"signed char", "sbyte"},
        {"void", "void"},
        {"bool", "bool"},
        {"any", "object"},
        {"string_view", "string"},
        {"nullptr_t", "null"},
    }};
    for (const auto& k : kKeywords) {
        if (name == k.cpp) return k.nice;
    }
    return {};
}

// Template arguments the C++ library adds by default, which C# names lack.
bool IsDefaultArgument(const TypeNode& node) {
    // Only the first and last segments are compared, so an inline namespace between them, as in
    // "std::__cxx11", makes no difference. An argument written out by hand is dropped just like a
    // defaulted one.
    const auto& last = node.chain.back().name;
    return node.chain.front().name == "std" && (last == "allocator" || last == "char_traits" || last == "hash" ||
                                                last == "equal_to" || last == "less" || last == "default_delete");
}

// Appends the node's readable name to out and recurses into its arguments. The special cases come
// first because the general branch would print the C++ spelling: a std::basic_string has to become
// "string" before its character type and traits are looked at.
void Render(const TypeNode& node, std::string& out) {
    const std::string_view last = node.chain.back().name;
    const bool isStd = node.chain.front().name == "std";
    if (node.chain.size() == 1 && !node.chain[0].hasArgs && !KeywordName(last).empty()) {
        out += KeywordName(last);
    } else if (isStd && (last == "basic_string" || last == "string_view" || last == "any")) {
        out += last == "any" ? "object" : "string";
    } else if (!node.chain.front().name.empty() &&
               (std::isdigit(static_cast<unsigned char>(node.chain.front().name[0])) ||
                node.chain.front().name[0] == '-')) {
        // A non-type template argument: drop the literal's suffix letters.
        const auto& n = node.chain.front().name;
        // "3ul" becomes "3"; the first character is kept in any case.
        size_t end = n.size();
        while (end > 1 && std::isalpha(static_cast<unsigned char>(n[end - 1]))) --end;
        out += n.substr(0, end);
    } else {
        bool first = true;
        for (std::size_t i = FirstShown(node); i < node.chain.size(); ++i) {
            const auto& segment = node.chain[i];
            if (!first) out += '.';
            first = false;
            const bool isList = isStd && segment.name == "vector";
            out += isList ? std::string("List") : segment.name;
            if (segment.hasArgs) {
                out += '<';
                bool firstArg = true;
                for (const auto& arg : segment.args) {
                    // Skipped before the comma is written, so a dropped argument leaves no
                    // separator: std::map<int, char> with its comparer and allocator reads
                    // "map<int,char>".
                    if (IsDefaultArgument(arg)) continue;
                    if (!firstArg) out += ',';
                    firstArg = false;
                    Render(arg, out);
                }
                out += '>';
            }
        }
    }
    // Only pointers and arrays survive from the suffix: " const*" gives "*" and " [3]" gives "[]",
    // while const, references, spaces and array sizes disappear.
    for (const char c : node.suffix) {
        if (c == '*') out += '*';
        if (c == '[') out += "[]";
    }
}

using Names = HashMap<const std::type_info*, std::string>;

// Lets common types be answered without demangling. The keys are plain pointers, which stay valid
// because type_info objects live until the program ends.
Names SeedNames() {
    Names names;
    const std::pair<const std::type_info*, const char*> seeds[] = {
        {&typeid(std::any), "object"},
        {&typeid(std::string), "string"},
        {&typeid(bool), "bool"},
        {&typeid(long), "long"},
        {&typeid(int), "int"},
        {&typeid(float), "float"},
        {&typeid(double), "double"},
        {&typeid(long double), "decimal"},
        {&typeid(char16_t), "char"},
        {&typeid(short), "short"},
        {&typeid(unsigned char), "byte"},
        {&typeid(unsigned long), "ulong"},
        {&typeid(unsigned int), "uint"},
        {&typeid(unsigned short), "ushort"},
        {&typeid(signed char), "sbyte"},
        {&typeid(void), "void"},
    };
    for (const auto& [type, name] : seeds) names.Set(type, name);
    return names;
}

// The cache outlives every user; shared by all threads behind its lock.
base::Guarded<Names>& Cache() {
    static base::Guarded<Names> cache(SeedNames());
    return cache;
}

std::string BuildName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. The buffer
    // must stay alive until Render has finished, since text and the parser only view it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw type name is parsed instead, so the caller still gets some
    // text.
    const std::string_view text = status == 0 && demangled ? demangled.get() : type.name();
    DemangledParser parser(text);
    std::string out;
    Render(parser.ParseType(), out);
    return out;
}

}  // namespace

void TypeMembers::AppendNiceName(std::string& bob, const std::type_info* type) {
    if (type == nullptr) {
        bob += "null";
        return;
    }
    // The name is appended inside the callback because the pointer leads into the shared map and
    // must not be used once the lock is released.
    const bool known = Cache().Read([&](const Names& names) {
        const std::string* name = names.FindPtr(type);
        if (name != nullptr) bob += *name;
        return name != nullptr;
    });
    if (known) return;
    // Built outside the lock: demangling is slow, and two threads building one name agree.
    std::string name = BuildName(*type);
    // Appended before the update below moves name away.
    bob += name;
    Cache().Update([&](Names& names) { names.Set(type, std::move(name)); });
}

// Stores into the same cache that AppendNiceName reads first, so BuildName is not run for this
// type afterwards. Render does not consult the cache, so a template over this type is still named
// from the demangled text.
void TypeMembers::DeclareNiceName(const std::type_info& type, std::string name) {
    Cache().Update([&](Names& names) { names.Set(&type, std::move(name)); });
}

std::string TypeMembers::NiceName(const std::type_info* type) {
    std::string name;
    AppendNiceName(name, type);
    return name;
}

}  // namespace Quellix::Ostrel
