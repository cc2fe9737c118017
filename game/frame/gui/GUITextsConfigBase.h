#pragma once
// A data asset that gives a list of texts (the loader's tips are one).

#include <string>
#include <vector>

#include "engine/resources/ScriptableObject.h"

namespace DravEngine::GUI {

class GUITextsConfigBase : public engine::ScriptableObject {
public:
    virtual const std::vector<std::string>& Data() const = 0;
};

}  // namespace DravEngine::GUI
