/*
 * Turns a signed count and a frames flag into durations that can be converted, compared, rounded,
 * parsed, printed, stored as JSON and waited on. The two kinds meet through SmoothTicksLastFrame:
 * WithSystemTicks multiplies by it and WithFrameTicks divides by it, and mixed comparisons, date
 * arithmetic and the unit getters rely on them. A conversion therefore depends on the moment it is
 * made, since the frame length changes while the scene plays. SmolParse leads text to the Of...
 * factories, which divide by the TICKS2 factors, and ReadJson reuses that path.
 */
#include "core/time/TimeInterval.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "base/Exceptions.h"
#include "base/NumberFormat.h"
#include "base/NumberParse.h"
#include "core/collections/Hashing.h"
#include "core/json/JsonContainers.h"
#include "core/scene/ActiveScene.h"
#include "core/text/Floats.h"
#include "core/text/RecycledStringBuilder.h"
#include "core/time/WaitForFrames.h"
#include "engine/time/Time.h"

namespace Quellix::Ostrel {

// The constructor is not constexpr, so these constants may be set up at run time before main; a
// static object of another source file must not count on them being ready. Frame alone carries the
// frames flag.
const TimeInterval TimeInterval::Zero{0, false};
const TimeInterval TimeInterval::MinValue{INT64_MIN, false};
const TimeInterval TimeInterval::MaxValue{INT64_MAX, false};
const TimeInterval TimeInterval::One{1, false};
const TimeInterval TimeInterval::Epsilon{1'000, false};
const TimeInterval TimeInterval::Frame{1, true};
const TimeInterval TimeInterval::Micro{10, false};
const TimeInterval TimeInterval::Milli{10'000, false};
const TimeInterval TimeInterval::Second{10'000'000, false};
const TimeInterval TimeInterval::Minute{600'000'000, false};
const TimeInterval TimeInterval::Hour{36'000'000'000, false};
const TimeInterval TimeInterval::Day{864'000'000'000, false};
const TimeInterval TimeInterval::Week{6'048'000'000'000, false};
// 1970-01-01 00:00:00 UTC
const TimeInterval TimeInterval::Epoch{621'355'968'000'000'000, false};

namespace {

int64_t RoundedTicks(double value) { return Floats::Rounded(value); }

// A copy of an interval counting down one frame per step.
class IntervalStep final : public engine::IEnumerator {
public:
    explicit IntervalStep(TimeInterval left) : m_Left(left) {}
    // Counts down first and tests afterwards, so an interval of 3 frames gives true, true, false.
    // WaitForFrames tests before it counts and gives true three times for the same 3.
    bool MoveNext() override {
        m_Left.DecrementFrame();
        return m_Left.Ticks > 0;
    }
    const engine::WaitInstruction& Current() const override {
        static const engine::WaitInstruction none;
        return none;
    }

private:
    TimeInterval m_Left;
};

}  // namespace

const engine::WaitInstruction& WaitForFrames::Current() const {
    // Static because the result is handed out by reference and has to outlive the call.
    static const engine::WaitInstruction none;
    return none;
}

TimeInterval::TimeInterval(const base::DateTime& dateTime)
    : Ticks((dateTime.Kind() == ASSUME_DATETIME_KIND ? dateTime : dateTime.ToUniversalTime()).Ticks()) {}

// A count within a millionth of a whole number stays a frame count: 5.0 gives 5 frames. Anything
// else is fixed as ticks at the present frame length: 2.5 outside play is 2.5 * 166666.67, cut to
// 416666 ticks.
TimeInterval TimeInterval::OfFrames(float qFrames) {
    const auto r = static_cast<int32_t>(Floats::Rounded(qFrames));
    const double off = static_cast<double>(qFrames) - r;
    if (off * off < 1e-12) return OfFrames(r);
    return OfTicks(static_cast<int64_t>(qFrames * SmoothTicksLastFrame()));
}

TimeInterval TimeInterval::OfMicros(double us) { return OfTicks(RoundedTicks(us * 10)); }
TimeInterval TimeInterval::OfMillis(double ms) { return OfTicks(RoundedTicks(ms / TICKS2MS)); }
TimeInterval TimeInterval::OfSeconds(double s) { return OfTicks(RoundedTicks(s / TICKS2SEC)); }
TimeInterval TimeInterval::OfMinutes(double m) { return OfTicks(RoundedTicks(m / TICKS2MIN)); }
TimeInterval TimeInterval::OfHours(double h) { return OfTicks(RoundedTicks(h / TICKS2HR)); }
TimeInterval TimeInterval::OfDays(double d) { return OfTicks(RoundedTicks(d / TICKS2DAY)); }

double TimeInterval::SmoothTicksLastFrame() {
    if (!ActiveScene::IsPlaying()) return TICKS_PER_FRAME_60FPS;
    return engine::Time::smoothDeltaTime() / TICKS2SEC;
}

double TimeInterval::TicksLastFrame() {
    if (!ActiveScene::IsPlaying()) return TICKS_PER_FRAME_60FPS;
    return engine::Time::unscaledDeltaTime() / TICKS2SEC;
}

int32_t TimeInterval::Frames() const {
    if (m_AsFrames) return static_cast<int32_t>(Ticks);
    // Cuts the fraction off, where WithFrameTicks rounds: 450,000 ticks outside play are 2.7
    // frames, so this gives 2 and WithFrameTicks gives 3.
    return static_cast<int32_t>(static_cast<int64_t>(Ticks / SmoothTicksLastFrame()));
}

TimeInterval TimeInterval::WithSystemTicks() const {
    if (!m_AsFrames) return *this;
    return OfTicks(RoundedTicks(Ticks * SmoothTicksLastFrame()));
}

TimeInterval TimeInterval::WithFrameTicks() const {
    if (m_AsFrames) return *this;
    return {RoundedTicks(Ticks / SmoothTicksLastFrame()), true};
}

// Picks the unit that ToString() prints a tick count in. The limits are 30 ticks, 1 ms, half a
// second, 5 minutes, 4 hours and 3 days, so 90 seconds still print as seconds. The magnitude is
// taken in unsigned arithmetic because negating INT64_MIN would overflow.
TimeInterval::Units TimeInterval::DetectUnits(int64_t ticks) {
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    if (magnitude < 30) return Units::Ticks;
    if (magnitude < 10'000) return Units::Microseconds;
    if (magnitude < 5'000'000) return Units::Milliseconds;
    if (magnitude < 3'000'000'000) return Units::Seconds;
    if (magnitude < 144'000'000'000) return Units::Minutes;
    if (magnitude < 2'592'000'000'000) return Units::Hours;
    return Units::Days;
}

TimeInterval TimeInterval::operator/(int32_t divisor) const {
    // Division by zero yields the longest interval instead of trapping, whatever the sign or unit
    // of the dividend.
    if (divisor == 0) return MaxValue;
    if (divisor == -1 && Ticks == INT64_MIN) return MaxValue;  // the quotient does not fit
    return {Ticks / divisor, m_AsFrames};
}

void TimeInterval::IncrementFrame(int32_t n) {
    if (m_AsFrames) {
        Ticks += n;
        return;
    }
    // A single step follows the real length of the last frame, so a countdown run once per frame
    // tracks elapsed time; larger steps use the smoothed length as an estimate. Either product is
    // cut to whole ticks.
    const double perFrame = (n == 1 || n == -1) ? TicksLastFrame() : SmoothTicksLastFrame();
    Ticks += static_cast<int64_t>(n * perFrame);
}

// Brings the step into this interval's own unit first, so the result keeps its flag. With a step
// of 10, a count of 24 leaves remainder 4 and goes to 20, while 25 leaves 5 and goes to 30. A zero
// step gives zero.
TimeInterval& TimeInterval::RoundToInterval(TimeInterval step) {
    if (m_AsFrames) {
        step = step.WithFrameTicks();
    } else if (step.m_AsFrames) {
        step = step.WithSystemTicks();
    }
    if (step.Ticks == 0) {
        Ticks = 0;
        return *this;
    }
    const int64_t m = step.Ticks < 0 ? -step.Ticks : step.Ticks;
    const int64_t r = Ticks % m;
    Ticks = r < m / 2 ? Ticks - r : Ticks - r + m;
    return *this;
}

int TimeInterval::CompareTo(const TimeInterval& other) const {
    int64_t a = Ticks;
    int64_t b = other.Ticks;
    // Counts of the same kind are compared directly; a mixed pair goes through ticks. Outside play
    // 60 frames and one second tie here, yet operator== keeps them apart because it also compares
    // the flag.
    if (m_AsFrames != other.m_AsFrames) {
        a = WithSystemTicks().Ticks;
        b = other.WithSystemTicks().Ticks;
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TimeInterval::CompareTo(base::TimeSpan duration) const {
    const int64_t a = WithSystemTicks().Ticks;
    const int64_t b = duration.Ticks();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool TimeInterval::Equals(base::TimeSpan duration) const {
    if (!m_AsFrames) return Ticks == duration.Ticks();
    const double converted = static_cast<double>(WithSystemTicks().Ticks);
    const double span = static_cast<double>(duration.Ticks());
    // The difference is taken relative to the span: 6 frames outside play are 1,000,000 ticks, and
    // against 1,005,000 they are off by about 0.5 %, which passes. A zero span cannot be divided
    // by, so there the converted ticks themselves must be zero.
    const double off = span == 0 ? std::abs(converted) : std::abs((converted - span) / span);
    return static_cast<float>(off) <= 0.01f;
}

bool TimeInterval::Equals(const std::any& obj) const {
    if (!obj.has_value()) return false;
    if (const auto* interval = std::any_cast<TimeInterval>(&obj)) return interval->GetHashCode() == GetHashCode();
    if (const auto* span = std::any_cast<base::TimeSpan>(&obj)) {
        return Hashing::HashInt64(span->Ticks()) == GetHashCode();
    }
    return false;  // no hash of its own to compare with
}

// The flag is mixed into the count before hashing, so 5 frames hash the value 36 and not 5.
int32_t TimeInterval::GetHashCode() const { return Hashing::HashInt64(m_AsFrames ? (Ticks ^ 33) : Ticks); }

TimeInterval TimeInterval::SmolParse(std::optional<std::string_view> str) {
    if (!str || str->empty()) return Zero;
    const std::string_view text = *str;
    // Splits after the last digit, point or slash: "250ms" becomes "250" and "ms", which gives
    // 2,500,000 ticks. A number with nothing behind it counts frames, and a text without digits
    // keeps the value 0.
    const size_t last = text.find_last_of("0123456789./");
    constexpr std::string_view white = " \t\n\r\v\f";
    auto trim = [&](std::string_view s) {
        const size_t b = s.find_first_not_of(white);
        if (b == std::string_view::npos) return std::string_view();
        return s.substr(b, s.find_last_not_of(white) - b + 1);
    };
    std::string_view number;
    std::string_view unit;
    if (last == std::string_view::npos) {
        unit = trim(text);
    } else {
        number = text.substr(0, last + 1);
        unit = trim(text.substr(last + 1));
        if (unit.empty()) unit = "f";
    }
    double value = 0;
    // The engine offers no device culture of its own; its texts read invariantly.
    if (!base::TryParseNumber<double>(number, value, base::NumberStyles::Float | base::NumberStyles::AllowThousands)) {
        value = 0;
    }
    // Reached only by a text of nothing but white space, since a number without a unit was given
    // "f" above.
    if (unit.empty()) return OfTicks(static_cast<int64_t>(value));
    constexpr std::string_view microSign = "\xC2\xB5";
    // The micro sign takes two bytes in UTF-8, so it is matched as a prefix before the switch,
    // which looks at one byte.
    if (unit.substr(0, microSign.size()) == microSign) return OfMicros(value);
    switch (unit[0]) {
        case 'f': return OfFrames(static_cast<float>(value));
        case 'u': return OfMicros(value);
        // The second letter decides between "5ms" and "5m" or "5min". Matching is case-sensitive,
        // so "5S" falls to the default and reads as 5 ticks.
        case 'm': return unit.size() > 1 && unit[1] == 's' ? OfMillis(value) : OfMinutes(value);
        case 's': return OfSeconds(value);
        case 'h': return OfHours(value);
        case 'd': return OfDays(value);
        case 'w': return OfTicks(RoundedTicks(value / TICKS2WK));
        default: return OfTicks(static_cast<int64_t>(value));
    }
}

std::string TimeInterval::ToString() const {
    return ToString(m_AsFrames ? Units::Frames : DetectUnits(Ticks), "F1", nullptr);
}

std::string TimeInterval::ToString(Units units, std::string_view decimalFmt,
                                   const base::NumberFormatInfo* provider) const {
    const base::NumberFormatInfo& info = provider ? *provider : base::NumberFormatInfo::Invariant();
    RecycledStringBuilder borrowed;
    // The text is built in a borrowed buffer; the return below copies it out, because bob is a
    // reference. 2,500,000 ticks in milliseconds with "F1" give "250.0ms".
    std::string& bob = borrowed.Builder();
    auto decimal = [&](double value, std::string_view suffix) {
        base::AppendNumber(bob, value, decimalFmt, info);
        bob += suffix;
    };
    switch (units) {
        case Units::Frames:
            base::AppendNumber(bob, Frames(), {}, info);
            bob += 'f';
            break;
        case Units::Microseconds: decimal(Micros(), "\xCE\xBCs"); break;
        case Units::Milliseconds: decimal(Millis(), "ms"); break;
        case Units::Seconds: decimal(Seconds(), "s"); break;
        case Units::Minutes: decimal(Minutes(), "m"); break;
        case Units::Hours: decimal(Hours(), "h"); break;
        case Units::Days: decimal(Days(), "d"); break;
        case Units::Weeks: decimal(Days() / 7, "w"); break;
        default:
            base::AppendNumber(bob, WithSystemTicks().Ticks, {}, info);
            bob += 't';
            break;
    }
    return bob;
}

// The held type decides the meaning: an int64_t of 5 is 5 ticks, a double of 5.0 is 5 seconds or
// 50,000,000 ticks.
bool TimeInterval::ReadJson(const std::any& json) {
    if (const auto* integer = std::any_cast<int64_t>(&json)) {
        *this = OfTicks(*integer);
        return true;
    }
    if (const auto* text = std::any_cast<std::string>(&json)) {
        *this = SmolParse(*text);
        return true;
    }
    if (const auto* real = std::any_cast<double>(&json)) {
        *this = OfSeconds(*real);
        return true;
    }
    const JsonObjectPtr* object = AsJsonObject(json);
    if (object == nullptr) return false;
    const JsonObject& members = **object;
    const std::any ticks = members[std::string("Ticks")];
    int64_t read = 0;
    if (const auto* integer = std::any_cast<int64_t>(&ticks)) {
        read = *integer;
    } else if (const auto* text = std::any_cast<std::string>(&ticks)) {
        read = base::ParseNumber<int64_t>(*text);  // a text that is no integer raises the format error
    } else {
        return false;
    }
    // Assigned only once the count has been read, so a refused or throwing "Ticks" leaves the
    // interval untouched. A missing flag keeps the present one.
    Ticks = read;
    const std::any asFrames = members[std::string("m_AsFrames")];
    if (const auto* flag = std::any_cast<bool>(&asFrames)) m_AsFrames = *flag;
    return true;
}

std::string TimeInterval::WriteJson(bool /*pretty*/) const {
    if (!m_AsFrames) return base::ToString(Ticks);
    // The "f" makes ReadJson take the text through SmolParse back to frames, while a plain number
    // reads back as ticks.
    return "\"" + base::ToString(Ticks) + "f\"";
}

engine::WaitInstruction TimeInterval::Yield(bool scaledTime) const {
    if (Ticks < 2) return {};
    if (m_AsFrames) return std::make_shared<WaitForFrames>(static_cast<int32_t>(Ticks));
    const auto seconds = static_cast<float>(WithSystemTicks().Ticks * TICKS2SEC);
    if (scaledTime) return engine::WaitForSeconds{seconds};
    return engine::WaitForSecondsRealtime{seconds};
}

std::shared_ptr<engine::IEnumerator> TimeInterval::AsRoutineStep() const {
    return std::make_shared<IntervalStep>(*this);
}

base::DateTime operator+(const base::DateTime& when, const TimeInterval& interval) {
    // Frames are converted at the present frame length, so the same sum may differ later.
    return when.AddTicks(interval.WithSystemTicks().Ticks);
}

}  // namespace Quellix::Ostrel
