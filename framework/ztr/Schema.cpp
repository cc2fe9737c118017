/*
 * Builds analytics records from one process-wide state: the base columns, a list of callbacks run
 * for each record, and the global dimensions. MakeBaseLog takes a pooled map and fills in the
 * shared columns; the event, session start and session close makers add their own and then attach
 * the dimensions. Records made before InitBaseLog has run are also held in a waiting list, and
 * InitBaseLog merges the base columns into them later. After that, device change notices edit the
 * base map in place, which shapes the records made afterwards. Reset puts everything back into the
 * waiting state.
 */
#include "framework/ztr/Schema.h"

#include <array>
#include <cctype>
#include <functional>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "core/device/DeviceSpy.h"
#include "core/device/GeoIP.h"
#include "core/text/Strings.h"
#include "engine/application/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebService.h"
#include "framework/ztr/EventBuilder.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/PushDeliveryStyle.h"
#include "framework/ztr/Session.h"
#include "framework/ztr/SessionMan.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

constexpr int32_t kRecordCapacity = 57;
constexpr int32_t kGeoIPTimeout = 30;

using DynamicColumn = std::pair<std::string, std::function<std::any()>>;

// One instance lives for the whole process and is replaced as a whole by Reset, so a new field
// needs a default that means a fresh run.
struct SchemaState {
    SchemaState();

    Ostrel::JsonObject baseLog;
    std::vector<DynamicColumn> dynamicBase;
    DimensionMap dimensions;
    // Present until the base columns are built.
    std::optional<RecordList> eagerMcBeaverLogs{RecordList{}};
    // Doubles as the gate for country lookups: RequestGeoIP and AwaitGeoIP both back out while it
    // holds a key.
    std::string keyDeviceSpyPromises;  // empty: no lookup awaited
    // Kept so that Reset can unsubscribe and a second SetupDeviceSpyListener does nothing.
    std::optional<uint64_t> listener;
};

// Built on first use. The constructor may call Schema::Column because that reads the name tables
// and never comes back here.
SchemaState& State() {
    static SchemaState state;
    return state;
}

template <class E>
const std::string& ColumnOf(E column) {
    // One table per enumeration, built once and indexed by the member's number. The highest number
    // is 44, hence 45 slots; a member numbered 45 or more needs a larger table. Numbers the
    // enumeration doesn't use stay empty texts.
    static const auto names = [] {
        std::array<std::string, 45> table;
        for (const auto& entry : base::EnumNamesOf<E>.names) table[static_cast<size_t>(entry.value)] = entry.name;
        return table;
    }();
    return names[static_cast<size_t>(column)];
}

std::string Lowered(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which bytes above 127 become where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// None for the empty text: columns marked absent when empty.
std::any TextOrNone(std::string text) { return text.empty() ? std::any() : std::any(std::move(text)); }

// A value of another type reads as empty text, which TextOrNone then turns into none, so the
// listener treats it like a cleared property.
std::string TextOf(const std::any& value) {
    const auto* text = std::any_cast<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

// ticks / per, rounded half away from zero.
int64_t RoundedQuotient(int64_t ticks, int64_t per) {
    // Division truncates toward zero and the rest keeps the sign of ticks, so the step away from
    // zero depends on that sign. With per = 10, 14 gives 1, 15 gives 2 and -15 gives -2.
    const int64_t whole = ticks / per;
    const int64_t rest = ticks % per;
    if (2 * (rest < 0 ? -rest : rest) >= per) return whole + (ticks < 0 ? -1 : 1);
    return whole;
}

int64_t RoundedSeconds(int64_t ticks) { return RoundedQuotient(ticks, base::TimeSpan::TicksPerSecond); }

// Sets the column, or removes it for none: base columns never hold none.
void SetOrRemove(Ostrel::JsonObject& map, const std::string& column, std::any value) {
    if (value.has_value()) {
        map.Set(column, std::move(value));
    } else {
        map.Remove(column);
    }
}

// Updates a column only while it is present, so one that was removed, or not yet built, is not
// brought back by a device notice. A none value removes it.
void ReplaceWhereSet(Ostrel::JsonObject& map, const std::string& column, const std::any& value) {
    if (!map.ContainsKey(column)) return;
    SetOrRemove(map, column, value);
}

std::any SessionID(const Session& session) { return session.ID ? std::any(*session.ID) : std::any(); }

// Each callback runs once per record, so the values are those at the moment the record is made,
// and each record gets its own uuid.
SchemaState::SchemaState() {
    dynamicBase.emplace_back(Schema::Column(Schema::Base::data_conn),
                             [] { return std::any(Schema::GetDataConnString()); });
    dynamicBase.emplace_back(Schema::Column(Schema::Base::has_push),
                             [] { return std::any(ZelkorCloud::PushStyle() != PushDeliveryStyle::Disabled); });
    dynamicBase.emplace_back(Schema::Column(Schema::Base::limit_advertising),
                             [] { return std::any(Ostrel::DeviceSpy::IsTrackingLimited()); });
    dynamicBase.emplace_back(Schema::Column(Schema::Base::push_status), [] {
        return std::any(std::string(PushDeliveryStyles::ToValue(ZelkorCloud::PushStyle())));
    });
    dynamicBase.emplace_back(Schema::Column(Schema::Base::uuid), [] { return std::any(Ostrel::Strings::MakeGUID()); });
}

}  // namespace

const std::string& Schema::Column(Base column) { return ColumnOf(column); }
const std::string& Schema::Column(Event column) { return ColumnOf(column); }
const std::string& Schema::Column(SessionStart column) { return ColumnOf(column); }
const std::string& Schema::Column(SessionClose column) { return ColumnOf(column); }
const std::string& Schema::Column(Extras column) { return ColumnOf(column); }

int64_t Schema::UnixSeconds(int64_t ticks) {
    // Zero is caught first because the epoch subtraction would turn an unset time into a large
    // negative number.
    return ticks == 0 ? 0 : RoundedSeconds(ticks - base::DateTime::UnixEpochTicks);
}

int64_t Schema::UnixMillis(int64_t ticks) {
    return ticks == 0 ? 0
                      : RoundedQuotient(ticks - base::DateTime::UnixEpochTicks, base::TimeSpan::TicksPerMillisecond);
}

// Has no special case for the unset time: 0 comes out as "0001-01-01 00:00:00", whereas
// UnixSeconds and UnixMillis give 0.
std::string Schema::FormatTime(int64_t ticks) {
    return base::DateTime(ticks, base::DateTimeKind::Utc).ToString("yyyy-MM-dd HH:mm:ss");
}

RecordMap Schema::MakeBaseLog(std::string_view type, int64_t timeTicks) {
    SchemaState& state = State();
    RecordMap record = InternalPools::GetMap(kRecordCapacity);
    if (state.eagerMcBeaverLogs) {
        // The list shares the map with the caller, so columns merged in later appear in the record
        // even after it has been passed on. This extra handle also keeps the map from returning to
        // the pool meanwhile.
        state.eagerMcBeaverLogs->push_back(record);
    } else {
        record->Union(state.baseLog, true);
    }
    // Runs after the base merge, so a per-record value replaces a base column of the same name. A
    // callback that yields none leaves the column as it is.
    for (const auto& [column, make] : state.dynamicBase) {
        std::any value = make();
        if (value.has_value()) record->Set(column, std::move(value));
    }
    record->Set(Column(Base::type), std::string(type));
    record->Set(Column(Base::at), FormatTime(timeTicks));
    record->Set(Column(Base::at_millis), UnixMillis(timeTicks));
    return record;
}

// The event is stamped with the current time, not with a time from the builder, and belongs to
// whichever session is current at this call.
RecordMap Schema::MakeEvent(const EventBuilder& builder, int32_t nth) {
    RecordMap record = MakeBaseLog("e", base::DateTime::UtcNow().Ticks());
    record->Set(Column(Event::name), builder.EventName());
    record->Set(Column(Event::nth), static_cast<int64_t>(nth));
    record->Set(Column(Base::session_uuid), SessionID(ZelkorCloud::SessionMan().Current()));
    // An event without attributes gets no "custom" column. Attributes without a value are skipped,
    // though they still count toward the capacity asked for.
    if (builder.Attributes.Count() > 0) {
        RecordMap custom = InternalPools::GetMap(builder.Attributes.Count());
        builder.Attributes.ForEach([&](const std::string& key, const std::any& value) {
            if (value.has_value()) custom->Set(key, value);
        });
        record->Set(Column(Extras::custom), std::move(custom));
    }
    // The builder's dimensions go into the global map, not just into this record, so later records
    // carry them too. This must precede ApplyCustomDimensions, which copies the global map as it
    // stands.
    DimensionMap& dimensions = State().dimensions;
    builder.Dimensions.ForEach([&](const std::string& key, const std::any& value) { dimensions.Set(key, value); });
    ApplyCustomDimensions(record);
    return record;
}

RecordMap Schema::MakeSessionStart(const Session& current, const Session& previous) {
    // Dated by the session's last change, while session_started below comes from its first start.
    RecordMap record = MakeBaseLog("s", current.Updated);
    record->Set(Column(Base::session_uuid), SessionID(current));
    // Compares UTC days. With a previous session first started at 23:50 yesterday and this one at
    // 00:10, the result is true, even if the previous one ended after midnight.
    const bool firstToday = !previous.Exists() || previous.FirstStart() < current.Today();
    record->Set(Column(SessionStart::first_session_today), firstToday);
    record->Set(Column(SessionStart::session_started), UnixSeconds(current.FirstStart()));
    // Without a previous session the three columns are left out instead of being reported as zero.
    if (previous.Exists()) {
        record->Set(Column(SessionStart::last_session_ended), UnixSeconds(previous.Closed));
        record->Set(Column(SessionStart::last_session_started), UnixSeconds(previous.FirstStart()));
        record->Set(Column(SessionStart::sec_since_last_session),
                    RoundedSeconds(current.FirstStart() - previous.Closed));
    }
    ApplyCustomDimensions(record);
    return record;
}

// Expects a session that is already closed, since the record's time and closed_at are taken from
// its close time. An empty previous session is written as zeros here, unlike in MakeSessionStart,
// which omits the columns.
RecordMap Schema::MakeSessionClose(const Session& current, const Session& previous) {
    RecordMap record = MakeBaseLog("c", current.Closed);
    record->Set(Column(Base::session_uuid), SessionID(current));
    record->Set(Column(SessionClose::closed_at), FormatTime(current.Closed));
    record->Set(Column(SessionClose::last_session_ended), UnixSeconds(previous.Closed));
    record->Set(Column(SessionClose::last_session_started), UnixSeconds(previous.FirstStart()));
    record->Set(Column(SessionClose::total_session_sec), RoundedSeconds(current.CalcDuration(current.ClosedAt())));
    ApplyCustomDimensions(record);
    return record;
}

// The record gets its own copy, so dimensions changed later do not alter records already made.
void Schema::ApplyCustomDimensions(const RecordMap& record) {
    const std::string& column = Column(Extras::custom_dimensions);
    if (!record->ContainsKey(column)) record->Set(column, State().dimensions.MakeUntrackedMap());
}

void Schema::InitBaseLog(bool overwrite) {
    using Ostrel::DeviceSpy;
    SchemaState& state = State();
    Ostrel::JsonObject& base = state.baseLog;
    // Without overwrite, a column already in the base is kept, such as one set through
    // OverrideBase before this call. The value is worked out either way.
    const auto put = [&](Base column, std::any value) {
        const std::string& name = Column(column);
        if (overwrite || !base.ContainsKey(name)) base.Set(name, std::move(value));
    };
    const SessionMan& sessions = ZelkorCloud::SessionMan();
    put(Base::library_ver, ZelkorCloud::Advanced::ClientVersion().ToSemverString(true));
    put(Base::user_type, std::string("known"));
    put(Base::app_ver, engine::Application::version());
    put(Base::platform, std::string(engine::RuntimePlatformName(engine::Application::platform())));
    put(Base::bundle_id, ZelkorCloud::AppBundleID());
    put(Base::birth_date, UnixSeconds(sessions.BirthDay().Ticks()));
    put(Base::device_new, sessions.BornToday());
    // The same identifier also fills google_advertising_id below, as UDID fills both install_uuid
    // and device_uuid. OnLittleBirdieCheeped has to keep each pair in step.
    put(Base::advertising_id, TextOrNone(DeviceSpy::IDFA()));
    put(Base::brand, TextOrNone(DeviceSpy::Brand()));
    put(Base::browser, TextOrNone(DeviceSpy::Browser()));
    put(Base::carrier, TextOrNone(DeviceSpy::Carrier()));
    put(Base::country, TextOrNone(Lowered(DeviceSpy::CountryISOString().value_or(std::string()))));
    put(Base::device_timezone, RoundedSeconds(DeviceSpy::TimezoneOffset().Ticks()));
    put(Base::install_uuid, DeviceSpy::UDID());
    put(Base::language, Lowered(DeviceSpy::LanguageISOString()));
    put(Base::model, TextOrNone(DeviceSpy::Model()));
    put(Base::device_uuid, DeviceSpy::UDID());
    put(Base::os_ver, DeviceSpy::OSVersion().ToString(true));
    put(Base::android_id, TextOrNone(DeviceSpy::IDFV()));
    put(Base::google_advertising_id, TextOrNone(DeviceSpy::IDFA()));
    // Clears out the empty values TextOrNone produced. It comes before the merge so that waiting
    // records don't receive them.
    base.UnmapNulls();
    if (state.eagerMcBeaverLogs) {
        for (const RecordMap& record : *state.eagerMcBeaverLogs) record->Union(base, overwrite);
        // Dropping the list, not just emptying it, is what ends the waiting phase: HasBeaverIssues
        // turns false and MakeBaseLog starts copying the base columns directly.
        state.eagerMcBeaverLogs.reset();
    }
}

bool Schema::HasBeaverIssues() { return State().eagerMcBeaverLogs.has_value(); }

void Schema::OverrideBase(const std::string& column, std::any value) {
    SchemaState& state = State();
    if (value.has_value()) {
        state.baseLog.Set(column, std::move(value));
        return;
    }
    state.baseLog.Remove(column);
    // Erasing the callback as well is needed for columns such as push_status, which would
    // otherwise reappear in the next record. Reset restores the callbacks.
    std::erase_if(state.dynamicBase, [&](const DynamicColumn& dynamic) { return dynamic.first == column; });
}

DimensionMap& Schema::Dimensions() { return State().dimensions; }

const Ostrel::JsonObject& Schema::BaseLog() { return State().baseLog; }

void Schema::SetupDeviceSpyListener() {
    SchemaState& state = State();
    if (state.listener) return;
    state.listener = Ostrel::DeviceSpy::LittleBirdie::OnCheepCheep().Add(&Schema::OnLittleBirdieCheeped);
}

// Property names are those of the device facts, not of the columns. A property not matched here is
// ignored.
void Schema::OnLittleBirdieCheeped(const std::string& property, const std::any& value) {
    Ostrel::JsonObject& base = State().baseLog;
    if (property == "CountryISOString") {
        const std::any country = TextOrNone(Lowered(TextOf(value)));
        SetOrRemove(base, Column(Base::country), country);
        // Only a known country is passed on to records already queued; a cleared one affects the
        // base alone.
        if (country.has_value()) ZelkorCloud::BackFillSchemaValue(Column(Base::country), country);
    } else if (property == "TimezoneOffset") {
        // A value that isn't a time span leaves the old offset in place. An offset of +02:00 is
        // stored as 7200.
        if (const auto* offset = std::any_cast<base::TimeSpan>(&value)) {
            base.Set(Column(Base::device_timezone), RoundedSeconds(offset->Ticks()));
        }
    } else if (property == "Carrier") {
        SetOrRemove(base, Column(Base::carrier), TextOrNone(TextOf(value)));
    } else if (property == "Brand") {
        SetOrRemove(base, Column(Base::brand), TextOrNone(TextOf(value)));
    } else if (property == "Model") {
        SetOrRemove(base, Column(Base::model), TextOrNone(TextOf(value)));
    } else if (property == "Browser") {
        SetOrRemove(base, Column(Base::browser), TextOrNone(TextOf(value)));
    } else if (property == "LanguageISOString") {
        SetOrRemove(base, Column(Base::language), TextOrNone(Lowered(TextOf(value))));
    } else if (property == "UDID") {
        const std::any udid = TextOrNone(TextOf(value));
        ReplaceWhereSet(base, Column(Base::install_uuid), udid);
        ReplaceWhereSet(base, Column(Base::device_uuid), udid);
    } else if (property == "IDFV") {
        ReplaceWhereSet(base, Column(Base::android_id), TextOrNone(TextOf(value)));
    } else if (property == "IDFA") {
        const std::any idfa = TextOrNone(TextOf(value));
        ReplaceWhereSet(base, Column(Base::advertising_id), idfa);
        ReplaceWhereSet(base, Column(Base::google_advertising_id), idfa);
    }
}

void Schema::RequestGeoIP(const Ostrel::TimeInterval& interval) {
    // Checked before fetching, so that no second lookup is started only for AwaitGeoIP to turn its
    // promise away.
    if (!State().keyDeviceSpyPromises.empty()) return;
    AwaitGeoIP(Ostrel::DeviceSpy::GeoIP::FetchIfStale(interval, kGeoIPTimeout));
}

void Schema::AwaitGeoIP(const std::shared_ptr<Ostrel::Promise<std::string>>& promise) {
    SchemaState& state = State();
    // Repeats the check because this can be called directly with a promise obtained elsewhere. A
    // null promise means there is nothing to await.
    if (!state.keyDeviceSpyPromises.empty() || !promise) return;
    promise->AwaitRoutine(state.keyDeviceSpyPromises);
    // Clearing the key on completion lets the next lookup through.
    promise->AddCompleted([] { State().keyDeviceSpyPromises.clear(); });
}

std::string Schema::GetDataConnString() {
    switch (engine::Engine::Current().web().internetReachability()) {
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "cellular";
        default: return "none";
    }
}

void Schema::Reset() {
    SchemaState& state = State();
    // The subscription must go before the state is replaced, because its number is stored there
    // and would be lost.
    if (state.listener) Ostrel::DeviceSpy::LittleBirdie::OnCheepCheep().Remove(*state.listener);
    state = SchemaState();
}

}  // namespace Quellix::ZTR
