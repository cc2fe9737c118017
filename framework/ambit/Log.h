#pragma once
// The framework's two debug logs. Both write through the engine's log, whose
// console output the application root switches off at start, so after that
// they reach only the log receivers.

#include "base/Format.h"

#include <exception>
#include <string>
#include <string_view>

namespace Quellix {

// Tagged, coloured lines; debug builds only.
class Log {
public:
    static void Verbose(std::string_view tag, std::string_view log, std::string_view color = {});
    static void Warning(std::string_view tag, std::string_view log, std::string_view color = {});
    static void Error(std::string_view tag, std::string_view log, std::string_view color = {});
    // "<color={2}><b>{0}:</b> {1}</color>" whatever the colour.
    static std::string_view GetFormatForColor(std::string_view color);
    static bool ShouldShowLog();
};

namespace Ambit {

// Plain lines behind one switch (on at start).
class Log {
public:
    template <class... Args>
    static void Verbose(std::string_view format, const Args&... args) {
        if (IsLogEnabled()) Write(base::Format(format, args...));
    }
    static void Exception(const std::exception& error);
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

private:
    static void Write(const std::string& message);
};

}  // namespace Ambit
}  // namespace Quellix
