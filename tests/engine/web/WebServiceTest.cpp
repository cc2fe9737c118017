// What the web service hands its back end for each request: the time-out a
// request asks for, or the service's default.

#include "engine/files/FileCalls.h"
#include "engine/log/LogService.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Keeps the specs it is given; no transfer ever ends.
class SpecRecorder final : public WebTransport {
public:
    explicit SpecRecorder(std::vector<WebTransferSpec>& specs) : specs_(specs) {}
    TransferId Start(const WebTransferSpec& spec, WebTransportSink&) override {
        specs_.push_back(spec);
        return specs_.size();
    }
    void Pump() override {}
    void Abort(TransferId) override {}
    std::size_t Running() const override { return 0; }

private:
    std::vector<WebTransferSpec>& specs_;
};

TEST(WebServiceTest, ARequestWithoutATimeOutGetsTheDefaultWhichARequestMayLowerOrRaise) {
    std::vector<WebTransferSpec> specs;
    LogService log;
    WebService web(SystemFileCalls::Instance(), log, std::make_unique<SpecRecorder>(specs));
    EXPECT_EQ(web.settings().defaultTimeoutSeconds, 60);
    struct Case {
        int requested;  // the request's own; 0: none set
        int defaultSeconds;
        int sent;
    };
    const Case cases[] = {
        {0, 60, 60},  {10, 60, 10}, {300, 60, 300},
        {-5, 60, 60}, {0, 0, 0},  // a service without a default waits as long as it takes
        {0, 7, 7},
    };
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        web.settings().defaultTimeoutSeconds = c.defaultSeconds;
        auto request = WebRequest::Get("http://127.0.0.1/");
        if (c.requested != 0) request->SetTimeout(c.requested);
        request->SendWebRequest(web);
        EXPECT_EQ(specs.back().timeoutSeconds, c.sent) << c.requested << " with " << c.defaultSeconds;
        EXPECT_EQ(request->timeout(), std::max(c.requested, 0)) << "the request keeps its own value";
        requests.push_back(std::move(request));
    }
}

}  // namespace
}  // namespace engine
