/*
 * Writes an impression's revenue as text through a single format placeholder.
 */
#include "framework/ads/MaxImpressionData.h"

#include "base/Format.h"

namespace Quellix::Quvads {

std::string MaxImpressionData::PublisherRevenue() const { return base::Format("{0}", _ImpressionData.revenue); }

}  // namespace Quellix::Quvads
