/*
 * Keeps the process's one DeviceFacts in a function-local slot, which Install swaps and Facts
 * fills on demand, and announces country changes. SetCountryISOString replaces the code first and
 * calls the listeners afterwards.
 */
#include "core/device/DeviceSpy.h"

namespace Quellix::Ostrel {

namespace {

std::unique_ptr<DeviceFacts>& TheFacts() {
    static std::unique_ptr<DeviceFacts> facts;
    return facts;
}

}  // namespace

std::unique_ptr<DeviceFacts> DeviceSpy::Install(std::unique_ptr<DeviceFacts> facts) {
    return std::exchange(TheFacts(), std::move(facts));
}

DeviceFacts& DeviceSpy::Facts() {
    auto& facts = TheFacts();
    if (!facts) facts = std::make_unique<DeviceFacts>();
    return *facts;
}

uint64_t DeviceSpy::LittleBirdie::Listeners::Add(PropertyAction action) {
    const std::lock_guard guard(m_Lock);
    // The list is copied, changed and swapped in, so one that Invoke has already picked up never
    // changes under its loop.
    auto list = std::make_shared<List>(*m_List);
    // Counted up before use: the first token is 1, and 0 names no listener.
    list->emplace_back(++m_NextToken, std::move(action));
    m_List = std::move(list);
    return m_NextToken;
}

void DeviceSpy::LittleBirdie::Listeners::Remove(uint64_t token) {
    const std::lock_guard guard(m_Lock);
    auto list = std::make_shared<List>(*m_List);
    std::erase_if(*list, [token](const auto& entry) { return entry.first == token; });
    m_List = std::move(list);
}

bool DeviceSpy::LittleBirdie::Listeners::Empty() const {
    const std::lock_guard guard(m_Lock);
    return m_List->empty();
}

void DeviceSpy::LittleBirdie::Listeners::Invoke(const std::string& property, const std::any& value) {
    std::shared_ptr<const List> list;
    {
        const std::lock_guard guard(m_Lock);
        list = m_List;
    }
    // m_Lock is not recursive, so a listener that adds or removes listeners would deadlock if this
    // ran under it. A listener removed during the loop may still be called once.
    for (const auto& [token, action] : *list) action(property, value);
}

DeviceSpy::LittleBirdie::Listeners& DeviceSpy::LittleBirdie::OnCheepCheep() {
    static Listeners listeners;
    return listeners;
}

void DeviceSpy::LittleBirdie::SetCountryISOString(const std::optional<std::string>& value) {
    if (!Facts().ReplaceCountry(value)) return;
    auto& listeners = OnCheepCheep();
    if (listeners.Empty()) return;
    // No country arrives as an empty any, so listeners test has_value before casting to
    // std::string.
    listeners.Invoke("CountryISOString", value ? std::any(*value) : std::any());
}

}  // namespace Quellix::Ostrel
