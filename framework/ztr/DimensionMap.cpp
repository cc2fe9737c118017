/*
 * Gives the dimensions their value comparison and copies them into a separate map, so setting or
 * removing keys in one leaves the other unchanged.
 */
#include "framework/ztr/DimensionMap.h"

#include "core/collections/Comparator.h"
#include "framework/ztr/InternalPools.h"

namespace Quellix::ZTR {

DimensionMap::DimensionMap() { m_Map.SetValueComparator(&Ostrel::Comparator<std::any>::Default()); }

RecordMap DimensionMap::MakeUntrackedMap() const {
    RecordMap copy = InternalPools::GetMap(m_Map.Count());
    m_Map.ForEachEntry([&](const std::string& key, const std::any& value) { copy->Set(key, value); });
    return copy;
}

}  // namespace Quellix::ZTR
