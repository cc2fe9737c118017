#include "engine/web/WebAddress.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WebAddress, AcceptsAbsoluteHttpAddressesAndSaysWhyOthersAreRefused) {
    constexpr const char* kMalformed = "the address is malformed";
    constexpr const char* kNoHost = "the address has no host";
    constexpr const char* kPort = "the address has a port outside 1 to 65535";
    struct Case {
        const char* url;
        const char* problem;  // none: the address may be requested
    };
    const Case cases[] = {
        {"http://example.com", nullptr},
        {"HTTPS://Example.COM:443/path/?q=a:b@c#part", nullptr},
        {"http://user:secret@host/", nullptr},
        {"http://127.0.0.1:1/", nullptr},
        {"http://host:65535", nullptr},
        {"http://host:/", nullptr},  // an empty port is the scheme's own
        {"http://[::1]:8080/", nullptr},
        {"http://[fe80::1%25eth0]/", nullptr},
        {"http://host?q", nullptr},
        {"http://host#top", nullptr},
        {"http://b\xC3\xA4r.example/", nullptr},
        {"", "the address is empty"},
        {"http://exa mple.com/", "the address holds a blank or a control character"},
        {"http://host/\x7F", "the address holds a blank or a control character"},
        {"ftp://host/", "only http and https addresses are requested"},
        {"http:host", "only http and https addresses are requested"},
        {"//host/", "only http and https addresses are requested"},
        {"http://", kNoHost},
        {"http:///path", kNoHost},
        {"http://:80/", kNoHost},
        {"http://user@/", kNoHost},
        {"http://host:0/", kPort},
        {"http://host:65536/", kPort},
        {"http://host:99999999999999999999/", kPort},
        {"http://host:8o/", kMalformed},
        {"http://host:-1/", kMalformed},
        {"http://host:80:81/", kMalformed},
        {"http://ho<st/", kMalformed},
        {"http://a@b@host/", kMalformed},  // which part is the host?
        {"http://a@b:80@host/", kMalformed},
        {"http://ho%41st/", kMalformed},  // an escaped host could hide any byte
        {"http://[::1/", kMalformed},
        {"http://[::1]x/", kMalformed},
        {"http://[not:v6]/", kMalformed},
        {"http://[::1]:0/", kPort},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = WebAddress::Problem(c.url);
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem.has_value()) << c.url << ": " << problem.value_or("");
        } else {
            EXPECT_EQ(problem.value_or("(none)"), c.problem) << c.url;
        }
    }
}

}  // namespace
}  // namespace engine
