/*
 * Posts a request to the platform server and turns the reply into the device's country, with a
 * cache that spares the request while it is young. FetchIfStale checks the cached age and falls
 * through to Fetch, which sends the form and hooks callbacks to the shared promise. When that
 * promise succeeds, OnReply parses the body and either stores the code with its time or turns the
 * success into a failure. A set s_WWW marks a lookup as in flight and is what keeps a second one
 * from starting.
 */
#include "core/device/CountryLookup.h"

#include <exception>
#include <utility>

#include "core/collections/Lists.h"
#include "core/device/DeviceSpy.h"
#include "core/diagnostics/UnanticipatedException.h"
#include "core/json/JsonAuthority.h"
#include "core/time/DateTimes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/web/WebForm.h"

namespace Quellix::Ostrel {

CountryLookup::CountryLookup(engine::WebService& web, Settings settings)
    : m_Web(web), m_Settings(std::move(settings)) {}

std::optional<std::string> CountryLookup::CachedValue() {
    if (!engine::PlayerPrefs::HasKey(CACHED_PREF)) return std::nullopt;
    return engine::PlayerPrefs::GetString(CACHED_PREF);
}

base::DateTime CountryLookup::LastFetchedAt() {
    // The preference is read once and then held in memory; OnReply overwrites both, so the two
    // stay in step.
    if (!s_LastFetchedAt) s_LastFetchedAt = DateTimes::GetPlayerPref(FETCHED_AT_PREF);
    return *s_LastFetchedAt;
}

TimeInterval CountryLookup::TimeSinceLastFetched() {
    TimeInterval age(base::DateTime::UtcNow() - LastFetchedAt());
    return age.RoundToInterval(TimeInterval::Second);
}

CountryLookup::TextPromise CountryLookup::FetchIfStale(const TimeInterval& staleAfter, int32_t timeoutSeconds) {
    const TimeInterval age = TimeSinceLastFetched();
    // With staleAfter at one hour, an age of 3599 s uses the cache, while 3600 s fetches again.
    // The key check is needed as well, since a time without a stored code gives nothing to answer
    // with.
    if (age >= TimeInterval::Zero && age < staleAfter && engine::PlayerPrefs::HasKey(CACHED_PREF)) {
        // On this path the promise carries the country code itself, not a reply body as in Fetch.
        return Promise<std::string>::SucceedOnArrival(DeviceSpy::CountryISOString().value_or(std::string()), false);
    }
    return Fetch(timeoutSeconds);
}

CountryLookup::TextPromise CountryLookup::Fetch(int32_t timeoutSeconds) {
    if (s_WWW) return s_Promise;
    engine::WebForm form;
    for (const char* empty : {"appName", "ipAddress", "timestamp"}) form.AddField(empty, "");
    form.AddField("hash", m_Settings.hash);
    auto request = engine::WebRequest::Post(m_Settings.platformServer + std::string(PATH), form);
    request->SetTimeout(timeoutSeconds);
    // The same promise object serves each lookup, so the previous outcome must be cleared before
    // the new request is tied to it.
    s_Promise->Reset();
    WebRequests::PromiseText(m_Web, request, std::string("\"error\""), s_Promise);
    // Returning before s_WWW is set leaves the next Fetch free to send again after a request that
    // failed at once.
    if (s_Promise->IsCompleted() && !s_Promise->IsSucceeded()) return s_Promise;
    s_WWW = std::move(request);
    // The shared promise may be stepped after this lookup is gone (replaced in the facade).
    const std::weak_ptr<const bool> alive = m_Alive;
    // Clearing s_WWW on completion, whether success or failure, reopens the guard at the top of
    // Fetch.
    s_Promise->AddCompleted([this, alive] {
        if (alive.lock()) s_WWW.reset();
    });
    s_Promise->AddSucceeded([this, alive](const std::string& body) {
        if (alive.lock()) OnReply(body);
    });
    return s_Promise;
}

void CountryLookup::OnReply(const std::string& body) {
    std::string code;
    bool found = false;
    try {
        const JsonObjectPtr reply = JsonAuthority::ReadDictionary(body);
        JsonObjectPtr result;
        // A usable body looks like {"result":{"countryCode":"DE"}}. The inner search runs only
        // once "result" has been found.
        found = Lists::Find(reply.get(), std::string("result"), result) &&
                Lists::Find(result.get(), std::string("countryCode"), code);
    } catch (const std::exception&) {
        // Unreadable JSON (a broken escape, say) is a funky reply like any other.
        found = false;
    }
    // "DE" passes with size 2; "D" falls through and is quoted in the failure message, while an
    // empty or absent code gets the general message.
    if (found && code.size() >= 2 && code.size() <= 5) {
        DeviceSpy::LittleBirdie::SetCountryISOString(code);
        engine::PlayerPrefs::SetString(CACHED_PREF, code);
        const base::DateTime now = base::DateTime::UtcNow();
        DateTimes::SetPlayerPref(now, FETCHED_AT_PREF);
        // Without this the time held in memory would stay old, and the next FetchIfStale would
        // fetch again despite the fresh code.
        s_LastFetchedAt = now;
        engine::PlayerPrefs::Save();
        return;
    }
    // Forgotten first, so the failure replaces the success being delivered.
    s_Promise->Forget();
    if (found && !code.empty()) {
        s_Promise->FailWith(
            std::make_exception_ptr(UnanticipatedException("GeoIP: funky geo returned? \"" + code + "\"")));
    } else {
        s_Promise->FailWith(std::make_exception_ptr(
            UnanticipatedException("Either server returned funky json... or we forgot how to parse it.")));
    }
}

}  // namespace Quellix::Ostrel
