#pragma once
// The application's features in their configured order. OnAwake sorts them
// by the optional interfaces; Init sets each up once per run. Each feature is
// set up on its own: one whose Init throws is logged with its name and the
// others still start, and the list is awake afterwards, so pause, resume and
// the per-frame step reach every feature that implements them.

#include "framework/app/Feature.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quellix {

class FeatureList {
public:
    // Entries may be none; they are skipped.
    std::vector<std::shared_ptr<Feature>> Features;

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
    bool _Awoke = false;
    std::vector<std::shared_ptr<Feature>> _Pausables;
    std::vector<std::shared_ptr<Feature>> _Resumables;
    std::vector<std::shared_ptr<Feature>> _Updateables;
};

}  // namespace Quellix
