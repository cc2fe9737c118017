/*
 * Finds a member's index by name with binary search over two sorted copies of the name list, one
 * exact and one ignoring ASCII case. Sorting and searching must use the same ordering. The slots
 * hold views, so the names' characters must outlive the lookup.
 */
#include "base/FieldTable.h"

namespace base {
namespace {

constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders by length first: most lookups then end after one length compare.
bool LessExact(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

int CompareFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = Fold(a[i]);
        const char y = Fold(b[i]);
        // Compares as unsigned so that non-ASCII bytes order alike whether or not char is signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return 0;
}

}  // namespace

MemberLookup::MemberLookup(std::span<const std::string_view> names) {
    exact_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) exact_.push_back({names[i], static_cast<int>(i)});
    folded_ = exact_;
    // Stable, so that of two equal names the earlier member wins.
    std::stable_sort(exact_.begin(), exact_.end(),
                     [](const Slot& a, const Slot& b) { return LessExact(a.name, b.name); });
    std::stable_sort(folded_.begin(), folded_.end(),
                     [](const Slot& a, const Slot& b) { return CompareFolded(a.name, b.name) < 0; });
}

int MemberLookup::Find(std::string_view name) const {
    const auto it = std::lower_bound(exact_.begin(), exact_.end(), name,
                                     [](const Slot& s, std::string_view n) { return LessExact(s.name, n); });
    // lower_bound yields the first slot not below the name, which may hold a different name or be
    // the end.
    return it != exact_.end() && it->name == name ? it->index : -1;
}

// With Id at 0 and ID at 1, either spelling returns 0.
int MemberLookup::FindIgnoreCase(std::string_view name) const {
    const auto it = std::lower_bound(folded_.begin(), folded_.end(), name,
                                     [](const Slot& s, std::string_view n) { return CompareFolded(s.name, n) < 0; });
    return it != folded_.end() && CompareFolded(it->name, name) == 0 ? it->index : -1;
}

}  // namespace base
