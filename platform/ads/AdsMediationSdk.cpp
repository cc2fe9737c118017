/*
 * Simulates ad units whose initialisation, loads and shows run on countdowns that Update counts
 * down. When one runs out, the outcome goes through Post, and the posted call changes the ready or
 * initialised state and invokes the events. Units are kept in a map by ad unit id, while showing_
 * holds the single full-screen ad. Show uses up a ready unit and fills showing_; EndShow, reached
 * from Update or Skip, empties it and posts the ending.
 */
#include "platform/ads/AdsMediationSdk.h"

#include <utility>

namespace platform {

// A null overlay is replaced by the null object, so the other methods call overlay_ without
// checking it. The generator starts from settings_.seed, which makes unscripted fills repeatable.
AdsMediationSdk::AdsMediationSdk(MainThreadCalls& mainThread, AdsMediationSettings settings,
                                 std::unique_ptr<AdOverlay> overlay)
    : mainThread_(mainThread),
      settings_(std::move(settings)),
      overlay_(overlay ? std::move(overlay) : std::make_unique<NullAdOverlay>()),
      random_(settings_.seed),
      self_(std::make_shared<AdsMediationSdk*>(this)) {}

template <typename Call>
void AdsMediationSdk::Post(Call call) {
    // The weak pointer expires with self_, so a call still queued when the SDK is destroyed does
    // nothing instead of using a dangling this.
    mainThread_.Post([alive = std::weak_ptr<AdsMediationSdk*>(self_), call = std::move(call)]() mutable {
        if (alive.lock()) call();
    });
}

void AdsMediationSdk::InitializeSdk(std::vector<std::string> adUnits) {
    // A call during the countdown or after initialisation changes nothing, and the first list of
    // ad units stays.
    if (initialized_ || initializeDueIn_) return;
    adUnits_ = std::move(adUnits);
    initializeDueIn_ = settings_.initializeDelaySeconds;
}

void AdsMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // The entry may already exist because ScriptLoads or ScriptShows made it; its script is kept.
    Unit& unit = units_[adUnitId];
    if (unit.bannerCreated) return;
    unit.format = "banner";
    unit.position = position;
    unit.bannerCreated = true;
    unit.loadDueIn = settings_.loadDelaySeconds;
}

void AdsMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color) {
    const auto found = units_.find(adUnitId);
    // A colour set before CreateBanner is dropped, so the banner has to be created first.
    if (found != units_.end() && found->second.bannerCreated) found->second.background = color;
}

std::optional<BannerPosition> AdsMediationSdk::bannerPosition(const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    if (found == units_.end() || !found->second.bannerCreated) return std::nullopt;
    return found->second.position;
}

std::optional<BannerColor> AdsMediationSdk::bannerBackground(const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    return found == units_.end() ? std::nullopt : found->second.background;
}

int AdsMediationSdk::loadCalls(const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    return found == units_.end() ? 0 : found->second.loadCalls;
}

void AdsMediationSdk::ShowBanner(const std::string& adUnitId) {
    const auto found = units_.find(adUnitId);
    if (found != units_.end() && found->second.bannerCreated) found->second.bannerVisible = true;
}

void AdsMediationSdk::HideBanner(const std::string& adUnitId) {
    const auto found = units_.find(adUnitId);
    // Only the flag changes: a hidden banner keeps its refresh countdown and goes on loading.
    if (found != units_.end()) found->second.bannerVisible = false;
}

// Erasing the unit also drops its scripts and load count. A load outcome already posted then finds
// no unit and reports nothing.
void AdsMediationSdk::DestroyBanner(const std::string& adUnitId) { units_.erase(adUnitId); }

bool AdsMediationSdk::bannerVisible(const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    return found != units_.end() && found->second.bannerVisible;
}

void AdsMediationSdk::Load(const std::string& adUnitId, const std::string& format) {
    Unit& unit = units_[adUnitId];
    unit.format = format;
    // Counted ahead of the checks below, so failed and ignored loads are included.
    ++unit.loadCalls;
    if (!initialized_) {
        Post([this, adUnitId, format] {
            EventsOf(format).loadFailed.Invoke(adUnitId, AdError{-1, "The SDK is not initialised"});
        });
        return;
    }
    // With an ad ready or a load under way, the call starts nothing and raises no event of its
    // own.
    if (unit.ready || unit.loadDueIn) return;
    unit.loadDueIn = settings_.loadDelaySeconds;
}

bool AdsMediationSdk::IsReady(const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    return found != units_.end() && found->second.ready;
}

void AdsMediationSdk::Show(const std::string& adUnitId, const std::string& format) {
    const AdInfo info = InfoOf(adUnitId, format);
    // The ready flag is left alone here, so an ad refused because another is showing can still be
    // shown later.
    if (showing_ || !IsReady(adUnitId)) {
        const AdError error{kNotReady, showing_ ? "Another ad is showing" : "The ad is not ready"};
        Post([this, adUnitId, format, error, info] { EventsOf(format).displayFailed.Invoke(adUnitId, error, info); });
        return;
    }
    Unit& unit = units_[adUnitId];
    if (unit.ending == ShowEnding::DisplayFailed) {
        // A failed display uses up the ad as a real show does, and a new Load is needed before the
        // next attempt.
        unit.ready = false;
        const AdError error{kDisplayFailed, "The ad failed to display"};
        Post([this, adUnitId, format, error, info] { EventsOf(format).displayFailed.Invoke(adUnitId, error, info); });
        return;
    }
    unit.ready = false;
    showing_ = Showing{adUnitId, format, settings_.showSeconds, unit.ending};
    overlay_->Show(format, adUnitId, [this] { Skip(); });
    overlay_->SetSecondsLeft(settings_.showSeconds);
    // One posted call raises both events, so displayed comes before revenuePaid with no other
    // queued call between them.
    Post([this, adUnitId, format, info] {
        EventsOf(format).displayed.Invoke(adUnitId, info);
        EventsOf(format).revenuePaid.Invoke(adUnitId, info);
    });
}

void AdsMediationSdk::Skip() {
    // Skipping overrides the scripted ending, so even a Watched rewarded ad gives no reward. The
    // check lets a second press pass without effect, as EndShow needs showing_ to be set.
    if (showing_) EndShow(ShowEnding::HiddenOnly);
}

void AdsMediationSdk::EndShow(ShowEnding ending) {
    // Copied because the reset below destroys the original, while the posted call still needs the
    // unit and format.
    const Showing ended = *showing_;
    showing_.reset();
    overlay_->Hide();
    const AdInfo info = InfoOf(ended.adUnitId, ended.format);
    Post([this, ended, info, ending] {
        // For a rewarded ad, Watched gives the reward and then hidden, HiddenOnly just hidden, and
        // RewardOnly just the reward. An interstitial never gives a reward.
        const bool rewarded = ending == ShowEnding::Watched || ending == ShowEnding::RewardOnly;
        if (rewarded && ended.format == "rewarded") rewardReceived_.Invoke(ended.adUnitId, settings_.reward, info);
        if (ending != ShowEnding::RewardOnly) EventsOf(ended.format).hidden.Invoke(ended.adUnitId, info);
    });
}

void AdsMediationSdk::FinishLoad(const std::string& adUnitId, Unit& unit) {
    unit.loadDueIn.reset();
    // A script decides alone and takes no random draw, so scripted loads don't shift the seeded
    // sequence. Otherwise a draw from 0 up to 1 is compared with the rate: 0.4 fills at a rate of
    // 0.5, and 0.7 doesn't.
    const bool filled = unit.loadsScripted
                            ? !unit.scriptedFailCode
                            : std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
    const AdError failure =
        unit.scriptedFailCode ? AdError{*unit.scriptedFailCode, "Scripted failure"} : AdError{kNoFill, "No fill"};
    const bool banner = unit.bannerCreated;
    // A banner keeps refreshing while it exists.
    if (banner) unit.loadDueIn = settings_.bannerRefreshSeconds;
    const std::string format = unit.format;
    const AdInfo info = InfoOf(adUnitId, format);
    Post([this, adUnitId, format, info, filled, banner, failure] {
        // Looked up again by id, as the unit may have been destroyed between posting and running.
        const auto found = units_.find(adUnitId);
        if (found == units_.end()) return;
        if (!filled) {
            EventsOf(format).loadFailed.Invoke(adUnitId, failure);
            return;
        }
        found->second.ready = true;
        // Read before the event, because a loaded handler may destroy the banner and invalidate
        // the iterator. Only a fill of a visible banner pays revenue.
        const bool visible = found->second.bannerVisible;
        EventsOf(format).loaded.Invoke(adUnitId, info);
        if (banner && visible) EventsOf(format).revenuePaid.Invoke(adUnitId, info);
    });
}

void AdsMediationSdk::Update(double seconds) {
    // With the default delay of 0.1 and frames of 0.04 seconds, the remainder goes 0.06, 0.02,
    // -0.02, so the third update posts the initialisation.
    if (initializeDueIn_ && (*initializeDueIn_ -= seconds) <= 0) {
        initializeDueIn_.reset();
        Post([this] {
            initialized_ = true;
            initializedEvent_.Invoke();
        });
    }
    // FinishLoad only posts its outcome, so no event handler can add or erase units during this
    // loop.
    for (auto& [adUnitId, unit] : units_) {
        if (unit.loadDueIn && (*unit.loadDueIn -= seconds) <= 0) FinishLoad(adUnitId, unit);
    }
    if (!showing_) return;
    // With 3 seconds and frames of 0.5, five updates refresh the countdown from 2.5 down to 0.5,
    // and the sixth ends the show.
    if ((showing_->left -= seconds) <= 0) {
        EndShow(showing_->ending);
    } else {
        overlay_->SetSecondsLeft(showing_->left);
    }
}

AdsMediationSdk::FormatEvents& AdsMediationSdk::EventsOf(const std::string& format) {
    // Whatever is neither banner nor rewarded falls through to the interstitial events.
    if (format == "banner") return banner_;
    if (format == "rewarded") return rewarded_;
    return interstitial_;
}

AdInfo AdsMediationSdk::InfoOf(const std::string& adUnitId, const std::string& format) const {
    return AdInfo{adUnitId, format, "StandIn", settings_.revenue};
}

}  // namespace platform
