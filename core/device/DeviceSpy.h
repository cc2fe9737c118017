#pragma once
// The device facts of the process (see DeviceFacts), for analytics:
//
//   record.Brand = DeviceSpy::Brand();
//   DeviceSpy::LittleBirdie::OnCheepCheep().Add([](const std::string& property, const std::any& value) { ... });
//
// The program installs its facts (with the Android bridge) at load; until
// then the first use makes facts over the running engine without a bridge.
// Main thread only, but for adding and removing country listeners.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/DeviceFacts.h"

namespace Quellix::Ostrel {

class DeviceSpy {
public:
    // Replaces the process's facts; gives back the previous ones (none if
    // none were made yet). Installing none drops them.
    static std::unique_ptr<DeviceFacts> Install(std::unique_ptr<DeviceFacts> facts);
    static DeviceFacts& Facts();

    static const SerialVersion& OSVersion() { return Facts().OSVersion(); }
    static int32_t TotalRAM() { return Facts().TotalRAM(); }
    static int32_t LowRAMThreshold() { return Facts().LowRAMThreshold(); }
    static float DPI() { return Facts().DPI(); }
    static base::TimeSpan TimezoneOffset() { return Facts().TimezoneOffset(); }
    static int32_t ScreenRefreshHz() { return Facts().ScreenRefreshHz(); }
    static float AspectRatio() { return Facts().AspectRatio(); }
    static float DiagonalInches() { return Facts().DiagonalInches(); }
    static Quellix::Ostrel::ABI ABI() { return Facts().ABI(); }
    static bool Is64Bit() { return Facts().Is64Bit(); }
    static const std::string& Brand() { return Facts().Brand(); }
    static const std::string& Model() { return Facts().Model(); }
    static bool IsTablet() { return Facts().IsTablet(); }
    static bool IsT1Graphics() { return Facts().IsT1Graphics(); }
    static bool IsBlueStacks() { return Facts().IsBlueStacks(); }
    static const std::optional<std::string>& CountryISOString() { return Facts().CountryISOString(); }
    static const std::string& LanguageISOString() { return Facts().LanguageISOString(); }
    static const std::string& Carrier() { return Facts().Carrier(); }
    static const std::string& Browser() { return Facts().Browser(); }
    static const std::string& IDFA() { return Facts().IDFA(); }
    static bool IsTrackingLimited() { return Facts().IsTrackingLimited(); }
    static const std::string& IDFV() { return Facts().IDFV(); }
    static const std::string& UDID() { return Facts().UDID(); }
    static int64_t CalcRAMUsageBytes() { return Facts().CalcRAMUsageBytes(); }
    static int32_t CalcRAMUsageMiB() { return Facts().CalcRAMUsageMiB(); }

    // Tells who listens of facts that change during the run (the country).
    class LittleBirdie {
    public:
        // The property's name and its new value.
        using PropertyAction = std::function<void(const std::string&, const std::any&)>;

        class Listeners {
        public:
            // Any thread: the list is replaced whole under its lock.
            uint64_t Add(PropertyAction action);
            void Remove(uint64_t token);
            // To the listeners of the moment of the call, outside the lock.
            void Invoke(const std::string& property, const std::any& value);
            bool Empty() const;

        private:
            using List = std::vector<std::pair<uint64_t, PropertyAction>>;
            mutable std::mutex m_Lock;
            std::shared_ptr<const List> m_List = std::make_shared<const List>();
            uint64_t m_NextToken = 0;
        };

        static Listeners& OnCheepCheep();
        // A code that differs from the current country (none equal to none)
        // replaces it and is announced as "CountryISOString" before this returns.
        static void SetCountryISOString(const std::optional<std::string>& value);
    };

    class GeoIP;
};

}  // namespace Quellix::Ostrel
