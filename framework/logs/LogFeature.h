#pragma once
// The base of the features that report problems to the makers' services:
// whether reports go out depends on the build type (off in debug builds,
// on in release builds by default). Init sets the feature up only when it
// is enabled. A derived feature's field table starts with
// VORNAK_BASE(Quellix::LogFeature).

#include "base/FieldTable.h"
#include "framework/app/Feature.h"

namespace Quellix {

class LogFeature : public Feature {
    VORNAK_FRIEND_FIELD_TABLE(LogFeature, VORNAK_BASE(Feature), VORNAK_PRIVATE_FIELD(_SendReportsInDebugMode),
                              VORNAK_PRIVATE_FIELD(_SendReportsInReleaseMode))

public:
    bool SendReports() const;
    IFeature& Init(IContext& context) override;

    void SetSendReportsInDebugMode(bool send) { _SendReportsInDebugMode = send; }
    void SetSendReportsInReleaseMode(bool send) { _SendReportsInReleaseMode = send; }

protected:
    virtual void Setup(IContext& context) = 0;

private:
    bool _SendReportsInDebugMode = false;
    bool _SendReportsInReleaseMode = true;
};

}  // namespace Quellix
