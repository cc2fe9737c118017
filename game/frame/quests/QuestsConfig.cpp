/*
 * Keeps one process-wide table of quest settings together with the JSON text it was parsed from.
 * Initialize reads a file and passes its text to InitializeFromData, which stores the text and
 * then parses the stored copy. Data and JsonData return references into this shared state, so what
 * a caller holds changes with the next initialisation.
 */
#include "game/frame/quests/QuestsConfig.h"

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace Vornak::Quests {

namespace {

struct State {
    QuestsConfig::Table data;
    std::string jsonData;
};

State& Current() {
    // Made on first use, so a read before any initialisation finds an empty table and an empty
    // text.
    static State state;
    return state;
}

std::string ReadAllText(const std::string& fileName) {
    // Binary mode keeps the file's line endings as they are.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw base::IOException("Could not find file '" + fileName + "'.");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw base::IOException("Could not read file '" + fileName + "'.");
    // A UTF-8 byte order mark is not part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

const QuestsConfig::Table& QuestsConfig::Data() { return Current().data; }
const std::string& QuestsConfig::JsonData() { return Current().jsonData; }

void QuestsConfig::Initialize(const std::string& fileName) { InitializeFromData(ReadAllText(fileName)); }

void QuestsConfig::InitializeFromData(std::string jsonContent) {
    State& state = Current();
    state.jsonData = std::move(jsonContent);
    state.data = engine::json::JsonConvert::DeserializeObject<Table>(state.jsonData);
}

}  // namespace Vornak::Quests
