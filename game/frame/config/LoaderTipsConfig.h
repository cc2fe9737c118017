#pragma once
// The texts shown while a scene loads (a data asset).

#include "base/FieldTable.h"
#include "game/frame/gui/GUITextsConfigBase.h"

#include <string>
#include <vector>

namespace Vornak::Config {

class LoaderTipsConfig : public DravEngine::GUI::GUITextsConfigBase {
public:
    const std::vector<std::string>& Data() const override { return _texts; }

private:
    std::vector<std::string> _texts;

public:
    VORNAK_FRIEND_FIELD_TABLE(LoaderTipsConfig, VORNAK_PRIVATE_FIELD(_texts))
};

}  // namespace Vornak::Config
