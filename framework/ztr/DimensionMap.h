#pragma once
// The client's custom dimensions: text to boxed value, copied into every
// record made after they are set. One core-library map whose values compare
// with the default object comparator: the indexer (Set) inserts or
// overwrites, Add inserts only an absent key, and the pair forms of Contains
// and Remove compare the stored value.

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonContainers.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

class DimensionMap {
public:
    using Pair = std::pair<std::string, std::any>;
    using Map = Ostrel::JsonObject;

    DimensionMap();

    // The value, or none when absent.
    const std::any& operator[](const std::string& key) const { return m_Map[key]; }
    void Set(const std::string& key, std::any value) { m_Map.Set(key, std::move(value)); }
    void Add(const std::string& key, std::any value) { m_Map.Add(key, std::move(value)); }
    void Add(const Pair& pair) { m_Map.Add(pair); }
    bool Remove(const std::string& key) { return m_Map.Remove(key); }
    bool Remove(const Pair& pair) { return m_Map.Remove(pair); }
    bool ContainsKey(const std::string& key) const { return m_Map.ContainsKey(key); }
    bool Contains(const Pair& pair) const { return m_Map.Contains(pair); }
    bool TryGetValue(const std::string& key, std::any& value) const { return m_Map.TryGetValue(key, value); }
    Map::KeySet Keys() { return m_Map.Keys(); }
    Map::ValueCollection Values() { return m_Map.Values(); }
    int32_t Count() const { return m_Map.Count(); }
    bool IsReadOnly() const { return false; }
    [[noreturn]] void CopyTo(std::vector<Pair>& array, int32_t index) const { m_Map.CopyTo(array, index); }
    void Clear() { m_Map.Clear(); }
    auto begin() { return m_Map.begin(); }
    auto end() { return m_Map.end(); }
    template <class F>
    void ForEach(F&& f) const {
        m_Map.ForEachEntry(std::forward<F>(f));
    }

    // A copy of every entry in a map of the client's pool, sized to the count.
    RecordMap MakeUntrackedMap() const;
    void TrimExcess() { m_Map.TrimExcess(); }

private:
    Map m_Map;
};

}  // namespace Quellix::ZTR
