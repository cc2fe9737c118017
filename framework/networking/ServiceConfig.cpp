/*
 * Joins the endpoint's parts unchanged, so RootUrl and ServicePath need no slash where they meet.
 */
#include "framework/networking/ServiceConfig.h"

namespace Quellix {

std::string ServiceConfig::ToString() const { return Scheme + "://" + RootUrl + "/" + ServicePath; }

}  // namespace Quellix
