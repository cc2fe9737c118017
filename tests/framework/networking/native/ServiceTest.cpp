// A service's requests on the wire against the loopback services: form
// fields in order, signed, taken as the items stand at Execute; the
// completion's facts; the single-run flag; and every kind of failure.

#include "framework/networking/Service.h"

#include "engine/object/GameObject.h"
#include "framework/app/ApplicationContext.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Quellix::testing {
namespace {

using Drop = FrameworkServices::Drop;
using Form = FrameworkServices::Form;

// Gives each test one running engine, the loopback services and a service asset aimed at them. The
// engine is declared first and so is destroyed last, after the service and the loopback side that
// were set up on it.
class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() {
        // The scene holds an ApplicationContext because Execute sends nothing while no global
        // context is set, as the last test of this fixture shows.
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        service = MakeAsset<Service>();
        service->SetName("TestService");
        service->Config.ServicePath = "quellixFlights/getData.php";
        services.PointAt(*service);
    }
    // Runs before the members are destroyed, so the dispatcher is shut down while the engine still
    // exists.
    ~ServiceTest() override { GlobalDispatcher::Shutdown(); }

    // Executes and settles; the completion's facts.
    std::optional<ServiceRequestInfo> Run() {
        // The callback writes to this local by reference, so the request has to settle before Run
        // returns. An empty result means that everything settled without a completion.
        std::optional<ServiceRequestInfo> completed;
        const std::int32_t id = service->Execute([&](const ServiceRequestInfo& info) { completed = info; });
        // Identifiers of accepted requests are positive; -1 is the answer of a service that
        // refuses.
        EXPECT_GT(id, 0);
        EXPECT_TRUE(FrameworkServices::Settle(h));
        if (completed) {
            EXPECT_EQ(completed->RequestID, id);
        }
        return completed;
    }

    engine::testing::HeadlessEngine h;
    FrameworkServices services;
    engine::Ref<Service> service;
};

TEST_F(ServiceTest, TheFormCarriesTheItemsAsTheyStoodAtExecute) {
    services.Script(*service, FrameworkServices::Lines({"flight=3"}));
    // Set before appName on purpose: the form below comes out in name order (appName, publicKey,
    // version) with hash last, whatever the order of these calls.
    service->SetQueryItem("version", "2.0");
    service->SetQueryItem("appName", "app");
    service->HashKey = "appName";
    const auto calculator = MakeAsset<HashCalculator>();
    calculator->PublicKey = "PUB";
    calculator->PrivateKey = "dummy-private-key";
    service->AndroidHashCalculator = calculator;

    std::optional<ServiceRequestInfo> completed;
    const std::int32_t id =
        service->Execute([&](const ServiceRequestInfo& info) { completed = info; }, std::string("mine"));
    // Changed after Execute but before the request settles. The first form must still say 2.0,
    // which shows that the items are taken when Execute is called and not when the body goes out.
    service->SetQueryItem("version", "3.0");  // for the next request only
    ASSERT_TRUE(FrameworkServices::Settle(h));
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->RequestID, id);
    EXPECT_EQ(completed->Service.get(), service.get());
    EXPECT_EQ(completed->ResponseString, "flight=3\n");
    EXPECT_EQ(completed->ResponseData, "flight=3\n");
    EXPECT_FALSE(completed->Error);
    // The value handed to Execute as its second argument comes back untouched with the completion.
    // The cast needs the exact stored type, which is why a std::string and not a literal was
    // passed.
    EXPECT_EQ(std::any_cast<std::string>(completed->UserInfo), "mine");

    const auto requests = services.RequestsTo(*service);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    const Form form = FrameworkServices::FormFields(requests[0]);
    // An assertion that stops the test, since the lines below index the four fields directly.
    ASSERT_EQ(form.size(), 4u);
    EXPECT_EQ(form[0], (Form::value_type{"appName", "app"}));
    EXPECT_EQ(form[1], (Form::value_type{"publicKey", "PUB"}));
    EXPECT_EQ(form[2], (Form::value_type{"version", "2.0"}));
    EXPECT_EQ(form[3].first, "hash");
    EXPECT_EQ(requests[0].body.find("dummy-private-key"), std::string::npos) << "the private key never goes out";
    // The private key enters the hash only, so the log is searched for it as well as the body.
    for (const std::string& line : h.LoggedMessages(engine::LogType::Log)) {
        EXPECT_EQ(line.find("dummy-private-key"), std::string::npos) << line;
    }

    // The second request picks up version 3.0. Since a signed field changed, its hash has to
    // differ from the first one; a hash kept from the earlier request would fail here.
    ASSERT_TRUE(Run());
    EXPECT_EQ(services.FormOf(*service)[2], (Form::value_type{"version", "3.0"}));
    EXPECT_NE(services.FormOf(*service)[3].second, form[3].second) << "signed anew";
}

TEST_F(ServiceTest, ASingleRunServiceRefusesWhileBusy) {
    services.Script(*service, FrameworkServices::Lines({"ok"}));
    service->MultipleExecution = false;
    int completions = 0;
    const auto count = [&](const ServiceRequestInfo&) { ++completions; };
    EXPECT_GT(service->Execute(count), 0);
    EXPECT_TRUE(service->IsRunning());
    // Refused while the first request is under way: the result is -1, the callback is dropped, and
    // no second request reaches the server. That is why one completion and one request are counted
    // after settling.
    EXPECT_EQ(service->Execute(count), -1);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service->IsRunning());
    EXPECT_EQ(services.RequestsTo(*service).size(), 1u);
    // The completion has cleared the running state, so the same service accepts a request again
    // and the count goes from 1 to 2.
    EXPECT_GT(service->Execute(count), 0) << "idle again";
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(completions, 2);

    // Several of one multi-run service are told apart by their identifiers.
    service->MultipleExecution = true;
    std::vector<std::int32_t> seen;
    const std::int32_t first =
        service->Execute([&](const ServiceRequestInfo& info) { seen.push_back(info.RequestID); });
    const std::int32_t second =
        service->Execute([&](const ServiceRequestInfo& info) { seen.push_back(info.RequestID); });
    EXPECT_NE(first, second);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    // Completions may arrive in either order, so both sides are sorted. With identifiers 5 and 6,
    // an arrival of 6 then 5 still compares as {5, 6}.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{std::min(first, second), std::max(first, second)}));
}

TEST_F(ServiceTest, FailuresReachTheCompletionAsAnHttpError) {
    // Shorter than the four seconds for which the delayed reply below is held back, so that case
    // must end by time-out.
    service->Timeout = 1;
    struct Case {
        const char* name;
        FrameworkServices::Reply reply;
        std::int64_t code;
        std::string message;
        bool network;
        std::string body;
    };
    // The code is the HTTP status once a status line has arrived, and 0 before that. A drop in
    // mid-body therefore reports 200 and keeps the part received, "01234" of ten characters, yet
    // counts as a network error; a complete 404 reply does not.
    const Case cases[] = {
        {"an HTTP error keeps its body", FrameworkServices::Status(404, "missing"), 404, "HTTP/1.1 404 Not Found",
         false, "missing"},
        {"a reply past the time-out",
         FrameworkServices::Delayed(FrameworkServices::Lines({"late"}), std::chrono::seconds(4)), 0, "Request timeout",
         true, ""},
        {"dropped before the status line", FrameworkServices::Dropped(Drop::BeforeStatusLine), 0, "Connection lost",
         true, ""},
        {"dropped in the middle of the body", FrameworkServices::Dropped(Drop::MidBody, "0123456789"), 200,
         "Connection lost", true, "01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.Script(*service, c.reply);
        const auto completed = Run();
        ASSERT_TRUE(completed);
        ASSERT_TRUE(completed->Error);
        EXPECT_EQ(completed->Error->Code, c.code);
        EXPECT_EQ(completed->Error->Message, c.message);
        EXPECT_EQ(completed->Error->isNetworkError, c.network);
        EXPECT_EQ(completed->ResponseString, c.body);
    }

    int closedPort = 0;
    {
        // Started only to obtain a port number. The server is gone at the end of this block, so
        // nothing listens on that port and the connection is refused instead of timing out.
        engine::testing::LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    // Replaces the address that the fixture's PointAt had set.
    service->Config.RootUrl = "127.0.0.1:" + std::to_string(closedPort);
    const auto refused = Run();
    ASSERT_TRUE(refused && refused->Error);
    EXPECT_EQ(refused->Error->ToString(), "HttpError: 0: Cannot connect to destination host");
    EXPECT_TRUE(refused->Error->isNetworkError);
}

TEST_F(ServiceTest, WithoutAGlobalContextNothingIsSentAndASingleRunServiceStaysBusy) {
    services.Script(*service, FrameworkServices::Lines({"ok"}));
    service->MultipleExecution = false;
    // Kept so that it can be put back before settling. The request stays unsent even then, so
    // Execute looks for the context once, at the call.
    IContext* const context = GlobalContext::Get();
    GlobalContext::Set(nullptr);
    bool completed = false;
    EXPECT_GT(service->Execute([&](const ServiceRequestInfo&) { completed = true; }), 0);
    GlobalContext::Set(context);
    EXPECT_TRUE(FrameworkServices::Settle(h));
    EXPECT_FALSE(completed);
    EXPECT_TRUE(services.RequestsTo(*service).empty());
    // Execute returned a positive identifier and marked the service as running, but only a
    // completion clears that mark and none will come. With MultipleExecution off, the next call is
    // refused with -1.
    EXPECT_TRUE(service->IsRunning());
    EXPECT_EQ(service->Execute(), -1);
}

// Stands outside the fixture because the transport is chosen when the services are constructed,
// and each of the two needs a fresh engine.
TEST(SecureService, OnlyACertificateOfATrustedAuthorityIsAccepted) {
    for (const auto transport :
         {FrameworkServices::Transport::TrustedHttps, FrameworkServices::Transport::UntrustedHttps}) {
        const bool trusted = transport == FrameworkServices::Transport::TrustedHttps;
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        engine::testing::HeadlessEngine h;
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        FrameworkServices services(transport);
        const auto service = MakeAsset<Service>();
        services.PointAt(*service);
        services.Script(*service, FrameworkServices::Lines({"secret"}));
        std::optional<ServiceRequestInfo> completed;
        service->Execute([&](const ServiceRequestInfo& info) { completed = info; });
        ASSERT_TRUE(FrameworkServices::Settle(h));
        ASSERT_TRUE(completed);
        EXPECT_EQ(completed->Error.has_value(), !trusted);
        // A rejected certificate must leave the body empty too, so that no part of the reply gets
        // through beside the error.
        EXPECT_EQ(completed->ResponseString, trusted ? "secret\n" : "");
        // Done by hand at the end of each round, as there is no fixture destructor to do it before
        // the engine goes.
        GlobalDispatcher::Shutdown();
    }
}

}  // namespace
}  // namespace Quellix::testing
