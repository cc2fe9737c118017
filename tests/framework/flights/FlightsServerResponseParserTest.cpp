// The flights reply grammar, line by line.

#include "framework/flights/FlightsServerResponseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace Quellix::Flights {
namespace {

// Compares as text, so the order of the keys counts too: LastUpdateHash stands before
// FlightVersion when its line came first.
std::string Parsed(const std::string& body) { return FlightsServerResponseParser(body).GetResponse().dump(); }

// A value ends at the next "=" or ";;;": "flight=3=9" gives "3" and "lastUpdateHash=abc;;;x" gives
// "abc". The first data line of a group fixes its kind, a dictionary for ConfigKey or key pairs
// and a list for others, and later lines of the other kind are dropped.
TEST(FlightsServerResponseParserTest, RepliesBecomeTheResponseDictionary) {
    struct Case {
        const char* name;
        std::string body;
        const char* dictionary;
    };
    // Two rows worth tracing: in "a=1=2;=3;b=;c;d=4" the first pair has three parts and the next
    // three have one each, so only d=4 remains. The kind is settled before "-" values are dropped,
    // so an emptied keyed group is {} and an emptied list is []. In the last row \xC3 opens a
    // two-byte sequence that "(" cannot continue, so that byte alone becomes the replacement
    // character and "(" is kept.
    const Case cases[] = {
        {"hash and flight lines, the first of each counts",
         "lastUpdateHash=abc;;;x\nflight=3=9\nlastUpdateHash=def\nflight=4\n",
         R"({"LastUpdateHash":"abc","FlightVersion":"3"})"},
        {"a line with both words is a flight line", "flight_lastUpdateHash=7", R"({"FlightVersion":"7"})"},
        {"a flight line without a value", "flight", R"({"FlightVersion":""})"},
        {"the ConfigKey kind",
         "dataType=QxInternalConfig;;;dataValue=ConfigKey=FlightsRequestInterval;ConfigValue=600;;;end\n"
         "dataType=QxInternalConfig;;;dataValue=ConfigKey=MultitaskMinTimeForLogin;ConfigValue=45;;;end",
         R"({"QxInternalConfig":{"FlightsRequestInterval":"600","MultitaskMinTimeForLogin":"45"}})"},
        {"the key kind, later pairs replacing earlier ones",
         "dataType=UIConfig;;;dataValue=key=DisplayLoginUI;value=true;value=false;;;end",
         R"({"UIConfig":{"DisplayLoginUI":"false"}})"},
        {"the list kind: one dictionary per line in reply order",
         "dataType=Promos;;;dataValue=id=1;url=a;;;end\ndataType=Promos;;;dataValue=id=2;;;end",
         R"({"Promos":[{"id":"1","url":"a"},{"id":"2"}]})"},
        {"values of \"-\" are dropped; the group stays, empty",
         "dataType=UIConfig;;;dataValue=ConfigKey=-;ConfigValue=-;;;end\ndataType=L;;;dataValue=a=-;;;end",
         R"({"UIConfig":{},"L":[]})"},
        {"a keyed line lacking its keys adds nothing",
         "dataType=G;;;dataValue=ConfigKey=a;ConfigValue=-;;;end\ndataType=G;;;dataValue=ConfigKey=b;ConfigValue=1;;;"
         "end",
         R"({"G":{"b":"1"}})"},
        {"a line of another kind than its group adds nothing",
         "dataType=G;;;dataValue=ConfigKey=a;ConfigValue=1;;;end\ndataType=G;;;dataValue=x=1;;;end\n"
         "dataType=L;;;dataValue=x=1;;;end\ndataType=L;;;dataValue=key=k;value=v;;;end",
         R"({"G":{"a":"1"},"L":[{"x":"1"}]})"},
        {"pairs need two non-empty parts", "dataType=L;;;dataValue=a=1=2;=3;b=;c;d=4;;;end", R"({"L":[{"d":"4"}]})"},
        {"without dataValue= a data line has no pairs", "dataType=G;;;dataValueConfigKey=a;ConfigValue=1;;;end",
         R"({"G":{}})"},
        {"a group name needs two non-empty parts", "dataType=;;;dataValue=a=1;;;end", R"({"":[{"a":"1"}]})"},
        {"a data line must have three pieces", "dataType=G;;;dataValue=a=1\ndataType=H;;;dataValue=a=1;;;x;;;y", "{}"},
        {"a text of a group's name blocks the text line", "dataType=FlightVersion;;;dataValue=a=1;;;e\nflight=3",
         R"({"FlightVersion":[{"a":"1"}]})"},
        {"no recognised line", "hello\n\nworld\n", "{}"},
        {"empty", "", "{}"},
        {"malformed UTF-8 is replaced", "lastUpdateHash=a\xC3(b", "{\"LastUpdateHash\":\"a\xEF\xBF\xBD(b\"}"},
    };
    // Every row gets a parser of its own, so no group or hash carries over from one reply to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c.body), c.dictionary);
    }
}

}  // namespace
}  // namespace Quellix::Flights
