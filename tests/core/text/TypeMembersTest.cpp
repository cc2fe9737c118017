/*
 * Checks the readable names made for C++ types, the lookup of a list's element type, and
 * construction of values with no argument or one. Names are cached and can also be declared by
 * hand, and both outlive a single test. A declared name is therefore set before the type's name is
 * first asked for. The small types below supply the nested, template and namespace cases.
 */
#include "core/text/TypeMembers.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/collections/HashMap.h"
#include "tests/support/BrowserBuild.h"

namespace Quellix::Ostrel {
namespace {

struct Outer {
    struct Inner {};
};
template <class T>
struct Box {
    struct Lid {};
};
struct Plain {};
template <class T>
struct Jar {};

}  // namespace
}  // namespace Quellix::Ostrel

// Types in namespaces of any name read without them.
namespace Vornak::Helpers {
struct Tool {};
namespace {
// The unnamed namespace adds its own marker to the type's full name, and that has to be dropped as
// well.
struct Hidden {};
}  // namespace
}  // namespace Vornak::Helpers
namespace elsewhere::deeper {
struct Widget {};
}  // namespace elsewhere::deeper

namespace Quellix::Ostrel {
namespace {

TEST(TypeMembers, NiceNamesDropEveryNamespace) {
    EXPECT_EQ(TypeMembers::NiceName<Vornak::Helpers::Tool>(), "Tool");
    EXPECT_EQ(TypeMembers::NiceName<Vornak::Helpers::Hidden>(), "Hidden");
    EXPECT_EQ(TypeMembers::NiceName<elsewhere::deeper::Widget>(), "Widget");
    EXPECT_EQ(TypeMembers::NiceName<Jar<elsewhere::deeper::Widget>>(), "Jar<Widget>");
    // Namespaces are removed inside template arguments too, std::vector reads as List, and its
    // allocator argument does not appear.
    EXPECT_EQ(TypeMembers::NiceName<std::vector<Vornak::Helpers::Tool*>>(), "List<Tool*>");
    EXPECT_EQ(TypeMembers::NiceName<Plain>(), "Plain");
}

TEST(TypeMembers, NiceNames) {
    // This nested name is declared by hand, while Box<int>::Lid below gets its outer type's name
    // without a declaration.
    TypeMembers::DeclareNiceName<Outer::Inner>("Outer.Inner");
    EXPECT_EQ(TypeMembers::NiceName(nullptr), "null");
    EXPECT_EQ(TypeMembers::NiceName<int>(), "int");
    EXPECT_EQ(TypeMembers::NiceName<int64_t>(), "long");
    EXPECT_EQ(TypeMembers::NiceName<std::string>(), "string");
    EXPECT_EQ(TypeMembers::NiceName<std::any>(), "object");
    EXPECT_EQ(TypeMembers::NiceName<uint8_t>(), "byte");
    EXPECT_EQ(TypeMembers::NiceName<void>(), "void");
    // The extra parentheses keep the macro from splitting its arguments at the commas between
    // template arguments.
    EXPECT_EQ((TypeMembers::NiceName<HashMap<std::string, std::vector<int>>>()), "HashMap<string,List<int>>");
    // The array's length is not part of the name, and neither is the const in the next check.
    EXPECT_EQ(TypeMembers::NiceName<double[3]>(), "double[]");
    EXPECT_EQ(TypeMembers::NiceName<const double*>(), "double*");
    EXPECT_EQ(TypeMembers::NiceName<Outer::Inner>(), "Outer.Inner");
    EXPECT_EQ(TypeMembers::NiceName<Box<int>::Lid>(), "Box<int>.Lid");
    EXPECT_EQ(TypeMembers::NiceName<base::InvalidOperationException>(), "InvalidOperationException");
    // Served from the cache the second time, also from other threads.
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element without a lock and
    // nothing moves the strings while references to them are in use.
    std::vector<std::string> names(4);
    for (size_t i = 0; i < names.size(); ++i) {
        threads.emplace_back([&names, i] { names[i] = TypeMembers::NiceName<Box<double>>(); });
    }
    for (auto& t : threads) t.join();
    for (const auto& name : names) EXPECT_EQ(name, "Box<double>");
}

TEST(TypeMembers, ListElementsAndConstruction) {
    EXPECT_EQ(TypeMembers::GetListElementType<std::vector<int>>(), &typeid(int));
    EXPECT_EQ(TypeMembers::GetListElementType<int[2]>(), &typeid(int));
    // A string is not treated as a list, although it holds characters, and neither is a map.
    EXPECT_EQ(TypeMembers::GetListElementType<std::string>(), nullptr);
    EXPECT_EQ(TypeMembers::GetListElementType<int>(), nullptr);  // no member types at all
    EXPECT_EQ((TypeMembers::GetListElementType<std::map<int, int>>()), nullptr);
    EXPECT_TRUE(TypeMembers::IsDefaultConstructible<Outer>());
    EXPECT_FALSE(TypeMembers::IsDefaultConstructible<base::Exception&>());
    EXPECT_EQ(*TypeMembers::ConstructDefault<std::string>(), "");
    // A type that cannot be built this way gives null here, whereas ConstructWith throws when no
    // constructor fits.
    EXPECT_EQ(TypeMembers::ConstructDefault<engine::Object>(), nullptr);
    const int seven = 7;
    EXPECT_EQ(*TypeMembers::ConstructWith<std::string>(&seven), "7");
    // A null argument means building without one, which gives an empty vector. The value 7 is
    // passed as a count and gives seven elements, while for a string it becomes the text "7".
    EXPECT_EQ(*TypeMembers::ConstructWith<std::vector<int>>(static_cast<const int*>(nullptr)), std::vector<int>{});
    EXPECT_EQ(TypeMembers::ConstructWith<std::vector<int>>(&seven)->size(), 7u);
    EXPECT_THROW(TypeMembers::ConstructWith<Outer>(&seven), base::InvalidOperationException);
}

}  // namespace
}  // namespace Quellix::Ostrel
