#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidJavaException.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// A small class: a static counter method, a static field, a constructor that
// keeps its argument, and an instance method that reads it back.
void RegisterCounter(AndroidBridge& bridge) {
    AndroidBridge::StandInClass counter{"com.example.Counter"};
    counter.staticMethods["twice"] = [](AndroidBridge&, JavaHandle,
                                        const AndroidBridge::Arguments& arguments) -> JavaValue {
        // Expects one std::int32_t: at throws when the argument is missing and std::get when it
        // has another type.
        return std::get<std::int32_t>(arguments.at(0)) * 2;
    };
    counter.staticMethods["make"] = [](AndroidBridge& bridge, JavaHandle,
                                       const AndroidBridge::Arguments&) -> JavaValue {
        // MakeObject does not run the constructor below, which would throw for want of a name, so
        // this method fills in the state itself.
        JavaHandle made = bridge.MakeObject("com.example.Counter");
        // The state must be a std::string, since the "name" method casts to exactly that type; a
        // plain literal would be stored as a pointer and the cast would throw.
        bridge.State(made) = std::string("made");
        return made;
    };
    counter.staticFields["LIMIT"] = std::int32_t{7};
    counter.constructor = [](AndroidBridge& bridge, JavaHandle self,
                             const AndroidBridge::Arguments& arguments) -> JavaValue {
        // A constructor that throws lets the failure test check that the half-made object's handle
        // is given back.
        if (arguments.empty()) throw AndroidJavaException("java.lang.IllegalArgumentException: a name is needed");
        bridge.State(self) = std::get<std::string>(arguments[0]);
        return {};
    };
    counter.methods["name"] = [](AndroidBridge& bridge, JavaHandle self, const AndroidBridge::Arguments&) -> JavaValue {
        return std::any_cast<std::string>(bridge.State(self));
    };
    bridge.Register(std::move(counter));
}

TEST(AndroidBridgeTest, StaticAndInstanceCallsAndFields) {
    AndroidBridge bridge;
    RegisterCounter(bridge);
    const JavaHandle counter = bridge.FindClass("com.example.Counter");
    EXPECT_EQ(std::get<std::int32_t>(bridge.CallStatic(counter, "twice", {std::int32_t{21}})), 42);
    EXPECT_EQ(std::get<std::int32_t>(bridge.GetStatic(counter, "LIMIT")), 7);
    const JavaHandle object = bridge.NewObject(counter, {std::string("first")});
    EXPECT_EQ(std::get<std::string>(bridge.Call(object, "name")), "first");
    EXPECT_EQ(bridge.ClassName(object), "com.example.Counter");
    const JavaHandle made = std::get<JavaHandle>(bridge.CallStatic(counter, "make"));
    EXPECT_EQ(std::get<std::string>(bridge.Call(made, "name")), "made");
    // One each for the class, the constructed object and the one from "make".
    EXPECT_EQ(bridge.liveHandles(), 3u);
    for (const JavaHandle handle : {counter, object, made}) bridge.Release(handle);
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

TEST(AndroidBridgeTest, JavaSideFailuresAreJavaExceptions) {
    AndroidBridge bridge;
    RegisterCounter(bridge);
    const JavaHandle counter = bridge.FindClass("com.example.Counter");
    const JavaHandle object = bridge.NewObject(counter, {std::string("x")});
    // A second handle to the same object, released at once: it is dead although the object lives
    // on through its first handle.
    const JavaHandle released = bridge.Retain(object);
    bridge.Release(released);
    // The texts are compared in full. "twice" does exist, so its case fails because of the object
    // handle and not because of the name.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"java.lang.ClassNotFoundException: com.example.Missing", [&] { bridge.FindClass("com.example.Missing"); }},
        {"java.lang.NoSuchMethodError: no static method \"thrice\" in class com.example.Counter",
         [&] { bridge.CallStatic(counter, "thrice"); }},
        {"java.lang.NoSuchFieldError: no static field \"MAX\" in class com.example.Counter",
         [&] { bridge.GetStatic(counter, "MAX"); }},
        {"java.lang.NoSuchMethodError: no method \"age\" in class com.example.Counter",
         [&] { bridge.Call(object, "age"); }},
        {"java.lang.IllegalArgumentException: a name is needed", [&] { bridge.NewObject(counter); }},
        {"java.lang.IllegalArgumentException: not a class handle", [&] { bridge.CallStatic(object, "twice"); }},
        {"java.lang.NullPointerException: released or no object handle", [&] { bridge.Call(released, "name"); }},
        {"java.lang.NullPointerException: released or no object handle", [&] { bridge.Call(JavaHandle{}, "name"); }},
    };
    // Counted after the setup, so a handle left behind by a failing call would show as a
    // difference.
    const std::size_t live = bridge.liveHandles();
    for (const auto& [text, call] : cases) {
        SCOPED_TRACE(text);
        try {
            call();
            // Records a failure without throwing, so the catch below is not entered and the
            // remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const AndroidJavaException& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
    EXPECT_EQ(bridge.liveHandles(), live) << "a failed constructor gives its object back";
}

TEST(AndroidBridgeTest, ProxiesAndObjectFieldsGiveHandlesOfTheirOwn) {
    AndroidBridge bridge;
    RegisterCounter(bridge);
    std::string heard;
    // The proxy answers by method name with the functions given here; its interface needs no
    // registered class.
    const JavaHandle proxy = bridge.NewProxy(
        "com.example.Listener",
        {{"onHeard", [&](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments& arguments) -> JavaValue {
              // heard is captured by reference and must outlive calls through the proxy.
              heard = std::get<std::string>(arguments.at(0));
              return true;
          }}});
    EXPECT_TRUE(std::get<bool>(bridge.Call(proxy, "onHeard", {std::string("hello")})));
    EXPECT_EQ(heard, "hello");

    // The static field keeps the proxy's handle, so that handle is released only after the last
    // read of the field.
    bridge.Register({"com.example.Holder", {}, {{"INSTANCE", proxy}}});
    const JavaHandle holder = bridge.FindClass("com.example.Holder");
    const JavaHandle first = std::get<JavaHandle>(bridge.GetStatic(holder, "INSTANCE"));
    const JavaHandle second = std::get<JavaHandle>(bridge.GetStatic(holder, "INSTANCE"));
    // Two reads give two handles to one object, and the caller owes a release for both.
    EXPECT_NE(first, second);
    bridge.Release(first);
    // Releasing first must not end the object, which still answers through second.
    bridge.Call(second, "onHeard", {std::string("again")});
    EXPECT_EQ(heard, "again");
    // first is left out because it was released above.
    for (const JavaHandle handle : {second, holder, proxy}) bridge.Release(handle);
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

}  // namespace
}  // namespace platform
