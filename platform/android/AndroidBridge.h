#pragma once
// The bridge to Android's Java classes, over a registry of stand-in classes
// (the desktop build has no Java machine). A stand-in class has static
// methods and fields, a constructor and instance methods, each a C++
// function; native code implements Java interfaces with proxies, whose
// methods the Java side calls back.
//
// Every FindClass, NewObject, NewProxy, Retain, every object a method
// returns and every object a static field holds gives the caller a handle of its own, which it gives back with
// Release; liveHandles() lets tests check that nothing leaks. A Java-side
// failure is an AndroidJavaException ("java.lang.NoSuchMethodError: ..." and
// the like for calls that do not exist). All operations may be called from
// any thread; methods run without the bridge's lock held.

#include "platform/android/JavaValue.h"

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class AndroidBridge {
public:
    using Arguments = std::vector<JavaValue>;
    // `self` is the object's handle for instance methods and constructors
    // (none for static methods); it stays the bridge's.
    using Method = std::function<JavaValue(AndroidBridge&, JavaHandle self, const Arguments&)>;

    struct StandInClass {
        std::string name;
        std::map<std::string, Method, std::less<>> staticMethods{};
        std::map<std::string, JavaValue, std::less<>> staticFields{};
        Method constructor{};  // none: the class cannot be made
        std::map<std::string, Method, std::less<>> methods{};
    };

    void Register(StandInClass standIn);

    // "java.lang.ClassNotFoundException: <name>" for an unknown class.
    JavaHandle FindClass(std::string_view name);
    JavaValue CallStatic(JavaHandle javaClass, std::string_view method, const Arguments& arguments = {});
    JavaValue GetStatic(JavaHandle javaClass, std::string_view field);
    JavaHandle NewObject(JavaHandle javaClass, const Arguments& arguments = {});
    JavaValue Call(JavaHandle object, std::string_view method, const Arguments& arguments = {});
    // An object of the native side implementing the Java interface `interfaceName`.
    JavaHandle NewProxy(std::string interfaceName, std::map<std::string, Method, std::less<>> methods);
    // A second handle on the same object or class.
    JavaHandle Retain(JavaHandle handle);
    void Release(JavaHandle handle);

    // For stand-ins: a new object of a registered class without its
    // constructor (what a method returns), and the per-object state it keeps.
    JavaHandle MakeObject(std::string_view className);
    std::any& State(JavaHandle object);
    std::string ClassName(JavaHandle handle);

    std::size_t liveHandles() const;

private:
    struct Instance {
        const StandInClass* javaClass = nullptr;
        std::map<std::string, Method, std::less<>> proxyMethods;  // proxies only
        std::any state;
    };
    struct Entry {
        const StandInClass* javaClass = nullptr;  // for class handles
        std::shared_ptr<Instance> instance;       // for object handles
    };

    Entry Find(JavaHandle handle, const char* what) const;
    const StandInClass& ClassOf(JavaHandle handle) const;
    JavaHandle Add(Entry entry);
    Method FindMethod(const Entry& entry, std::string_view method) const;

    mutable std::recursive_mutex mutex_;
    std::map<std::string, std::unique_ptr<StandInClass>, std::less<>> classes_;
    std::unordered_map<std::uint32_t, Entry> handles_;
    std::uint32_t nextId_ = 1;
};

}  // namespace platform
