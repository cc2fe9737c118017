/*
 * Runs the country lookup against a local HTTP server and checks what a reply does to the device
 * facts, the stored preferences and the listeners. A fetch completes in two phases: settling waits
 * for the reply, and the following MoveNext applies it by setting the country and writing the code
 * and the fetch time. Until that step the lookup hands out the same promise, and afterwards the
 * next call sends a new request. The tests share state through the preferences and the installed
 * facts, so the order in which these are written and first read matters.
 */
#include "core/device/CountryLookup.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/device/DeviceSpy.h"
#include "core/log/Qonsole.h"
#include "core/time/DateTimes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ScriptableObject.h"
#include "tests/core/native/SettlePromise.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LoopbackHttpServer.h"

namespace Quellix::Ostrel {
namespace {

using engine::PlayerPrefs;
using engine::testing::LoopbackHttpServer;

constexpr const char* kPath = "/quellixPlatform2/getCountryWithIP.php";
constexpr const char* kHash = "0123456789abcdef0123456789abcdef";

struct AustrianSources : DeviceSources {
    engine::SystemFacts System() const override {
        engine::SystemFacts facts;
        facts.region = "AT";
        return facts;
    }
};

class CountryLookupTest : public ::testing::Test {
protected:
    CountryLookupTest() {
        h.Launch();
        qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
        DeviceSpy::Install(std::make_unique<DeviceFacts>(std::make_unique<AustrianSources>()));
        // The cast throws on an empty value, so a test in this fixture must not clear the country
        // while this listener is attached.
        token = DeviceSpy::LittleBirdie::OnCheepCheep().Add(
            [this](const std::string&, const std::any& value) { heard.push_back(std::any_cast<std::string>(value)); });
        lookup = MakeLookup();
    }
    ~CountryLookupTest() override {
        DeviceSpy::LittleBirdie::OnCheepCheep().Remove(token);
        DeviceSpy::Install(nullptr);
    }

    // Each call gives a lookup with no memory of earlier fetches, aimed at the same server. What
    // it knows about the last fetch can come only from the preferences.
    std::unique_ptr<CountryLookup> MakeLookup() {
        return std::make_unique<CountryLookup>(
            h.engine().web(), CountryLookupSettings{"http://127.0.0.1:" + std::to_string(server.port()), kHash});
    }
    // A scripted reply stays in force for later requests to the path, so one call can serve
    // several fetches until another reply replaces it.
    void Reply(std::string body, int status = 200) {
        server.Script(kPath, LoopbackHttpServer::Reply{
                                 .status = status, .body = std::move(body), .contentType = "application/json"});
    }
    void Settle(const Promise<std::string>& promise) { testing::Settle(h, promise); }
    // Settles, then steps the promise as its routine would; true when the
    // completion callbacks saw it succeeded.
    bool Run(const std::shared_ptr<Promise<std::string>>& promise) {
        bool succeeded = false;
        // The flag stays false when the callback does not run at all, so a false result alone does
        // not prove failure. Tests of failures check the promise's state as well.
        promise->AddCompleted([&] { succeeded = promise->IsSucceeded(); });
        Settle(*promise);
        // The reply takes effect in this step. Settling alone leaves the country, the preferences
        // and the listeners untouched.
        promise->MoveNext();
        return succeeded;
    }
    std::vector<std::string> Reports() const { return h.LoggedMessages(engine::LogType::Exception); }

    engine::testing::HeadlessEngine h;
    LoopbackHttpServer server;
    engine::Ref<Qonsole> qonsole;
    uint64_t token = 0;
    std::vector<std::string> heard;
    // Declared last and so destroyed first, before the engine and the server it was built on.
    std::unique_ptr<CountryLookup> lookup;
};

TEST_F(CountryLookupTest, ConcurrentFetchesShareOneRequest) {
    // The delay keeps the first request in flight while the second Fetch is made, otherwise the
    // sharing would not be exercised.
    server.Script(kPath, LoopbackHttpServer::Reply{.body = R"({"result":{"countryCode":"NZ"}})",
                                                   .delay = std::chrono::milliseconds(100)});
    const auto first = lookup->Fetch(10);
    // This compares shared pointers, so it demands the very same promise and not merely an equal
    // one.
    EXPECT_EQ(lookup->Fetch(10), first);
    EXPECT_TRUE(lookup->IsFetching());
    Settle(*first);
    EXPECT_FALSE(lookup->IsFetching());
    EXPECT_EQ(lookup->Fetch(10), first);  // settled but not yet stepped: nothing new is sent
    ASSERT_EQ(server.Requests().size(), 1u);

    const auto request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    // All four fields are sent even when empty, in this order, and only the hash carries a value.
    EXPECT_EQ(request.body, std::string("appName=&ipAddress=&timestamp=&hash=") + kHash);

    EXPECT_TRUE(Run(first));
    EXPECT_EQ(first->Value(), R"({"result":{"countryCode":"NZ"}})");  // the whole body
    EXPECT_EQ(heard, std::vector<std::string>{"NZ"});
    EXPECT_EQ(DeviceSpy::CountryISOString(), "NZ");
    EXPECT_EQ(CountryLookup::CachedValue(), "NZ");
    // The comparisons below are exact, so they rely on UtcNow not advancing between the step and
    // this read.
    const base::DateTime now = base::DateTime::UtcNow();
    EXPECT_EQ(DateTimes::GetPlayerPref(CountryLookup::FETCHED_AT_PREF), now);
    EXPECT_EQ(lookup->LastFetchedAt(), now);
    EXPECT_EQ(MakeLookup()->LastFetchedAt(), now);  // read back from the preferences

    const auto next = lookup->Fetch(10);  // stepped: the next call starts over
    Settle(*next);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(Run(next));
}

TEST_F(CountryLookupTest, FetchIfStaleAnswersFromAFreshCacheOnly) {
    Reply(R"({"result":{"countryCode":"NZ"}})");
    struct Case {
        const char* name;
        bool cached;
        std::optional<double> fetchedHoursAgo;  // none: never
        TimeInterval staleAfter;
        bool fetches;
    };
    // With a limit of one day, an age of 1 hour is fresh and 48 hours is stale. An age of 0
    // against a limit of zero still fetches, so an age equal to the limit counts as stale. An age
    // of -1 hour lies in the future and fetches too, or a clock set back would keep the old code
    // alive. A fresh time without a stored code is not enough either.
    const Case cases[] = {
        {"never looked up", true, std::nullopt, TimeInterval::OfDays(1), true},
        {"fresh", true, 1.0, TimeInterval::OfDays(1), false},
        {"fresh time, no code", false, 1.0, TimeInterval::OfDays(1), true},
        {"stale", true, 48.0, TimeInterval::OfDays(1), true},
        {"zero staleness", true, 0.0, TimeInterval::Zero, true},
        {"clock set back", true, -1.0, TimeInterval::OfDays(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases that fetched have stored a code and a time, which would make the next case
        // look fresh.
        PlayerPrefs::DeleteAll();
        if (c.cached) PlayerPrefs::SetString(CountryLookup::CACHED_PREF, "FJ");
        if (c.fetchedHoursAgo) {
            const base::DateTime at = base::DateTime::UtcNow() - base::TimeSpan::FromHours(*c.fetchedHoursAgo);
            DateTimes::SetPlayerPref(at, CountryLookup::FETCHED_AT_PREF);
        }
        // A new lookup per case has to start from the preferences written above, not from what an
        // earlier fetch left in the object.
        const auto lookupOfTheRun = MakeLookup();
        const std::size_t before = server.Requests().size();
        const auto promise = lookupOfTheRun->FetchIfStale(c.staleAfter, 10);
        if (!c.fetches) {
            EXPECT_EQ(promise->State(), PromiseState::Succeeded);
            // The answer is compared with the country the facade reports, not with the FJ put in
            // the preference.
            EXPECT_EQ(promise->Value(), *DeviceSpy::CountryISOString());
            EXPECT_FALSE(lookupOfTheRun->IsFetching());
            // The promise is complete already, so there is nothing to settle or step.
            continue;
        }
        EXPECT_TRUE(lookupOfTheRun->IsFetching());
        EXPECT_TRUE(Run(promise));
        EXPECT_EQ(server.Requests().size(), before + 1);
    }
    PlayerPrefs::DeleteAll();
    // With no stored time the age exceeds 730,000 days, so a lookup that has not happened is stale
    // under any ordinary limit.
    EXPECT_GT(MakeLookup()->TimeSinceLastFetched().Days(), 2000 * 365.0);
}

TEST_F(CountryLookupTest, FailedRepliesChangeNothingAndTheNextFetchStartsOver) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string value;  // of the failed promise
    };
    // An HTTP failure yields the status line as the promise's value, while a reply refused for its
    // content yields the raw body. An error member outweighs a valid code beside it. Codes of
    // zero, one and six characters are refused, where the two of NZ pass.
    const Case cases[] = {
        {"HTTP error", 500, "oops", "HTTP/1.1 500 Internal Server Error"},
        {"error in the body", 200, R"({"result":{"countryCode":"NZ"},"error":1})",
         R"({"result":{"countryCode":"NZ"},"error":1})"},
        {"broken escape", 200, R"({"result":{"countryCode":"N\uZZZZ"}})", R"({"result":{"countryCode":"N\uZZZZ"}})"},
        {"one character", 200, R"({"result":{"countryCode":"N"}})", R"({"result":{"countryCode":"N"}})"},
        {"six characters", 200, R"({"result":{"countryCode":"NZNZNZ"}})", R"({"result":{"countryCode":"NZNZNZ"}})"},
        {"empty code", 200, R"({"result":{"countryCode":""}})", R"({"result":{"countryCode":""}})"},
        {"no code", 200, R"({"result":{}})", R"({"result":{}})"},
        {"result not an object", 200, R"({"result":"NZ"})", R"({"result":"NZ"})"},
        {"not an object", 200, R"(["NZ"])", R"(["NZ"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(c.body, c.status);
        const auto promise = lookup->Fetch(10);
        EXPECT_FALSE(Run(promise));
        EXPECT_EQ(promise->State(), PromiseState::Failed);
        EXPECT_EQ(promise->Value(), c.value);
        EXPECT_EQ(DeviceSpy::CountryISOString(), "AT");
        EXPECT_FALSE(CountryLookup::CachedValue());
        EXPECT_FALSE(PlayerPrefs::HasKey(CountryLookup::FETCHED_AT_PREF));
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(Reports().empty());  // none of these is reported
    }
    // The same lookup has now failed once per case, so a success here shows that no failure left
    // it stuck on its old promise.
    Reply(R"({"result":{"countryCode":"NZ"}})");
    const std::size_t before = server.Requests().size();
    EXPECT_TRUE(Run(lookup->Fetch(10)));
    EXPECT_EQ(server.Requests().size(), before + 1);
    EXPECT_EQ(DeviceSpy::CountryISOString(), "NZ");
}

TEST_F(CountryLookupTest, NoNetworkForgetsAtOnceAndSendsNothing) {
    // The server could answer, so an empty request list proves that the lookup itself held back.
    Reply(R"({"result":{"countryCode":"NZ"}})");
    h.engine().web().SetInternetReachability(engine::NetworkReachability::NotReachable);
    const auto forgotten = lookup->Fetch(10);
    EXPECT_EQ(forgotten->State(), PromiseState::Forgotten);
    EXPECT_FALSE(lookup->IsFetching());
    EXPECT_TRUE(server.Requests().empty());

    // Passing nullopt lifts the override, and the network counts as reachable again.
    h.engine().web().SetInternetReachability(std::nullopt);
    EXPECT_TRUE(Run(lookup->Fetch(10)));  // no marker was left: a new request at once
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(CountryLookupTest, TheSameCodeAgainIsWrittenAgainButNotAnnounced) {
    Reply(R"({"result":{"countryCode":"NZ"}})");
    // This must come before the first read of the country, because the facts take the stored code
    // in preference to the AT region. The fetched NZ then meets an equal value and is not
    // announced.
    PlayerPrefs::SetString(CountryLookup::CACHED_PREF, "NZ");
    const base::DateTime earlier = base::DateTime::UtcNow() - base::TimeSpan::FromDays(3);
    DateTimes::SetPlayerPref(earlier, CountryLookup::FETCHED_AT_PREF);
    ASSERT_EQ(DeviceSpy::CountryISOString(), "NZ");
    // Three days exceed the limit of one, so a request goes out although the code is already
    // known.
    EXPECT_TRUE(Run(lookup->FetchIfStale(TimeInterval::OfDays(1), 10)));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(DateTimes::GetPlayerPref(CountryLookup::FETCHED_AT_PREF), base::DateTime::UtcNow());
    EXPECT_EQ(lookup->TimeSinceLastFetched(), TimeInterval::Zero);
}

TEST_F(CountryLookupTest, APromiseSteppedAfterItsLookupIsGoneTouchesNothing) {
    Reply(R"({"result":{"countryCode":"NZ"}})");
    const auto promise = lookup->Fetch(10);
    Settle(*promise);
    // The promise outlives the lookup through its own shared pointer, so its step has to notice
    // that the lookup is gone instead of reaching into it.
    lookup.reset();  // replaced in the facade, say, while the runner still holds the promise
    EXPECT_FALSE(promise->MoveNext());
    EXPECT_EQ(DeviceSpy::CountryISOString(), "AT");
    EXPECT_FALSE(CountryLookup::CachedValue());
}

}  // namespace
}  // namespace Quellix::Ostrel
