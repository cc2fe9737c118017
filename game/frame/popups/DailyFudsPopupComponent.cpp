/*
 * Adds the reward before queueing the event and starting the dismissal, so the main menu's
 * listeners run with the fuds already added.
 */
#include "game/frame/popups/DailyFudsPopupComponent.h"

#include "game/frame/events/EventAggregator.h"
#include "game/frame/fuds/FudsManager.h"

namespace Vornak {

void DailyFudsPopupComponent::OnClaimButtonClicked() {
    FudsManager::AddFuds(kRewardFuds);
    using Events::Aggregators::EventAggregator;
    EventAggregator::OnMainMenuQuestClaimButtonClicked.AddToQueue(this, EventAggregator::IntEventArgs(0));
    Dismiss();
}

}  // namespace Vornak
