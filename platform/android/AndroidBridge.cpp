/*
 * Maps numbered handles to entries, and entries to registered classes and live objects. An entry
 * without an instance is a class handle; one with an instance is an object handle, and several
 * handles may share that instance. Calls resolve their function under the lock, copy it, and run
 * the copy after unlocking, so a method can call back into the bridge or block without holding up
 * other threads.
 */
#include "platform/android/AndroidBridge.h"

#include "platform/android/AndroidJavaException.h"

#include <utility>

namespace platform {

namespace {

// The member `name` of a class's table, or the Java error `error` ("java.lang.NoSuchFieldError: no static field").
template <typename Table>
const typename Table::mapped_type& Member(const Table& table, std::string_view name, const char* error,
                                          const std::string& className) {
    // Serves both the method and the field tables. The reference returned points into the table,
    // so callers copy what they need while they still hold the lock.
    const auto found = table.find(name);
    if (found == table.end()) {
        throw AndroidJavaException(std::string(error) + " \"" + std::string(name) + "\" in class " + className);
    }
    return found->second;
}

}  // namespace

void AndroidBridge::Register(StandInClass standIn) {
    const std::lock_guard lock(mutex_);
    // Handles keep pointing at the class: a second registration replaces its contents.
    auto& slot = classes_[standIn.name];
    // Replacing the contents also fills in a class that NewProxy created empty under the same
    // name. A method already running is unaffected, since it runs from a copy.
    if (slot) {
        *slot = std::move(standIn);
    } else {
        slot = std::make_unique<StandInClass>(std::move(standIn));
    }
}

JavaHandle AndroidBridge::FindClass(std::string_view name) {
    const std::lock_guard lock(mutex_);
    const auto found = classes_.find(name);
    if (found == classes_.end()) throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(name));
    // The null instance is what marks this as a class handle.
    return Add(Entry{found->second.get(), nullptr});
}

JavaValue AndroidBridge::CallStatic(JavaHandle javaClass, std::string_view method, const Arguments& arguments) {
    // Copied out of the table because the class may be registered anew once the lock is dropped.
    Method call;
    {
        const std::lock_guard lock(mutex_);
        const StandInClass& standIn = ClassOf(javaClass);
        call = Member(standIn.staticMethods, method, "java.lang.NoSuchMethodError: no static method", standIn.name);
    }
    return call(*this, JavaHandle{}, arguments);
}

JavaValue AndroidBridge::GetStatic(JavaHandle javaClass, std::string_view field) {
    const std::lock_guard lock(mutex_);
    const StandInClass& standIn = ClassOf(javaClass);
    const JavaValue& value =
        Member(standIn.staticFields, field, "java.lang.NoSuchFieldError: no static field", standIn.name);
    // An object held by a field is returned under a new handle, so the caller's Release leaves the
    // field's own handle alive. Retain locks again, which the recursive mutex allows.
    if (const auto* object = std::get_if<JavaHandle>(&value)) return Retain(*object);
    return value;
}

JavaHandle AndroidBridge::NewObject(JavaHandle javaClass, const Arguments& arguments) {
    JavaHandle object;
    Method constructor;
    {
        const std::lock_guard lock(mutex_);
        const StandInClass& standIn = ClassOf(javaClass);
        if (!standIn.constructor) {
            throw AndroidJavaException("java.lang.NoSuchMethodError: no constructor in class " + standIn.name);
        }
        constructor = standIn.constructor;
        // The object exists before its constructor runs, because the constructor needs a `self` on
        // which to keep state.
        object = MakeObject(standIn.name);
    }
    try {
        constructor(*this, object, arguments);
    } catch (...) {
        // The caller never receives the handle of a failed construction, so it is given back here
        // before the error goes on.
        Release(object);
        throw;
    }
    return object;
}

JavaValue AndroidBridge::Call(JavaHandle object, std::string_view method, const Arguments& arguments) {
    Method call;
    {
        const std::lock_guard lock(mutex_);
        call = FindMethod(Find(object, "object"), method);
    }
    return call(*this, object, arguments);
}

JavaHandle AndroidBridge::NewProxy(std::string interfaceName, std::map<std::string, Method, std::less<>> methods) {
    const std::lock_guard lock(mutex_);
    // An interface nobody registered gets an empty class, which gives the proxy a class name to
    // report and makes FindClass succeed for that name afterwards.
    auto& proxyClass = classes_[interfaceName];
    if (!proxyClass) proxyClass = std::make_unique<StandInClass>(StandInClass{std::move(interfaceName)});
    auto instance = std::make_shared<Instance>();
    instance->javaClass = proxyClass.get();
    instance->proxyMethods = std::move(methods);
    return Add(Entry{proxyClass.get(), std::move(instance)});
}

JavaHandle AndroidBridge::Retain(JavaHandle handle) {
    const std::lock_guard lock(mutex_);
    // The copied entry shares the instance, so both handles see the same state and each needs its
    // own Release.
    return Add(Find(handle, "handle"));
}

void AndroidBridge::Release(JavaHandle handle) {
    if (!handle) return;
    const std::lock_guard lock(mutex_);
    // Releasing a handle twice is a no-op. Erasing an object's last handle destroys its instance
    // and state.
    handles_.erase(handle.id);
}

JavaHandle AndroidBridge::MakeObject(std::string_view className) {
    const std::lock_guard lock(mutex_);
    const auto found = classes_.find(className);
    if (found == classes_.end())
        throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
    auto instance = std::make_shared<Instance>();
    instance->javaClass = found->second.get();
    return Add(Entry{found->second.get(), std::move(instance)});
}

std::any& AndroidBridge::State(JavaHandle object) {
    const std::lock_guard lock(mutex_);
    const Entry entry = Find(object, "object");
    if (!entry.instance) throw AndroidJavaException("java.lang.IllegalArgumentException: not an object handle");
    // The reference is used after the lock is gone: it stays valid while some handle on the object
    // remains, and the lock does not guard what is done through it.
    return entry.instance->state;
}

std::string AndroidBridge::ClassName(JavaHandle handle) {
    const std::lock_guard lock(mutex_);
    return Find(handle, "handle").javaClass->name;
}

std::size_t AndroidBridge::liveHandles() const {
    const std::lock_guard lock(mutex_);
    return handles_.size();
}

AndroidBridge::Entry AndroidBridge::Find(JavaHandle handle, const char* what) const {
    // Expects the caller to hold the mutex, as do ClassOf, Add and FindMethod.
    const auto found = handles_.find(handle.id);
    if (found == handles_.end()) {
        throw AndroidJavaException(std::string("java.lang.NullPointerException: released or no ") + what + " handle");
    }
    return found->second;
}

const AndroidBridge::StandInClass& AndroidBridge::ClassOf(JavaHandle handle) const {
    const Entry entry = Find(handle, "class");
    // Object entries carry a class pointer too, so the instance is what tells the two kinds apart.
    if (entry.javaClass == nullptr || entry.instance) {
        throw AndroidJavaException("java.lang.IllegalArgumentException: not a class handle");
    }
    return *entry.javaClass;
}

JavaHandle AndroidBridge::Add(Entry entry) {
    // Ids count up from 1 and are not reused on release, so a stale handle fails in Find instead
    // of reaching a newer object.
    const JavaHandle handle{nextId_++};
    handles_.emplace(handle.id, std::move(entry));
    return handle;
}

AndroidBridge::Method AndroidBridge::FindMethod(const Entry& entry, std::string_view method) const {
    if (!entry.instance) throw AndroidJavaException("java.lang.IllegalArgumentException: not an object handle");
    // A proxy with methods answers from its own table alone; one made with an empty table falls
    // back to the methods of its class.
    const auto& table = entry.instance->proxyMethods.empty() ? entry.javaClass->methods : entry.instance->proxyMethods;
    return Member(table, method, "java.lang.NoSuchMethodError: no method", entry.javaClass->name);
}

}  // namespace platform
