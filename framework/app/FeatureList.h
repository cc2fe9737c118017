#pragma once
// The application's features in their configured order (a data asset whose
// "Features" are the paths of the feature assets). OnAwake sorts them
// by the optional interfaces; Init sets each up once per run. Each feature is
// set up on its own: one whose Init throws is logged with its name and the
// others still start, and the list is awake afterwards, so pause, resume and
// the per-frame step reach every feature that implements them.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/app/Feature.h"

#include <string_view>
#include <vector>

namespace Quellix {

class FeatureList : public engine::ScriptableObject {
public:
    // Entries may be none; they are skipped.
    std::vector<engine::Ref<Feature>> Features;

    void OnAwake();
    void Init(IContext& context);
    void OnUpdate(float deltaTime);
    void OnPause();
    void OnResume();
    // The first feature with exactly this name, or none.
    Feature* GetFeature(std::string_view featureName) const;
    bool IsAwake() const { return _Awoke; }

    static void PrintLog(std::string_view message);

private:
    // A feature with one of its interfaces, found once by OnAwake.
    template <class I>
    struct Member {
        engine::Ref<Feature> feature;
        I* part = nullptr;
    };

    bool _Awoke = false;
    std::vector<Member<IFeaturePause>> _Pausables;
    std::vector<Member<IFeatureResume>> _Resumables;
    std::vector<Member<IFeatureUpdate>> _Updateables;
};
VORNAK_FIELDS(FeatureList, Features)

}  // namespace Quellix
