#pragma once
// The server time: fetched at Init and, until one is known, again every 10
// seconds of frame time and whenever the application pauses; then advanced
// with the device's real-time clock. After more than 10 failures the
// fetched time reads -1 (still retried; a later success replaces it).

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/app/Feature.h"
#include "framework/networking/Service.h"

#include <cstdint>

namespace Quellix::ServerTime {

class ServerTimeFeature : public Feature, public IFeatureUpdate, public IFeaturePause {
public:
    static constexpr float delayBeforeRequestingAgain = 10.0f;
    static constexpr std::int32_t requestLimit = 10;

    engine::Ref<Service> serverTimeService;

    // The server's seconds since 1970: 0 while not fetched, -1 after too many failures.
    static std::int64_t FetchedTime();
    // Real seconds since start-up when the time was fetched.
    static double RealTimeOnServerTimeFetch();
    // The fetched time advanced by the whole real seconds passed since.
    static std::int64_t CurrentTime();
    static bool HasFetchedTimestamp() { return FetchedTime() > 0; }

    IFeature& Init(IContext& context) override;
    void OnUpdate(float deltaTime) override;
    void OnPause() override;
    std::int32_t CurrentRequestCount() const { return currentRequestCount; }

protected:
    void OnDestroy() override;

private:
    void OnServerTimeFetched(std::int64_t currentTime);

    float currentRequestInterval = 0.0f;
    std::int32_t currentRequestCount = 0;
    base::EventToken fetchedToken_;
};
VORNAK_FIELDS_DERIVED(ServerTimeFeature, Feature, serverTimeService)

}  // namespace Quellix::ServerTime
