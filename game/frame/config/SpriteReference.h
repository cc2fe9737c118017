#pragma once
// Sprites named in data assets by their resource path ("Sprites/Abilities/lunge");
// a missing one reads as none and none is written as "".

#include "engine/json/ValueKinds.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ResourceStore.h"

#include <string>

namespace engine::json {

template <>
struct JsonAdapter<Ref<Sprite>> {
    template <class W>
    static void Write(W& writer, const Ref<Sprite>& value) {
        writer.String(value ? value->name() : std::string());
    }

    static void Read(const Node& node, Ref<Sprite>& value) {
        if (!node.is_string()) return;
        const std::string& path = node.get_ref<const std::string&>();
        ResourceStore* store = ResourceStore::Resolving();
        value = path.empty() || store == nullptr ? Ref<Sprite>() : store->Load<Sprite>(path);
    }
};

}  // namespace engine::json
