// Bodies of the flights service: the error line never fails, and the reply
// grammar gives a dictionary whose JSON text (the cache file's) can be
// written and read back to the same dictionary, whatever the bytes.
#include "engine/json/JsonParser.h"
#include "framework/flights/FlightsServerResponseParser.h"
#include "framework/networking/ServerError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto error = Quellix::ServerError::Create(body)) {
        Check(body.find("Error::") != std::string::npos, "a server error without its mark");
        Check(!error->Message.empty(), "a server error without a message");
    }
    const engine::json::Node response = Quellix::Flights::FlightsServerResponseParser(body).GetResponse();
    Check(response.is_object(), "the dictionary is not an object");
    for (const auto& [name, value] : response.items()) {
        Check(value.is_string() || value.is_object() || value.is_array(), "a value of another kind");
    }
    const std::string cached = response.dump();
    Check(engine::json::ParseNode(cached) == response, "the cached text reads back differently");
    return 0;
}
