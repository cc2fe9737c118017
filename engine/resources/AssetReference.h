#pragma once
// A data asset's reference to another data asset or to a template, as its
// JSON holds it: the referenced resource's path ("Features/ServerTime"),
// resolved through the resource store that is reading (ResourceStore::Resolving):
// Ref<Feature> fields load the asset the path names, made as the type its
// file names (DataAssetTypes); Ref<TextAsset> fields the text file at the
// path; Ref<Object> fields take the data asset at the path, else the template
// of that name. An empty text, a missing resource or one of another type read
// as none; none, and objects that are none of these (scene objects), are
// written as "".

#include "engine/json/ValueKinds.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/resources/TextAsset.h"

#include <string>
#include <type_traits>

namespace engine::json {

template <class T>
requires(std::is_base_of_v<ScriptableObject, T> || std::is_same_v<T, Template> || std::is_same_v<T, TextAsset> ||
         std::is_same_v<T, Object>) struct JsonAdapter<Ref<T>> {
    template <class W>
    static void Write(W& writer, const Ref<T>& value) {
        writer.String(ResourceStore::ReferenceTo(value.get()));
    }

    static void Read(const Node& node, Ref<T>& value) {
        if (!node.is_string()) return;
        const std::string& path = node.get_ref<const std::string&>();
        ResourceStore* store = ResourceStore::Resolving();
        value = path.empty() || store == nullptr ? Ref<T>() : store->Load<T>(path);
    }
};

}  // namespace engine::json
