#pragma once
// The records the analytics client uploads: flat maps of the same base
// columns about the device and the app, a few columns worked out afresh for
// each record (connection, push, advertising limit, uuid), the type and time,
// and the columns of the type: an event ("e"), a session start ("s") or a
// session close ("c"). Column names are the member names of the five
// enumerations below. The base columns follow the device facts the core
// library reports as changed, and a country that arrives late is written
// into the queued records too. Main thread only.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/FieldTable.h"
#include "core/collections/HashMap.h"
#include "core/promises/Promise.h"
#include "core/time/TimeInterval.h"
#include "framework/ztr/DimensionMap.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

class EventBuilder;
struct Session;

class Schema {
public:
    enum class Base : int32_t {
        advertising_id = 1,
        android_id = 2,
        app_ver = 3,
        at = 4,
        at_millis = 5,
        birth_date = 6,
        brand = 7,
        browser = 8,
        bundle_id = 9,
        carrier = 10,
        city_name = 11,
        country = 12,
        data_conn = 13,
        device_new = 14,
        device_timezone = 15,
        device_uuid = 16,
        google_advertising_id = 17,
        has_push = 18,
        install_uuid = 19,
        language = 20,
        library_ver = 21,
        limit_advertising = 22,
        model = 23,
        os_ver = 24,
        platform = 25,
        push_status = 26,
        region = 27,
        session_uuid = 28,
        type = 29,
        user_type = 30,
        uuid = 31,
    };
    enum class Event : int32_t { name = 32, nth = 33 };
    enum class SessionStart : int32_t {
        first_session_today = 34,
        last_session_ended = 35,
        last_session_started = 36,
        sec_since_last_session = 37,
        session_started = 38,
    };
    enum class SessionClose : int32_t {
        closed_at = 39,
        last_session_ended = 35,
        last_session_started = 36,
        total_session_sec = 42,
    };
    enum class Extras : int32_t { custom = 43, custom_dimensions = 44 };

    // The column name of a member.
    static const std::string& Column(Base column);
    static const std::string& Column(Event column);
    static const std::string& Column(SessionStart column);
    static const std::string& Column(SessionClose column);
    static const std::string& Column(Extras column);

    // A new record with the base, per-record and time columns.
    static RecordMap MakeBaseLog(std::string_view type, int64_t timeTicks);
    static RecordMap MakeEvent(const EventBuilder& builder, int32_t nth);
    static RecordMap MakeSessionStart(const Session& current, const Session& previous);
    static RecordMap MakeSessionClose(const Session& current, const Session& previous);
    // Adds a copy of the global dimensions unless the record has them.
    static void ApplyCustomDimensions(const RecordMap& record);

    static void InitBaseLog(bool overwrite);
    // Records wait for the base columns (the first focus gain builds them).
    static bool HasBeaverIssues();
    // A value sets the base column; none removes it from the base and the per-record columns.
    static void OverrideBase(const std::string& column, std::any value);
    static DimensionMap& Dimensions();
    static void SetupDeviceSpyListener();
    // Starts the cached country lookup unless one is being awaited.
    static void RequestGeoIP(const Ostrel::TimeInterval& interval);
    // Steps a lookup's promise on the routine runner (so that its country
    // arrives) unless a lookup is already being awaited.
    static void AwaitGeoIP(const std::shared_ptr<Ostrel::Promise<std::string>>& promise);
    static std::string GetDataConnString();

    // Whole seconds and milliseconds since the Unix epoch of a UTC tick
    // count, rounded half away from zero; 0 for the unset time.
    static int64_t UnixSeconds(int64_t ticks);
    static int64_t UnixMillis(int64_t ticks);
    // "yyyy-MM-dd HH:mm:ss" of a UTC tick count.
    static std::string FormatTime(int64_t ticks);

    // The base columns (tests and tools).
    static const Ostrel::JsonObject& BaseLog();
    // Forgets the base columns, the dimensions and the listener (a fresh run).
    static void Reset();

private:
    static void OnLittleBirdieCheeped(const std::string& property, const std::any& value);
};

VORNAK_ENUM_NAMES(Schema::Base, advertising_id, android_id, app_ver, at, at_millis, birth_date, brand, browser,
                  bundle_id, carrier, city_name, country, data_conn, device_new, device_timezone, device_uuid,
                  google_advertising_id, has_push, install_uuid, language, library_ver, limit_advertising, model,
                  os_ver, platform, push_status, region, session_uuid, type, user_type, uuid)
VORNAK_ENUM_NAMES(Schema::Event, name, nth)
VORNAK_ENUM_NAMES(Schema::SessionStart, first_session_today, last_session_ended, last_session_started,
                  sec_since_last_session, session_started)
VORNAK_ENUM_NAMES(Schema::SessionClose, closed_at, last_session_ended, last_session_started, total_session_sec)
VORNAK_ENUM_NAMES(Schema::Extras, custom, custom_dimensions)

}  // namespace Quellix::ZTR
