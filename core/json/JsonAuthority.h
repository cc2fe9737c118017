#pragma once
// The core library's single entry point for JSON. Each call goes to the
// provider in force (LeanJson unless changed); a Scope swaps the provider,
// the pretty-print flag and the container makers for a stretch of code and
// restores them when it ends.
//
//   std::string text = JsonAuthority::Write(record);
//   JsonObjectPtr reply = JsonAuthority::ReadDictionary(body);   // nullptr unless an object
//   {
//       JsonAuthority::Scope pooled(makeMap, nullptr);            // only the map maker changes
//       batch = JsonAuthority::ReadDictionary(stored);
//   }
//
// The provider and the flag are process-wide: a scope changes them for
// every thread, so work that depends on a scope stays on its thread.

#include <any>
#include <atomic>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/FieldTable.h"
#include "core/json/JsonContainers.h"
#include "core/json/JsonMakers.h"
#include "core/json/JsonPackageAuthority.h"
#include "core/json/JsonProvider.h"
#include "core/json/JsonStreams.h"
#include "core/json/LeanJson.h"
#include "core/log/Qonsole.h"
#include "core/text/RecycledStringBuilder.h"
#include "core/text/Strings.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/Object.h"

namespace Quellix::Ostrel {

class JsonAuthority {
public:
    class Scope;
    using PackageSettings = JsonPackageAuthority::Settings;

    static JsonProvider Provider() { return static_cast<JsonProvider>(s_Provider.load()); }
    static void SetProvider(JsonProvider provider) { s_Provider.store(static_cast<int32_t>(provider)); }
    // Stores the provider; always true.
    static bool TrySetProvider(JsonProvider provider);

    static bool PrettyPrint() { return s_PrettyPrint.load(); }
    // The JSON package's default indentation follows the flag.
    static void SetPrettyPrint(bool pretty);

    // The makers in force (JsonMakers.h).
    static JsonObjectPtr JsonObjMaker(int32_t capacity) { return JsonMakers::Current().MakeObject(capacity); }
    static JsonArrayPtr JsonArrMaker(int32_t capacity) { return JsonMakers::Current().MakeArray(capacity); }
    static JsonObjectPtr DefaultObjMaker(int32_t capacity) { return JsonMakers::DefaultObjMaker(capacity); }
    static JsonArrayPtr DefaultArrMaker(int32_t capacity) { return JsonMakers::DefaultArrMaker(capacity); }

    // The value as JSON text; none writes "null". The serializer settings are
    // used by the PackageJson provider only.
    template <class T>
    static std::string Write(const T& data, const PackageSettings* serializer = nullptr);
    // Into the writer. The LeanJson and PackageJson routes close it when they
    // finish; the EngineJson and None routes leave it open.
    template <class T>
    static std::ostream& Write(const T& data, std::ostream& toStream, const PackageSettings* serializer = nullptr);

    // One value from the reader, as T (std::any: whatever value it holds).
    template <class T = std::any>
    static std::any Read(std::istream& stream);
    // obj is the default of T whenever the result is false.
    template <class T>
    static bool TryRead(std::istream& stream, T& obj);
    // The object in the text; nullptr for anything else (a list, a plain value, none).
    static JsonObjectPtr ReadDictionary(std::string_view json);

private:
    template <class T>
    static constexpr bool kEngineObject = std::is_base_of_v<engine::Object, T>;
    // The engine utility reads and writes records only; other types go to LeanJson.
    template <class T>
    static constexpr bool kEngineReadable = base::HasFieldTable<T> && !kEngineObject<T>;

    template <class T>
    static bool IsNone(const T& data);
    template <class T>
    static std::string WriteSome(const T& data, const PackageSettings* serializer);
    // The plain text form of a value (the None provider).
    template <class T>
    static std::string PlainText(const T& data);

    static inline std::atomic<int32_t> s_Provider{static_cast<int32_t>(JsonProvider::LeanJson)};
    static inline std::atomic<bool> s_PrettyPrint{false};
};

// Restores the facade's provider, pretty-print flag and makers on Dispose
// (or at the end of its block); a second Dispose does nothing.
class JsonAuthority::Scope {
public:
    // An empty maker leaves the one in force.
    Scope(JsonProvider provider, bool prettyPrint, JsonObjMakerFn objMaker = {}, JsonArrMakerFn arrMaker = {});
    // Only the makers change.
    Scope(JsonObjMakerFn objMaker, JsonArrMakerFn arrMaker);
    ~Scope() { Dispose(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void Dispose();

private:
    bool m_Disposable = true;
    JsonProvider m_Provider;
    bool m_WasPretty;
    JsonObjMakerFn m_ObjMaker;
    JsonArrMakerFn m_ArrMaker;
};

// ---------------------------------------------------------------------------

template <class T>
bool JsonAuthority::IsNone(const T& data) {
    if constexpr (std::is_same_v<T, std::any>) {
        return !data.has_value();
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return true;
    } else if constexpr (
        requires {
            static_cast<bool>(data);
            data.get();
        } ||
        requires { data.has_value(); }) {
        return !static_cast<bool>(data);
    } else if constexpr (std::is_pointer_v<T>) {
        return data == nullptr;
    } else {
        return false;
    }
}

template <class T>
std::string JsonAuthority::PlainText(const T& data) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(data));
    } else if constexpr (std::is_same_v<T, bool>) {
        return data ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return Strings::ToInvariant(data);
    } else if constexpr (requires {
                             { data.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return data.ToString();
    } else if constexpr (std::is_same_v<T, std::any>) {
        if (const auto* text = std::any_cast<std::string>(&data)) return *text;
        if (const auto* integer = std::any_cast<int64_t>(&data)) return std::to_string(*integer);
        if (const auto* real = std::any_cast<double>(&data)) return Strings::ToInvariant(*real);
        if (const auto* flag = std::any_cast<bool>(&data)) return *flag ? "True" : "False";
        return TypeMembers::NiceName(data.type());
    } else {
        return TypeMembers::NiceName(typeid(T));
    }
}

template <class T>
std::string JsonAuthority::Write(const T& data, const PackageSettings* serializer) {
    // None is "null" whoever writes; a bare null never reaches a provider,
    // which may have no form for its type.
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return "null";
    } else {
        if (IsNone(data)) return "null";
        return WriteSome(data, serializer);
    }
}

template <class T>
std::string JsonAuthority::WriteSome(const T& data, const PackageSettings* serializer) {
    std::string text;
    switch (Provider()) {
        case JsonProvider::EngineJson:
            if constexpr (kEngineReadable<T>) {
                text = engine::json::JsonUtility::ToJson(data, PrettyPrint());
            } else {
                text = LeanJson::Serialize(data, PrettyPrint());
            }
            break;
        case JsonProvider::PackageJson: {
            RecycledStringBuilder borrowed;
            text = JsonPackageAuthority::Serialize(data, serializer, &borrowed.Builder());
            break;
        }
        case JsonProvider::None: text = PlainText(data); break;
        default: text = LeanJson::Serialize(data, PrettyPrint()); break;
    }
    return text;
}

template <class T>
std::ostream& JsonAuthority::Write(const T& data, std::ostream& toStream, const PackageSettings* serializer) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        if (Provider() != JsonProvider::None) toStream << "null";
        return toStream;
    }
    switch (Provider()) {
        case JsonProvider::EngineJson: {
            const std::string text = Write(data, serializer);
            toStream.write(text.data(), static_cast<std::streamsize>(text.size()));
            break;
        }
        case JsonProvider::PackageJson: JsonPackageAuthority::SerializeTo(toStream, data, serializer); break;
        case JsonProvider::None:
            if (!IsNone(data)) toStream << PlainText(data);
            break;
        default: LeanJson::SerializeTo(toStream, data, PrettyPrint()); break;
    }
    return toStream;
}

template <class T>
std::any JsonAuthority::Read(std::istream& stream) {
    if constexpr (kEngineObject<T>) {
        Qonsole::Error(typeid(T), "Engine object types cannot be read with Read.");
        return {};
    } else {
        switch (Provider()) {
            case JsonProvider::EngineJson:
                if constexpr (kEngineReadable<T>) {
                    return std::any(engine::json::JsonUtility::FromJson<T>(JsonStreams::ReadWhole(stream)));
                } else {
                    Qonsole::Warn<JsonProvider>(
                        "The engine's JSON utility cannot read anonymous or generic types (\"Read\"); using LeanJson.");
                    return LeanJson::DeserializeStream<T>(stream);
                }
            case JsonProvider::PackageJson: return JsonPackageAuthority::DeserializeStream<T>(stream, nullptr);
            case JsonProvider::None:
                if constexpr (!std::is_same_v<T, std::any> && !std::is_same_v<T, std::string>) {
                    Qonsole::Warn(typeid(T), "JsonProvider is set to None");
                }
                return std::any(JsonStreams::ReadWhole(stream));
            default:
                if constexpr (std::is_same_v<T, std::any>) {
                    return LeanJson::DeserializeStream(stream);
                } else {
                    return LeanJson::DeserializeStream<T>(stream);
                }
        }
    }
}

template <class T>
bool JsonAuthority::TryRead(std::istream& stream, T& obj) {
    if constexpr (kEngineObject<T>) {
        Qonsole::Error(typeid(T), "Engine object types cannot be read with TryRead.");
        return false;
    } else {
        bool ok = false;
        switch (Provider()) {
            case JsonProvider::EngineJson:
                if constexpr (kEngineReadable<T>) {
                    try {
                        obj = engine::json::JsonUtility::FromJson<T>(JsonStreams::ReadWhole(stream));
                        ok = true;
                    } catch (...) {
                        Qonsole::NFE(std::current_exception());
                    }
                } else {
                    ok = LeanJson::TryDeserializeStream(stream, obj);
                }
                break;
            case JsonProvider::PackageJson:
                ok = JsonPackageAuthority::TryDeserializeStream(stream, obj, nullptr);
                break;
            case JsonProvider::None:
                if constexpr (std::is_same_v<T, std::string>) {
                    obj = JsonStreams::ReadWhole(stream);
                    ok = true;
                } else {
                    JsonStreams::ReadWhole(stream);
                }
                break;
            default: ok = LeanJson::TryDeserializeStream(stream, obj); break;
        }
        if (!ok) obj = T{};
        return ok;
    }
}

}  // namespace Quellix::Ostrel
