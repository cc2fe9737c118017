// The load-balancer client against scripted balancers on 127.0.0.1, .2 and .3
// behind one port: the frames on the wire, ping rounds, server searches, the
// failure texts, the request time limit and a component destroyed mid-request.
#include "game/net/balancers/ServerLoadBalancersManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/time/ClockService.h"
#include "engine/web/WebService.h"
#include "game/frame/config/GameConfig.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/ILevelContext.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/net/balancers/ServerGetResponse.h"
#include "game/net/balancers/ServerLoadBalancer.h"
#include "tests/support/HangLimit.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/LoopbackLoadBalancers.h"
#include "tests/support/native/TestCertificates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Vornak::Network {
namespace {

using Answer = engine::testing::LoopbackLoadBalancers::Answer;
using Balancers = engine::testing::LoopbackLoadBalancers;
using Bytes = std::vector<std::uint8_t>;
using Script = engine::testing::LoopbackLoadBalancers::Script;
using Urls = std::vector<std::string>;

// A script that differs from the default only in the bytes sent back for a server request.
Script Replying(Bytes serverReply) {
    Script script;
    script.serverReply = std::move(serverReply);
    return script;
}

// The least level the client needs: it offers a thread dispatcher and no sound. The dispatcher
// belongs to its game object and is only pointed to.
class TestLevel : public Global::ILevelContext {
public:
    explicit TestLevel(DravEngine::Threading::AmbitThreadDispatcher& dispatcher) : dispatcher_(&dispatcher) {}
    DravEngine::Sound::SoundController* GetSoundController() override { return nullptr; }
    DravEngine::Threading::AmbitThreadDispatcher* GetThreadDispatcher() override { return dispatcher_; }

private:
    DravEngine::Threading::AmbitThreadDispatcher* dispatcher_;
};

// The two values a server callback delivers. The defaulted comparison lets a test check name and
// port in one expectation.
struct Server {
    std::string name;
    std::int32_t port = 0;
    friend bool operator==(const Server&, const Server&) = default;
};

// Fixture joining a headless frame loop with scripted balancers that work on their own threads.
// Tests make a manager, start a round or a search, then step frames until the callback has come.
// The hosts found by a round are static, hence shared by all tests in the process, so they are
// cleared at both ends.
class LoadBalancersTest : public ::testing::Test {
protected:
    LoadBalancersTest() : h(GameAssets()) {
        ServerLoadBalancersManagerImpl::ClearPrevLoadBalancersUrls();
        Config::GameConfig::RegisterTemplate(h.engine().resources());
        h.Launch();
        controller = &Global::GameController::GetInstance();
        // Counts the sockets that have opened. The message is logged from a socket's thread, as
        // tests wait for the count without stepping a frame, so `opened` is atomic.
        h.engine().log().messageReceivedThreaded().Add(
            [this](const std::string& text, const std::string&, engine::LogType) {
                if (text.starts_with("Connected. Url: ")) ++opened;
            });
    }
    ~LoadBalancersTest() override {
        // The controller was given a plain pointer to `level`. Unbinding in the destructor's body
        // takes it back before the members, `level` among them, are destroyed.
        controller->UnbindLevelController();
        ServerLoadBalancersManagerImpl::ClearPrevLoadBalancersUrls();
    }

    // A tenth of a second a frame: the 1 s wait before a request is 10 frames, its 5 s limit 50.
    static engine::testing::HeadlessEngine::Options GameAssets() {
        engine::testing::HeadlessEngine::Options options;
        options.assetsPath = engine::testing::SourceDir() / "assets";
        options.frameTime = 0.1f;
        return options;
    }

    // Gives the controller a level whose dispatcher sits on an active object, so reports posted to
    // its queue run in the following frames. A test that leaves this out exercises the client
    // without such a queue.
    void BindLevel() {
        auto& dispatcher =
            engine::GameObject::Create("Level").AddComponent<DravEngine::Threading::AmbitThreadDispatcher>();
        level = std::make_unique<TestLevel>(dispatcher);
        controller->BindLevelController(level.get());
    }

    ServerLoadBalancersManager& MakeManager(const Urls& hosts, std::uint16_t port, bool secure = false) {
        engine::GameObject& object = engine::GameObject::Create("LoadBalancers");
        // The object stays inactive while hosts, port and security are set, so whatever the
        // component does on activation already finds them in place.
        object.SetActive(false);
        auto& manager = object.AddComponent<ServerLoadBalancersManager>();
        manager.SetLoadBalancerUrls(hosts);
        manager.SetPort(port);
        manager.SetIsSecure(secure);
        object.SetActive(true);
        return manager;
    }
    ServerLoadBalancersManager& MakeManager(const Balancers& balancers) {
        return MakeManager(balancers.hosts(), balancers.port());
    }

    // Steps frames, letting the balancers' threads work in between, until `done`.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = engine::testing::kHangLimit) {
        // The deadline is in real time, while the frames advance the engine's own clock. `done` is
        // checked before each step, so a condition that already holds runs no frame.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.Step();
            // Ten real milliseconds a frame give the sockets time to answer: the 50 frames of the
            // request limit take at least half a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Waits without stepping frames, for things the sockets' threads do by themselves. Use
    // StepUntil for anything that needs the frame loop.
    static bool WaitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = engine::testing::kHangLimit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A whole ping round; the hosts it gave.
    std::optional<Urls> PingRound(ServerLoadBalancersManager& manager, int retries = 5) {
        // Stays unset until the callback comes. A round that reached nobody therefore returns an
        // empty list, while no value at all means the callback did not come in time.
        std::optional<Urls> reachable;
        manager.GetOptimalBalancer([&](const auto& balancers) { reachable = HostsOf(balancers); }, retries);
        if (!StepUntil([&] { return reachable.has_value(); })) return std::nullopt;
        return reachable;
    }
    struct Search {
        std::optional<Server> server;
        std::optional<std::string> error;
        // Exactly one of the two callbacks is expected; either one ends the search.
        bool done() const { return server || error; }
    };
    Search SearchServer(ServerLoadBalancersManager& manager, int retries) {
        Search search;
        manager.GetOptimalServer(
            [&](const std::string& name, std::int32_t port) {
                search.server = Server{name, port};
            },
            [&](const std::string& error) { search.error = error; }, retries);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a timeout the search comes back with both members unset, which the callers'
        // comparisons then reject.
        EXPECT_TRUE(StepUntil([&] { return search.done(); }));
        return search;
    }
    static Urls HostsOf(const std::vector<std::shared_ptr<IServerLoadBalancer>>& balancers) {
        Urls hosts;
        for (const auto& balancer : balancers) hosts.push_back(balancer->Url());
        return hosts;
    }

    // Messages of one type, in the order logged. The default empty start matches every message.
    Urls Logged(engine::LogType type, std::string_view start = {}) const {
        Urls found;
        for (const std::string& message : h.LoggedMessages(type)) {
            if (message.starts_with(start)) found.push_back(message);
        }
        return found;
    }
    // The log holds one warning, and it starts with `start`.
    void ExpectOneWarning(const std::string& start) const {
        const Urls warnings = Logged(engine::LogType::Warning);
        // Also guards the access to warnings[0] below. Being an ASSERT in a helper, it leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
        EXPECT_EQ(warnings[0].rfind(start, 0), 0u) << warnings[0];
    }
    // The address as the client writes it in its messages, for unsecured balancers. Indexes start
    // at 0, so index 1 names host 127.0.0.2.
    static std::string Url(const Balancers& balancers, std::size_t index) {
        return "ws://" + Balancers::host(index) + ":" + std::to_string(balancers.port());
    }

    // Declared first and so destroyed last, after `level`, whose dispatcher lives in this engine.
    engine::testing::HeadlessEngine h;
    Global::GameController* controller = nullptr;
    std::unique_ptr<TestLevel> level;
    std::atomic<int> opened{0};
};

TEST_F(LoadBalancersTest, TheFramesAreTheProtocolsOwn) {
    // The fixture's frames come from the message serializer; the client sends fixed bytes.
    EXPECT_EQ(Balancers::PingRequest(), (Bytes{0x03, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Balancers::GetServerRequest(), (Bytes{0x00, 0x01, 0x00, 0x02, 0x01}));
    const std::string json = R"({"address":"game.example","port":7000})";
    const Bytes reply = Balancers::ServerReply(json);
    ASSERT_EQ(reply.size(), 6 + json.size());
    EXPECT_EQ(std::string(reply.begin() + 6, reply.end()), json);
    const std::optional<ServerGetResponse> response = ServerGetResponse::Read(reply);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->address, "game.example");
    EXPECT_EQ(response->port, 7000);
}

TEST_F(LoadBalancersTest, APingRoundSortsByPingAndKeepsTheReachableHosts) {
    // Held pings are answered only when the test releases them, so the test decides how long each
    // ping lasts.
    Script held;
    held.ping = Answer::Hold;
    Script refusing;
    refusing.refuse = true;
    Balancers balancers({held, refusing, held});
    BindLevel();
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    // Whole seconds a frame: once both reachable sockets are open, their pings go out in one frame.
    h.driver().SetFrameTime(1.0f);
    // The largest delta has to rise along with the frame time, or a one-second frame could be cut
    // shorter.
    h.engine().clock().SetMaximumDeltaTime(1.0f);

    std::optional<Urls> reachable;
    manager.GetOptimalBalancer([&](const auto& found) { reachable = HostsOf(found); }, 5);
    // Caught by hand so that the message can be checked too. The first round must survive the
    // refused call, as its result is awaited below.
    try {
        manager.GetOptimalBalancer([](const auto&) {}, 5);
        ADD_FAILURE() << "a second round started";
    } catch (const base::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Operation is already running");
    }
    // Two, because the refusing balancer never gets as far as an open socket.
    ASSERT_TRUE(WaitFor([&] { return opened == 2; }));
    // The frame each ping went out in: the tick count then. Both normally go out in one frame;
    // a socket seen open a frame later sends a frame later, and its ping is longer by that frame.
    std::array<std::optional<std::int32_t>, 3> sentAt;
    for (int frame = 0; frame < 10 && !(sentAt[0] && sentAt[2]); ++frame) {
        h.Step();
        // The engine's clock moves only with frames and with AdvanceNanoseconds. Waiting in real
        // time for the ping to arrive therefore adds nothing to the measured value.
        const std::int32_t now = h.engine().clock().TickCount();
        bool sentNow = false;
        for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
            if (sentAt[i]) continue;
            // A frame may send nothing, so the first wait is short. Once one ping has gone out the
            // other is likely on its way in the same frame, and it gets longer, lest its frame be
            // noted as a later one.
            if (balancers.WaitForHeldPings(i, 1, sentNow ? std::chrono::seconds(5) : std::chrono::seconds(1))) {
                sentAt[i] = now;
                sentNow = true;
            }
        }
    }
    // Index 1 is left out: the refusing host is sent no ping, so its entry stays empty.
    ASSERT_TRUE(sentAt[0] && sentAt[2]);
    ASSERT_EQ(balancers.pingRequests(0), 1u);
    ASSERT_EQ(balancers.pingRequests(2), 1u);
    // Measured on the sockets' threads, while no frame runs.
    h.clock().AdvanceNanoseconds(40'000'000);
    const std::int32_t thirdPing = h.engine().clock().TickCount() - *sentAt[2];
    balancers.ReleasePings(2);
    const auto third = balancers.server(2).WaitForConnection();
    ASSERT_NE(third, nullptr);
    // The client closes with 1000 after it has taken the answer. Waiting for that keeps the next
    // clock advance out of the third balancer's ping.
    EXPECT_EQ(third->WaitForClientClose(), 1000);
    // Another 40 ms, so the first balancer, released last, measures 80.
    h.clock().AdvanceNanoseconds(40'000'000);
    const std::int32_t firstPing = h.engine().clock().TickCount() - *sentAt[0];
    balancers.ReleasePings(0);
    const auto first = balancers.server(0).WaitForConnection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WaitForClientClose(), 1000);
    // The exact values hold only when both pings left in the same frame; otherwise one of them is
    // longer by a whole frame.
    if (*sentAt[0] == *sentAt[2]) {
        EXPECT_EQ(thirdPing, 40);
        EXPECT_EQ(firstPing, 80);
    }
    // Normally the third host comes first, against the order of the list, which shows that the
    // round sorts. Had its ping gone out one frame earlier, it would measure 1040 against 80 and
    // the order would turn.
    const Urls sorted = thirdPing < firstPing ? Urls{"127.0.0.3", "127.0.0.1"} : Urls{"127.0.0.1", "127.0.0.3"};

    ASSERT_TRUE(StepUntil([&] { return reachable.has_value(); }));
    EXPECT_EQ(*reachable, sorted);
    // The round also stores its result in the static list, in the same order, for later searches
    // to use.
    EXPECT_EQ(ServerLoadBalancersManagerImpl::PrevLoadBalancersUrls(), sorted);
    const Urls pings = Logged(engine::LogType::Log, "127.0.0.");
    const auto logged = [&](const std::string& line) { return std::count(pings.begin(), pings.end(), line); };
    EXPECT_EQ(logged("127.0.0.3 ping: " + std::to_string(thirdPing) + " ms"), 1);
    EXPECT_EQ(logged("127.0.0.1 ping: " + std::to_string(firstPing) + " ms"), 1);
    // An unreachable balancer is logged with a ping of -1 and is missing from the result.
    EXPECT_EQ(logged("127.0.0.2 ping: -1 ms"), 1);
    EXPECT_EQ(pings.size(), 3u);
    // Only the refusing balancer may warn, and once. What follows the slash is left open, as the
    // helper compares just the beginning.
    ExpectOneWarning("An error occurred while connecting to load balancer. Url: " + Url(balancers, 1) +
                     ", Error: Web-socket handshake failed / ");
    // One connection each and no message besides the ping: the refused second round has sent
    // nothing.
    for (const std::size_t reached : {0u, 2u}) {
        EXPECT_EQ(balancers.server(reached).acceptedCount(), 1u);
        EXPECT_EQ(balancers.otherMessages(reached), 0u);
    }
}

TEST_F(LoadBalancersTest, AllUnreachableOverFiveRoundsGivesAnEmptyListAndNothingToSearch) {
    Script refusing;
    refusing.refuse = true;
    Balancers balancers({refusing, refusing, refusing});
    BindLevel();
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    // An empty list, not an unset value: the callback still comes when no balancer was reached.
    EXPECT_EQ(PingRound(manager), Urls{});
    // Five rounds give four lines. The first round logs none, so the numbers run from 2 to 5.
    EXPECT_EQ(Logged(engine::LogType::Log, "Trying to ping all load balancers again."),
              (Urls{"Trying to ping all load balancers again. Current retry: 2",
                    "Trying to ping all load balancers again. Current retry: 3",
                    "Trying to ping all load balancers again. Current retry: 4",
                    "Trying to ping all load balancers again. Current retry: 5"}));
    // The refusing balancers still accept the connection before the handshake fails, so each round
    // shows as one accepted connection.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(balancers.server(i).acceptedCount(), 5u) << i;
    EXPECT_EQ(ServerLoadBalancersManagerImpl::PrevLoadBalancersUrls(), Urls{});

    // With no host kept from the round the search ends at once, with an error of its own,
    // differing from the one given when balancers were asked and had no server.
    const Search search = SearchServer(manager, 5);
    EXPECT_EQ(search.error, "Cannot get an optimal server URL. No load balancers available");
}

TEST_F(LoadBalancersTest, ABalancerThatNeverAnswersIsUnreachableAtTheTimeLimit) {
    Script silent;
    // The socket opens and takes the ping but gets no answer, so only the 5 s request limit can
    // end this request.
    silent.ping = Answer::Silent;
    Balancers balancers({silent, Script{}});
    BindLevel();
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    // One silent balancer does not spoil the round: the other is still reported once the limit has
    // passed.
    EXPECT_EQ(PingRound(manager), Urls{"127.0.0.2"});
    EXPECT_EQ(Logged(engine::LogType::Warning),
              Urls{"The load balancer did not answer in time. Url: " + Url(balancers, 0)});
    EXPECT_EQ(Logged(engine::LogType::Log, "127.0.0.1 ping:"), Urls{"127.0.0.1 ping: -1 ms"});
    const auto connection = balancers.server(0).WaitForConnection();
    ASSERT_NE(connection, nullptr);
    // After the time limit the client closes the socket itself, in the normal way.
    EXPECT_EQ(connection->WaitForClientClose(), 1000);
}

TEST_F(LoadBalancersTest, WithoutALevelTheMeasuredPingsArriveAtTheRequestsEnd) {
    // No BindLevel here, so there is no dispatcher to carry a measured ping to the main thread. It
    // must still arrive with its real value, not as the -1 of an unreachable host.
    Balancers balancers({Script{}, Script{}});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    const std::optional<Urls> reachable = PingRound(manager);
    ASSERT_TRUE(reachable.has_value());
    EXPECT_EQ(reachable->size(), 2u);
    for (const std::string& ping : Logged(engine::LogType::Log, "127.0.0.")) {
        EXPECT_EQ(ping.find("ping: -1"), std::string::npos) << ping;
    }
}

TEST_F(LoadBalancersTest, AFailedSendIsLoggedAndThePingIsUnreachable) {
    Balancers balancers({Script{}});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    std::optional<Urls> reachable;
    // A single round, so the failed send is not followed by another attempt that could succeed.
    manager.GetOptimalBalancer([&](const auto& found) { reachable = HostsOf(found); }, 1);
    ASSERT_TRUE(WaitFor([&] { return opened == 1; }));
    h.Step(2);  // open seen; the second's wait before sending runs
    const auto connection = balancers.server(0).WaitForConnection();
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(connection->WaitForOpen());
    // The balancer closes while the client is still in its wait of 10 frames, of which at most two
    // have run. The send that follows then finds a closed connection.
    connection->Close(1000);
    // Steps no further frames until the connection has ended, so that the send cannot come before
    // the close.
    ASSERT_TRUE(connection->WaitForEnd());
    ASSERT_TRUE(StepUntil([&] { return reachable.has_value(); }));
    EXPECT_EQ(*reachable, Urls{});
    EXPECT_EQ(Logged(engine::LogType::Warning), Urls{"An error occurred while sending ping request. Url: " +
                                                     Url(balancers, 0) + ", Error: The connection is not open."});
}

// Neither balancer has a server to give, so the search uses up all its tries.
TEST_F(LoadBalancersTest, TwoBalancersWithoutServersAreAskedInTurnUntilTheRetriesEnd) {
    Balancers balancers({Script{}, Script{}});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    ASSERT_TRUE(PingRound(manager).has_value());
    const Search search = SearchServer(manager, 5);
    EXPECT_FALSE(search.server.has_value());
    EXPECT_EQ(search.error, "Cannot get an optimal server URL from load balancers");
    // Two balancers in each of five tries make 10 requests. Five of them at the first balancer
    // show that they take turns, whichever had the shorter ping.
    EXPECT_EQ(balancers.serverRequests(0) + balancers.serverRequests(1), 10u);
    EXPECT_EQ(balancers.serverRequests(0), 5u);
    // The first try logs nothing, and here the retries count from 1 to 4, while a ping round's
    // count from 2 to 5.
    EXPECT_EQ(Logged(engine::LogType::Log, "Trying to get an optimal server again."),
              (Urls{"Trying to get an optimal server again. Current retry: 1",
                    "Trying to get an optimal server again. Current retry: 2",
                    "Trying to get an optimal server again. Current retry: 3",
                    "Trying to get an optimal server again. Current retry: 4"}));
    // A connection of its own for every request: the ping and five searches.
    EXPECT_EQ(balancers.server(0).acceptedCount(), 6u);
    // Having no server is a normal answer and gives no warning.
    EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
}

// The order of asking depends on the measured pings, so the balancer without a server may or may
// not come first. The search must end with the same server either way.
TEST_F(LoadBalancersTest, TheSearchMovesOnFromABalancerWithoutAServer) {
    Balancers balancers({Script{}, Replying(Balancers::ServerReply("game.example", 7000))});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    ASSERT_TRUE(PingRound(manager).has_value());
    const Search search = SearchServer(manager, 5);
    EXPECT_EQ(search.server, (Server{"game.example", 7000}));
    EXPECT_EQ(Logged(engine::LogType::Log, "Optimal server: "), Urls{"Optimal server: game.example; Port: 7000"});
}

// Runs the same manager and balancer through each kind of reply. The ping round comes first,
// because a search asks only hosts that a round has found.
TEST_F(LoadBalancersTest, EachAnswerOfABalancer) {
    Balancers balancers({Script{}});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    ASSERT_EQ(PingRound(manager), Urls{"127.0.0.1"});
    // Takes the ping's connection out of the way, so that the loop below gets the connection of
    // its own search each time.
    ASSERT_NE(balancers.server(0).WaitForConnection(), nullptr);  // the ping's
    const std::string url = Url(balancers, 0);
    struct Case {
        const char* name;
        Script script;
        std::optional<Server> server;  // none: the search fails
        std::string warning;           // the start of the one warning; empty: none
        bool closedByClient;
    };
    Script silent;
    silent.server = Answer::Silent;
    Script dropping;
    dropping.server = Answer::Drop;
    // An answer naming no server fails the search without a warning. A reply that cannot be read,
    // a silent balancer and a dropped connection fail it with one. Six bytes are the bare header
    // with no JSON behind it.
    const Case cases[] = {
        {"a server", Replying(Balancers::ServerReply("game.example", 7000)), Server{"game.example", 7000}, "", true},
        {"six bytes", Replying(Balancers::ServerReply("")), std::nullopt, "", true},
        {"no server", Replying(Balancers::ServerReply(R"({"address":"NONE","port":0})")), std::nullopt, "", true},
        {"an empty address", Replying(Balancers::ServerReply(R"({"address":"","port":7000})")), std::nullopt, "", true},
        {"not JSON", Replying(Balancers::ServerReply(R"({"address":)")), std::nullopt,
         "An error occurred while deserializing load balancer response. Url: " + url + ", Error: ", true},
        {"not an object", Replying(Balancers::ServerReply("[7000]")), std::nullopt,
         "An error occurred while deserializing load balancer response. Url: " + url + ", Error: ", true},
        {"no answer", silent, std::nullopt, "The load balancer did not answer in time. Url: " + url, true},
        {"the connection dropped", dropping, std::nullopt,
         "An error occurred while connecting to load balancer. Url: " + url + ", Error: Connection lost / ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty log, so a warning found below belongs to that case.
        h.ClearLog();
        balancers.SetScript(0, c.script);
        // One try means one request and so at most one warning.
        const Search search = SearchServer(manager, 1);
        EXPECT_EQ(search.server, c.server);
        if (!c.server) {
            EXPECT_EQ(search.error, "Cannot get an optimal server URL from load balancers");
        }
        const Urls warnings = Logged(engine::LogType::Warning);
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            ExpectOneWarning(c.warning);
            // The deserializing warning ends with a blank, as it always has.
            if (c.warning.starts_with("An error occurred while deserializing")) {
                EXPECT_TRUE(warnings.back().ends_with(" "));
            }
        }
        const auto connection = balancers.server(0).WaitForConnection();
        ASSERT_NE(connection, nullptr);
        // In every case but the dropped connection it is the client that ends the request, with a
        // normal close. A dropped connection leaves nothing for it to close.
        if (c.closedByClient) {
            EXPECT_EQ(connection->WaitForClientClose(), 1000);
        }
    }
}

TEST_F(LoadBalancersTest, OnlyAHostAndAPortNameAServer) {
    Balancers balancers({Script{}});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    // Asking one balancer directly shows its own answer, "NONE" and 0 for no server, which a
    // search would turn into an error text.
    const std::shared_ptr<IServerLoadBalancer> balancer = manager.FindBalancer("127.0.0.1");
    ASSERT_NE(balancer, nullptr);
    // An unknown host gives null, so callers have to check the result.
    EXPECT_EQ(manager.FindBalancer("127.0.0.9"), nullptr);
    struct Case {
        std::string address;  // as JSON text
        std::int32_t port;
        bool usable;
    };
    const Case cases[] = {
        {"game.example", 7000, true},   {"10.0.0.7", 1, true},          {"[::1]", 65535, true},
        {"Game-1.Example", 9000, true}, {"a@b", 7000, false},           {"a/b", 7000, false},
        {"a?b", 7000, false},           {"a#b", 7000, false},           {"a:1", 7000, false},
        {"[::1]:5", 7000, false},       {"[zz]", 7000, false},          {"[::1", 7000, false},
        {"a b", 7000, false},           {"x\\n", 7000, false},          {"h\\u00e9te", 7000, false},
        {"game.example", 0, false},     {"game.example", 65536, false}, {"game.example", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " " + std::to_string(c.port));
        h.ClearLog();
        balancers.SetScript(0, Replying(Balancers::ServerReply(R"({"address":")" + c.address + R"(","port":)" +
                                                               std::to_string(c.port) + "}")));
        std::vector<Server> answers;
        balancer->GetServer([&](const std::string& name, std::int32_t port) { answers.push_back({name, port}); });
        // The balancer object is used again for the next case, so each request has to end before
        // the next begins.
        ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
        ASSERT_EQ(answers.size(), 1u);
        if (c.usable) {
            EXPECT_EQ(answers[0].port, c.port);
            EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
        } else {
            // An unusable server reaches the callback just like no server at all. Only the warning
            // tells the two apart.
            EXPECT_EQ(answers[0], (Server{"NONE", 0}));
            ExpectOneWarning("The load balancer named an unusable server. Url: " + Url(balancers, 0) + ", Address: \"");
        }
    }
}

// The port 7000 in the reply must not come through: without an address the callback gets "NONE"
// and 0.
TEST_F(LoadBalancersTest, AnEmptyAddressReportsNoServerOnce) {
    Balancers balancers({Replying(Balancers::ServerReply(R"({"address":"","port":7000})"))});
    ServerLoadBalancersManager& manager = MakeManager(balancers);
    std::vector<Server> answers;
    manager.FindBalancer("127.0.0.1")->GetServer([&](const std::string& name, std::int32_t port) {
        answers.push_back({name, port});
    });
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    const auto connection = balancers.server(0).WaitForConnection();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->WaitForClientClose(), 1000);
    // Twenty more frames after the request has ended would bring out a second call, should one
    // still be pending.
    h.Step(20);
    EXPECT_EQ(answers, (std::vector<Server>{{"NONE", 0}}));
}

TEST_F(LoadBalancersTest, ASearchNeedsTheHostsOfAnEarlierRoundAmongItsBalancers) {
    Balancers balancers({Script{}});
    {
        ServerLoadBalancersManager& manager = MakeManager(balancers);
        // No round has run yet, so the static host list is empty and the search fails without
        // asking the balancer.
        EXPECT_EQ(SearchServer(manager, 5).error, "Cannot get an optimal server URL. No load balancers available");
        ASSERT_EQ(PingRound(manager), Urls{"127.0.0.1"});
        // The component goes, but the host list is static and still holds 127.0.0.1.
        engine::Object::DestroyImmediate(&manager.gameObject());
    }
    // A later menu keeps the process's hosts, but lists other balancers.
    ServerLoadBalancersManager& later = MakeManager({"127.0.0.2"}, balancers.port());
    EXPECT_EQ(SearchServer(later, 5).error, "Cannot find a load balancer. Url: 127.0.0.1");
}

// Two ways a late result could reach a destroyed component: through the level's queue and through
// its socket. Both requests share `calls`, which must stay 0.
TEST_F(LoadBalancersTest, AComponentDestroyedMidRequestIsNeverCalledBack) {
    Script held;
    held.ping = Answer::Hold;
    held.server = Answer::Silent;
    Balancers balancers({held});
    // With a level bound, the ping's report is posted to the dispatcher, whose object outlives the
    // manager.
    BindLevel();
    int calls = 0;
    {
        // A ping whose report is posted to the level's queue just before the component goes.
        ServerLoadBalancersManager& manager = MakeManager(balancers);
        manager.GetOptimalBalancer([&](const auto&) { ++calls; }, 1);
        ASSERT_TRUE(StepUntil([&] { return balancers.pingRequests(0) == 1; }));
        balancers.ReleasePings(0);
        const auto connection = balancers.server(0).WaitForConnection();
        ASSERT_NE(connection, nullptr);
        // The client's close shows that the answer has been taken on the socket's thread. No frame
        // has run since, so the report is still waiting in the queue when the component is
        // destroyed.
        ASSERT_EQ(connection->WaitForClientClose(), 1000);
        engine::Object::DestroyImmediate(&manager.gameObject());
        // These frames drain the queue; the waiting report must find its component gone and do
        // nothing.
        h.Step(5);
    }
    {
        // A server request under way: its socket closes with the component.
        ServerLoadBalancersManager& manager = MakeManager(balancers);
        manager.FindBalancer("127.0.0.1")->GetServer([&](const std::string&, std::int32_t) { ++calls; });
        // The request has to have reached the balancer first, so that the component is destroyed
        // while the answer is outstanding.
        ASSERT_TRUE(StepUntil([&] { return balancers.serverRequests(0) == 1; }));
        const auto connection = balancers.server(0).WaitForConnection();
        ASSERT_NE(connection, nullptr);
        engine::Object::DestroyImmediate(&manager.gameObject());
        // Nothing on the balancer's side ends this connection, as its script stays silent, so the
        // end must come from the destroyed component.
        EXPECT_TRUE(connection->WaitForEnd());
        // A valid answer sent after the end, which must not bring the callback to life.
        connection->SendBinary(Balancers::ServerReply("game.example", 7000));
        h.Step(5);
    }
    EXPECT_EQ(calls, 0);
    // The queued report would have logged the ping as well, so the missing line shows that it was
    // dropped as a whole.
    EXPECT_TRUE(Logged(engine::LogType::Log, "127.0.0.1 ping:").empty());
}

TEST_F(LoadBalancersTest, SecureBalancersAreReachedWithTheEnginesAuthorities) {
    const engine::testing::TestCertificates& certificates = engine::testing::TestCertificates::Get();
    Script secure = Replying(Balancers::ServerReply("game.example", 7000));
    // The certificate and key make this balancer speak TLS, which the manager is told to use by
    // the last argument of MakeManager.
    secure.certificateFile = certificates.serverCertificate.string();
    secure.keyFile = certificates.serverKey.string();
    Balancers balancers({secure});
    // Names the test authority to the engine before the first request, so the connection can
    // verify the balancer's certificate. The client has no setting of its own for this.
    h.engine().web().settings().caFile = certificates.caFile.string();
    ServerLoadBalancersManager& manager = MakeManager(balancers.hosts(), balancers.port(), true);
    EXPECT_EQ(PingRound(manager), Urls{"127.0.0.1"});
    // The ping and the search each open their own connection, so both have to pass the handshake.
    EXPECT_EQ(SearchServer(manager, 1).server, (Server{"game.example", 7000}));
}

TEST_F(LoadBalancersTest, TheTemplateReadsTheAuthoredSettings) {
    // The template has to be registered before it can be loaded by name.
    ServerLoadBalancersManager::RegisterTemplate(h.engine().resources());
    const engine::Ref<engine::Template> made =
        h.engine().resources().Load<engine::Template>(ServerLoadBalancersManager::TEMPLATE_NAME);
    ASSERT_TRUE(made);
    // The checks run on an instance, so they cover the settings as a created component carries
    // them, not just as the template stores them.
    engine::GameObject& object = engine::Object::Instantiate(*made);
    const auto* manager = object.GetComponent<ServerLoadBalancersManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Port(), 9091);
    EXPECT_TRUE(manager->IsSecure());
    // The same limit the tests above count on as 50 frames of a tenth of a second.
    EXPECT_FLOAT_EQ(manager->RequestTimeoutSeconds(), 5.0f);
    // Reading the template from the real assets must not log errors, which could mean a setting
    // was left at its default.
    EXPECT_TRUE(Logged(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Vornak::Network
