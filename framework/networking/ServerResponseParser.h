#pragma once
// A client's reading of a reply body. The body is read as UTF-8, malformed
// sequences replaced, as the runtime's decoding does.

#include "base/Utf.h"
#include "engine/json/Node.h"

#include <string>
#include <utility>

namespace Quellix {

template <class T>
class ServerResponseParser {
public:
    explicit ServerResponseParser(std::string data) : _Data(std::move(data)) {}
    virtual ~ServerResponseParser() = default;

    const std::string& Data() const { return _Data; }
    virtual T GetResponse() const = 0;

protected:
    std::string Text() const { return base::ToValidUtf8(_Data); }

private:
    std::string _Data;
};

// A reply that is one JSON object: that object, or null when the body is
// empty, not JSON or not an object.
class JsonObjectResponseParser : public ServerResponseParser<engine::json::Node> {
public:
    using ServerResponseParser::ServerResponseParser;
    engine::json::Node GetResponse() const override;
};

}  // namespace Quellix
