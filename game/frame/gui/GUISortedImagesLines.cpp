/*
 * Collects the slots and a name lookup once; each Set then resolves the names, sorts the types,
 * hides the slots and refills them from the front. All names are resolved before a slot is
 * touched, so an unknown one leaves the display as it was.
 */
#include "game/frame/gui/GUISortedImagesLines.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/log/Debug.h"

namespace DravEngine::GUI {

void GUISortedImagesLines::Awake() { Initialize(); }

void GUISortedImagesLines::Initialize() {
    // Set calls this too, so it works before Awake has run, and the flag keeps the slots from
    // being collected twice.
    if (_isInitialized) return;
    _isInitialized = true;
    for (const engine::Ref<engine::GameObject>& line : lines) {
        if (!line) continue;
        for (engine::Image* image : line->GetComponentsInChildren<engine::Image>(true)) {
            _images.emplace_back(image);
            image->gameObject().SetActive(false);
        }
    }
    for (std::size_t i = 0; i < imageTypes.size(); ++i) {
        _imageTypesDict[imageTypes[i].name] = {static_cast<std::int32_t>(i), imageTypes[i].image};
    }
}

void GUISortedImagesLines::Set(const base::Dictionary<std::string, std::int32_t>& imagesData) {
    Initialize();
    struct Entry {
        // Points into _imageTypesDict, which must not change while the entries are in use.
        const ImageTypeInternalData* type;
        std::int32_t count;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(imagesData.Count()));
    for (const auto& [name, count] : imagesData) {
        const auto found = _imageTypesDict.find(name);
        if (found == _imageTypesDict.end()) {
            engine::Debug::LogWarning(base::Format("GUISortedImagesLines: no image type '{0}'", name), this);
            return;
        }
        entries.push_back({&found->second, count});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.type->priority < b.type->priority; });
    for (const engine::Ref<engine::Image>& slot : _images) {
        if (slot) slot->gameObject().SetActive(false);
    }
    std::size_t next = 0;
    for (const Entry& entry : entries) {
        // With 5 slots and counts 3 and 4, the first type takes slots 0 to 2, the second takes 3
        // and 4, and its other two are dropped. A zero or negative count fills nothing.
        for (std::int32_t i = 0; i < entry.count && next < _images.size(); ++i, ++next) {
            // A destroyed slot still uses up one of the count, so its image does not move on to
            // the next slot.
            if (engine::Image* slot = _images[next].get()) {
                slot->SetSprite(entry.type->image.get());
                slot->gameObject().SetActive(true);
            }
        }
    }
    if (noneObject) noneObject->SetActive(next == 0);
}

}  // namespace DravEngine::GUI
