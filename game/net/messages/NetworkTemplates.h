#pragma once
// One object type the registry can spawn: its template, and whether its
// objects come from a pool made at scene load (poolAmount of them).

#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "protocol/ids/ObjectTypeID.h"

namespace Vornak::Network {

struct NetworkTemplates {
    Common::Codes::ObjectTypeID objectTypeID = Common::Codes::ObjectTypeID::none;
    engine::Ref<engine::Template> objectTemplate;
    bool isPooled = false;
    int poolAmount = 0;
};

}  // namespace Vornak::Network
