#pragma once
// Fills rows of image slots from counted image types: the slots are every
// image on the rows (inactive ones included, in hierarchy order); the types
// go in the order of `imageTypes`, each filling as many free slots as its
// count; counts beyond the slots are dropped; `noneObject` shows when no slot
// is filled. A count for a name not among the types changes nothing and is
// logged as a warning naming it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace DravEngine::GUI {

class GUISortedImagesLines : public engine::Component {
public:
    struct ImageType {
        std::string name;  // unique
        engine::Ref<engine::Sprite> image;
    };
    struct ImageTypeInternalData {
        std::int32_t priority = 0;  // the type's index in imageTypes
        engine::Ref<engine::Sprite> image;
    };

    std::vector<engine::Ref<engine::GameObject>> lines;
    std::vector<ImageType> imageTypes;
    engine::Ref<engine::GameObject> noneObject;

    // Image type name to count.
    void Set(const base::Dictionary<std::string, std::int32_t>& imagesData);
    void Initialize();

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::Image>> _images;
    std::map<std::string, ImageTypeInternalData, std::less<>> _imageTypesDict;
    bool _isInitialized = false;
};

}  // namespace DravEngine::GUI
