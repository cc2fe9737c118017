#pragma once
// The client's JSON, whatever provider the facade has in force: the core
// library's lean reader and writer, which write none as null, with the maps
// of every parse taken from the client's pool. Main thread only (the scope
// it sets is process-wide while it lasts).

#include <string>
#include <string_view>

#include "core/files/Filesystem.h"
#include "core/json/JsonAuthority.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

class ClientJson {
public:
    // The lean provider, compact, with the pool as the object maker.
    class Scope {
    public:
        Scope() : m_Scope(Ostrel::JsonProvider::LeanJson, false, &InternalPools::MakeForJson, {}) {}

    private:
        Ostrel::JsonAuthority::Scope m_Scope;
    };

    template <class T>
    static std::string Write(const T& value) {
        return Ostrel::LeanJson::Serialize(value, false);
    }
    // {"data":[...]}: the batch body.
    static std::string WriteBatch(const RecordList& records) {
        std::string body = "{\"data\":";
        body += Write(records);
        body += '}';
        return body;
    }
    // The object in the text (from the pool); nullptr for anything else.
    // Raises the parser's error for text it cannot read.
    static RecordMap ReadObject(std::string_view text) {
        const Scope scope;
        return Ostrel::JsonAuthority::ReadDictionary(text);
    }
    template <class T>
    static bool TryWriteFile(const std::string& path, const T& value) {
        const Scope scope;
        return Ostrel::Filesystem::TryWriteJson(path, value);
    }
    template <class T>
    static bool TryReadFile(const std::string& path, T& value) {
        const Scope scope;
        return Ostrel::Filesystem::TryReadJson(path, value);
    }
    static bool TryReadArrayFile(const std::string& path, Ostrel::JsonArrayPtr& list) {
        const Scope scope;
        return Ostrel::Filesystem::TryReadJsonArray(path, list);
    }
};

}  // namespace Quellix::ZTR
