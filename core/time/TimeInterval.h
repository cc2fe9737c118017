#pragma once
// A duration: a signed count of 100 ns ticks or, when m_AsFrames is set, of
// frames. A frame lasts the engine's smoothed frame time while the scene hub
// plays, one sixtieth of a second otherwise. Parses short texts ("30s",
// "250ms", "5f"), prints them, reads and writes its JSON form and turns into
// a wait for a routine.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/NumberFormatInfo.h"
#include "base/TimeSpan.h"
#include "core/json/IReadJson.h"
#include "core/json/IWriteJson.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/WaitInstruction.h"

namespace Quellix::Ostrel {

class TimeInterval final : public IReadJson, public IWriteJson {
public:
    enum class Units : int32_t {
        Frames = 0,
        Ticks = 1,
        Microseconds = 2,
        Milliseconds = 3,
        Seconds = 4,
        Minutes = 5,
        Hours = 6,
        Days = 7,
        Weeks = 8,
    };

    static constexpr double TICKS2US = 0.1;
    static constexpr double TICKS2MS = 0.0001;
    static constexpr double TICKS2SEC = 1e-7;
    static constexpr double TICKS2MIN = 1.666666666666667e-9;
    static constexpr double TICKS2HR = 2.7777777777777783e-11;
    static constexpr double TICKS2DAY = 1.1574074074074076e-12;
    static constexpr double TICKS2WK = 1.6534391534391537e-13;
    static constexpr double TICKS_PER_FRAME_60FPS = 166666.66666666666;
    static constexpr base::DateTimeKind ASSUME_DATETIME_KIND = base::DateTimeKind::Utc;

    static const TimeInterval Zero, MinValue, MaxValue, One, Epsilon, Frame, Micro, Milli, Second, Minute, Hour, Day,
        Week, Epoch;

    int64_t Ticks = 0;

    TimeInterval() = default;
    TimeInterval(int64_t ticks, bool areFrames) : Ticks(ticks), m_AsFrames(areFrames) {}
    explicit TimeInterval(base::TimeSpan timeSpan) : Ticks(timeSpan.Ticks()) {}
    // A local or unspecified date-time counts as local time.
    explicit TimeInterval(const base::DateTime& dateTime);
    TimeInterval(const TimeInterval&) = default;
    TimeInterval& operator=(const TimeInterval&) = default;

    static TimeInterval OfTicks(int64_t ticks) { return {ticks, false}; }
    static TimeInterval OfFrames(int32_t nFrames) { return {nFrames, true}; }
    // Whole counts give frames, fractions their tick equivalent.
    static TimeInterval OfFrames(float qFrames);
    static TimeInterval OfMicros(double us);
    static TimeInterval OfMillis(double ms);
    static TimeInterval OfSeconds(double s);
    static TimeInterval OfMinutes(double m);
    static TimeInterval OfHours(double h);
    static TimeInterval OfDays(double d);

    // Ticks per frame: the engine's measure while the hub plays, else 1/60 s.
    static double SmoothTicksLastFrame();
    static double TicksLastFrame();

    bool TicksAreFrames() const { return m_AsFrames; }
    double Micros() const { return WithSystemTicks().Ticks * TICKS2US; }
    double Millis() const { return WithSystemTicks().Ticks * TICKS2MS; }
    double Seconds() const { return WithSystemTicks().Ticks * TICKS2SEC; }
    float FSeconds() const { return static_cast<float>(Seconds()); }
    double Minutes() const { return WithSystemTicks().Ticks * TICKS2MIN; }
    double Hours() const { return WithSystemTicks().Ticks * TICKS2HR; }
    double Days() const { return WithSystemTicks().Ticks * TICKS2DAY; }
    void SetSeconds(double s) { *this = OfSeconds(s); }
    int32_t Frames() const;

    TimeInterval WithSystemTicks() const;
    TimeInterval WithFrameTicks() const;
    static Units DetectUnits(int64_t ticks);

    operator base::TimeSpan() const { return base::TimeSpan(WithSystemTicks().Ticks); }  // NOLINT

    TimeInterval operator/(int32_t divisor) const;
    void IncrementFrame(int32_t n = 1);
    void DecrementFrame(int32_t n = 1) { IncrementFrame(-n); }
    TimeInterval& RoundToInterval(TimeInterval step);
    TimeInterval AtLeast(TimeInterval min) const { return Ticks < min.Ticks ? min : *this; }

    int CompareTo(const TimeInterval& other) const;
    int CompareTo(base::TimeSpan duration) const;
    bool Equals(const TimeInterval& other) const { return Ticks == other.Ticks && m_AsFrames == other.m_AsFrames; }
    // Frames within 1 % of the duration count as equal.
    bool Equals(base::TimeSpan duration) const;
    // Any value: equal when its hash equals this value's hash.
    bool Equals(const std::any& obj) const;
    int32_t GetHashCode() const;

    bool operator==(const TimeInterval& other) const { return Equals(other); }
    bool operator<(const TimeInterval& other) const { return CompareTo(other) < 0; }
    bool operator<=(const TimeInterval& other) const { return CompareTo(other) <= 0; }
    bool operator>(const TimeInterval& other) const { return CompareTo(other) > 0; }
    bool operator>=(const TimeInterval& other) const { return CompareTo(other) >= 0; }

    // Never fails: an unreadable number counts 0, an unknown unit reads ticks.
    static TimeInterval SmolParse(std::optional<std::string_view> str);
    std::string ToString() const;
    // An absent provider is the invariant culture.
    std::string ToString(Units units, std::string_view decimalFmt,
                         const base::NumberFormatInfo* provider = nullptr) const;

    bool ReadJson(const std::any& json) override;
    std::string WriteJson(bool pretty) const override;

    // None below two ticks or frames (the routine goes on next frame), a
    // WaitForFrames for frames, else a scaled or real-time wait.
    engine::WaitInstruction Yield(bool scaledTime = true) const;
    // The interval as a routine step of its own: it counts a copy down one
    // frame per step. It cannot be reset.
    std::shared_ptr<engine::IEnumerator> AsRoutineStep() const;

private:
    bool m_AsFrames = false;
};

base::DateTime operator+(const base::DateTime& when, const TimeInterval& interval);

}  // namespace Quellix::Ostrel
