/*
 * Scripts a loopback HTTP server with handlers for uploads, birth dates and country lookups, and
 * keeps what arrived for a test to inspect. Handlers run on the server's threads while the test
 * calls the setters and getters from its own, so m_Lock guards the shared state and m_Changed
 * wakes handlers parked on a hold. An upload passes through AnswerUpload, which records it, may
 * park it, takes a reply from the plan and judges whether it counts as delivered. Delivered and
 * DeliveredRecords later read that verdict.
 */
#include "tests/framework/ztr/native/ZtrBackEnd.h"

#include <utility>

#include "framework/ztr/ClientJson.h"

namespace Quellix::ZTR::testing {

using engine::testing::LoopbackHttpServer;

ZtrBackEnd::ZtrBackEnd(int clientTimeout) : m_ClientTimeout(clientTimeout) {
    // Both upload paths share one handler, so single records and batches are numbered in one
    // sequence.
    const auto upload = [this](const LoopbackHttpServer::Request& request) { return AnswerUpload(request); };
    server.Script(std::string(LOG_PATH), upload);
    server.Script(std::string(BATCH_PATH), upload);
    server.Script(std::string(BIRTH_PATH), [this](const LoopbackHttpServer::Request&) {
        const std::lock_guard lock(m_Lock);
        return m_Birthdate;
    });
    server.Script(std::string(COUNTRY_PATH), [this](const LoopbackHttpServer::Request&) {
        std::unique_lock lock(m_Lock);
        ++m_CountryRequests;
        // Stopping also ends the wait, or a held lookup would keep its server thread alive for
        // ever. The country is read after the wait, so a code set during the hold is the one
        // answered.
        m_Changed.wait(lock, [this] { return !m_CountryHeld || m_Stopping; });
        if (m_Country.empty()) return Reply{.status = 500, .body = "refused"};
        return Reply{.body = R"({"result":{"countryCode":")" + m_Country + "\"}}", .contentType = "application/json"};
    });
}

// This body runs before the members are destroyed, so parked handlers wake and return before the
// server joins its threads. Without the flag that join would wait on a handler nobody releases.
ZtrBackEnd::~ZtrBackEnd() {
    {
        const std::lock_guard lock(m_Lock);
        m_Stopping = true;
    }
    m_Changed.notify_all();
}

ZtrTestbed::Options ZtrBackEnd::OptionsFor(int port, int clientTimeout) {
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    ZtrTestbed::Options options;
    options.settings->postLog = host + std::string(LOG_PATH);
    options.settings->postLogBatch = host + std::string(BATCH_PATH);
    options.settings->userDatabase = host + std::string(BIRTH_PATH);
    options.settings->timeout = clientTimeout;
    options.reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    options.countryServer = host;
    return options;
}

ZtrTestbed::Options ZtrBackEnd::Options(std::function<void(ZtrTestbed::Options&)> change) const {
    ZtrTestbed::Options options = OptionsFor(server.port(), m_ClientTimeout);
    if (change) change(options);
    return options;
}

LoopbackHttpServer::Reply ZtrBackEnd::AnswerUpload(const LoopbackHttpServer::Request& request) {
    std::unique_lock lock(m_Lock);
    // The number is the index the upload is about to take, from 0 up; SetPlan's callback and
    // Release use the same number.
    const int number = static_cast<int>(m_Uploads.size());
    Upload upload{request.path, request.body, request.Header("x-zelkor-cloud-api-key"), request.Header("Content-Type"),
                  UuidsIn(request.body)};
    // Recorded before the hold, so a parked upload already shows in Uploads, with status 0 and not
    // delivered.
    m_Uploads.push_back(upload);
    if (m_Holding) {
        ++m_Waiting;
        m_Changed.notify_all();
        // A number released before its upload arrives passes straight through. The wait gives up
        // the lock and other uploads may grow m_Uploads meanwhile, so the entry is found again by
        // index afterwards, not through a reference.
        m_Changed.wait(lock, [&] { return m_Released.contains(number) || m_Stopping; });
        --m_Waiting;
    }
    // The plan runs with m_Lock held, so it must not call this object's locking methods, such as
    // UploadCount.
    Reply reply = m_Plan ? m_Plan(number) : Reply{.body = "{}", .contentType = "application/json"};
    m_Uploads[static_cast<size_t>(number)].status = reply.status;
    // The delay must be strictly below the time-out: with 3 seconds, a 200 after 2999 ms counts
    // and one after 3000 ms does not.
    m_Uploads[static_cast<size_t>(number)].delivered = !m_Stopping && reply.status >= 200 && reply.status < 300 &&
                                                       reply.drop == LoopbackHttpServer::Drop::None &&
                                                       reply.delay < std::chrono::seconds(m_ClientTimeout);
    return reply;
}

void ZtrBackEnd::SetPlan(Plan plan) {
    const std::lock_guard lock(m_Lock);
    m_Plan = std::move(plan);
}

void ZtrBackEnd::Hold() {
    const std::lock_guard lock(m_Lock);
    m_Holding = true;
}

void ZtrBackEnd::Release(int upload) {
    {
        const std::lock_guard lock(m_Lock);
        m_Released.insert(upload);
    }
    m_Changed.notify_all();
}

void ZtrBackEnd::ReleaseAll() {
    {
        const std::lock_guard lock(m_Lock);
        m_Holding = false;
        // Clearing m_Holding affects only later arrivals; parked uploads test m_Released, so each
        // recorded number has to be inserted.
        for (int i = 0; i < static_cast<int>(m_Uploads.size()); ++i) m_Released.insert(i);
    }
    m_Changed.notify_all();
}

int ZtrBackEnd::Waiting() const {
    const std::lock_guard lock(m_Lock);
    return m_Waiting;
}

void ZtrBackEnd::SetCountry(std::string code, bool held) {
    {
        const std::lock_guard lock(m_Lock);
        m_Country = std::move(code);
        m_CountryHeld = held;
    }
    m_Changed.notify_all();
}

void ZtrBackEnd::ReleaseCountry() {
    {
        const std::lock_guard lock(m_Lock);
        m_CountryHeld = false;
    }
    m_Changed.notify_all();
}

void ZtrBackEnd::SetBirthdate(Reply reply) {
    const std::lock_guard lock(m_Lock);
    m_Birthdate = std::move(reply);
}

std::vector<ZtrBackEnd::Upload> ZtrBackEnd::Uploads() const {
    const std::lock_guard lock(m_Lock);
    return m_Uploads;
}

int ZtrBackEnd::UploadCount() const {
    const std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Uploads.size());
}

std::map<std::string, int> ZtrBackEnd::Delivered() const {
    const std::lock_guard lock(m_Lock);
    std::map<std::string, int> counts;
    for (const Upload& upload : m_Uploads) {
        if (!upload.delivered) continue;
        for (const std::string& uuid : upload.uuids) ++counts[uuid];
    }
    return counts;
}

RecordList ZtrBackEnd::DeliveredRecords() const {
    RecordList records;
    // Uploads returns a copy, so the parsing below runs without the lock and does not block the
    // server's handlers.
    for (const Upload& upload : Uploads()) {
        if (!upload.delivered) continue;
        const RecordMap body = ClientJson::ReadObject(upload.body);
        if (upload.path == LOG_PATH) {
            records.push_back(body);
            continue;
        }
        // A batch wraps its records as the sole member "data"; a body of another shape fails the
        // expectation and is skipped, so the remaining uploads are still read.
        const Ostrel::JsonArrayPtr* items = body ? Ostrel::AsJsonArray((*body)["data"]) : nullptr;
        EXPECT_TRUE(items != nullptr && body->Count() == 1) << upload.body;
        if (items == nullptr) continue;
        for (const std::any& item : **items) {
            if (const RecordMap* record = AsRecordMap(item)) records.push_back(*record);
        }
    }
    return records;
}

std::vector<LoopbackHttpServer::Request> ZtrBackEnd::BirthdateRequests() const {
    std::vector<LoopbackHttpServer::Request> found;
    for (const auto& request : server.Requests()) {
        if (request.path == BIRTH_PATH) found.push_back(request);
    }
    return found;
}

int ZtrBackEnd::CountryRequests() const {
    const std::lock_guard lock(m_Lock);
    return m_CountryRequests;
}

std::vector<std::string> ZtrBackEnd::UuidsIn(std::string_view body) {
    static constexpr std::string_view kKey = "\"uuid\":\"";
    std::vector<std::string> uuids;
    // For {"uuid":"ab"} the key is found at 1 and is 8 long, so the value runs from 9 to the quote
    // at 11. A space after the colon would prevent the match, an unclosed value ends the search,
    // and repeated values are kept.
    for (size_t at = body.find(kKey); at != std::string_view::npos; at = body.find(kKey, at + 1)) {
        const size_t start = at + kKey.size();
        const size_t end = body.find('"', start);
        if (end == std::string_view::npos) break;
        uuids.emplace_back(body.substr(start, end - start));
    }
    return uuids;
}

}  // namespace Quellix::ZTR::testing
