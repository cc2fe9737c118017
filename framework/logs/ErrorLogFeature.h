#pragma once
// The error log's feature: sets up the error log on its service at Init
// (when enabled); the run's error log goes with the feature.

#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/logs/LogFeature.h"
#include "framework/networking/Service.h"

namespace Quellix {

class ErrorLogFeature : public LogFeature {
public:
    engine::Ref<Service> SubmitErrorLogServiceAndroid;
    // Configuration only.
    engine::Ref<Service> SubmitErrorLogServiceIOS;

protected:
    void Setup(IContext& context) override;
    void OnDestroy() override;

private:
    bool setUp_ = false;
};
VORNAK_FIELDS_DERIVED(ErrorLogFeature, LogFeature, SubmitErrorLogServiceAndroid, SubmitErrorLogServiceIOS)

}  // namespace Quellix
