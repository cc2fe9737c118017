/*
 * Passes a layout element's changes on to the groups around it.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutElement::MarkLayout() { LayoutRebuilder::MarkLayoutForRebuild(gameObject()); }

}  // namespace engine
