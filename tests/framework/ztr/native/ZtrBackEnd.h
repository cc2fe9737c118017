#pragma once
// The analytics back end on loopback: the one-record, batch and birth-date
// paths and the core library's country lookup, each request recorded with
// the uuids it carries. A plan picks each upload's reply (a status, a delay,
// a dropped connection); uploads may be held at the server until the test
// releases them, so that sends overlap in a known order.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/framework/ztr/ZtrTestbed.h"
#include "tests/support/LoopbackHttpServer.h"

namespace Quellix::ZTR::testing {

class ZtrBackEnd {
public:
    using Reply = engine::testing::LoopbackHttpServer::Reply;
    using Plan = std::function<Reply(int upload)>;

    static constexpr std::string_view LOG_PATH = "/analytics/sendRawData";
    static constexpr std::string_view BATCH_PATH = "/analytics/sendRawDataBatch";
    static constexpr std::string_view BIRTH_PATH = "/analytics/getBirthdate";
    static constexpr std::string_view COUNTRY_PATH = "/quellixPlatform2/getCountryWithIP.php";

    struct Upload {
        std::string path;
        std::string body;
        std::string apiKey;
        std::string contentType;
        std::vector<std::string> uuids;
        int status = 0;
        // Answered 2xx, without a drop, before the client's time-out.
        bool delivered = false;
    };

    // A client time-out for the tests of time-outs, which wait it out in real
    // time: short, yet far beyond a loopback reply on a loaded machine, so
    // that only the replies meant to come late are late.
    static constexpr int SHORT_TIME_OUT = 3;
    // A reply delay that no client waits out: the reply is held until the
    // server stops, so the client's time-out always ends the request first.
    static constexpr std::chrono::milliseconds NEVER_IN_TIME = std::chrono::hours(1);

    // clientTimeout: the seconds after which the client gives up on a reply.
    explicit ZtrBackEnd(int clientTimeout = 30);
    ~ZtrBackEnd();

    // The testbed's options for this back end.
    ZtrTestbed::Options Options(std::function<void(ZtrTestbed::Options&)> change = {}) const;
    // The same for a back end of another process, on that port.
    static ZtrTestbed::Options OptionsFor(int port, int clientTimeout);

    void SetPlan(Plan plan);
    // Uploads from the next one on wait at the server until released.
    void Hold();
    // Lets the upload of that number answer (with the plan's reply).
    void Release(int upload);
    void ReleaseAll();
    // Uploads waiting at the server now.
    int Waiting() const;

    // The country lookup's answer; an empty code refuses (500). Held: it answers only once released.
    void SetCountry(std::string code, bool held = false);
    void ReleaseCountry();
    void SetBirthdate(Reply reply);

    std::vector<Upload> Uploads() const;
    int UploadCount() const;
    // How often each uuid was delivered.
    std::map<std::string, int> Delivered() const;
    // The records of the delivered uploads in order of arrival, parsed on
    // the calling thread (the main thread: the maps come from the client's pool).
    RecordList DeliveredRecords() const;
    std::vector<engine::testing::LoopbackHttpServer::Request> BirthdateRequests() const;
    int CountryRequests() const;

    // Finds the 32-digit "uuid" members of a body without a JSON parser
    // (the server's threads must not touch the client's map pool).
    static std::vector<std::string> UuidsIn(std::string_view body);

private:
    Reply AnswerUpload(const engine::testing::LoopbackHttpServer::Request& request);

    const int m_ClientTimeout;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    Plan m_Plan;
    bool m_Holding = false;
    bool m_Stopping = false;
    std::set<int> m_Released;
    int m_Waiting = 0;
    std::vector<Upload> m_Uploads;
    std::string m_Country = "DE";
    bool m_CountryHeld = false;
    int m_CountryRequests = 0;
    Reply m_Birthdate{.status = 200, .body = R"({"birth_date":1700000000})", .contentType = "application/json"};

public:
    // Last: it stops (and joins its threads) before the state above goes.
    engine::testing::LoopbackHttpServer server;
};

// Steps frames with the engine's clock held until the client has nothing on
// the wire: no request in flight or waiting to be handled, the spool
// reloader done, and the uploader (when it runs) waiting for its interval.
// From there only the test moves the client on (its clock, focus, records).
bool StepUntilQuiet(ZtrTestbed& run);

}  // namespace Quellix::ZTR::testing
