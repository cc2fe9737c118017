/*
 * Fills the log viewer once, when its component wakes. It reads the log through the running game
 * controller's handler, groups the lines, and creates one text object for each group. Blocks
 * touches no scene state, so the grouping can be run without a scene.
 */
#include "game/frame/logging/MobileLogLoader.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frame/global/GameController.h"
#include "game/frame/logging/MobileLogHandler.h"

#include <algorithm>

namespace DravEngine::Helpers {

std::vector<std::string> MobileLogLoader::Blocks(const std::vector<std::string>& lines, int linesPerBlock) {
    // A value below 1 counts as 1, since a step of 0 would never move start on. With 120 lines and
    // 50 per block, blocks begin at 0, 50 and 100, the last with 20 lines.
    const std::size_t perBlock = static_cast<std::size_t>(std::max(linesPerBlock, 1));
    std::vector<std::string> blocks;
    for (std::size_t start = 0; start < lines.size(); start += perBlock) {
        std::string block;
        const std::size_t end = std::min(lines.size(), start + perBlock);
        for (std::size_t i = start; i < end; ++i) {
            block += lines[i];
            block += '\n';
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void MobileLogLoader::Awake() {
    const Vornak::Global::GameController* controller = Vornak::Global::GameController::FindInstance();
    if (controller == nullptr || !logTextComponentTemplate) return;
    for (std::string& block : Blocks(controller->MobileLogHandler().ReadLog(), linesPerTextComponent)) {
        engine::GameObject& text = engine::Object::Instantiate(*logTextComponentTemplate, logViewContentObject.get());
        if (auto* label = text.GetComponentInChildren<engine::Text>(true)) label->SetText(std::move(block));
        text.SetActive(true);
    }
}

}  // namespace DravEngine::Helpers
