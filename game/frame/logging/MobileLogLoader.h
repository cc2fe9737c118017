#pragma once
// The log viewer of the "_LogReader" scene: when created, shows the log
// file's lines in blocks of linesPerTextComponent lines (the last may be
// shorter), each an instance of the text template under the scroll content.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"

#include <string>
#include <vector>

namespace DravEngine::Helpers {

class MobileLogLoader : public engine::Component {
public:
    engine::Ref<engine::Transform> logViewContentObject;
    // A scene object with a text label (engine::Text) on it or below it.
    engine::Ref<engine::Template> logTextComponentTemplate;
    int linesPerTextComponent = 50;

    // The texts of the blocks: each line followed by "\n".
    static std::vector<std::string> Blocks(const std::vector<std::string>& lines, int linesPerBlock);

protected:
    void Awake() override;
};

}  // namespace DravEngine::Helpers
