#pragma once
// Names for single-player bots. NicknamesManagerComponent, a start-up step,
// reads its pool from a text asset, one name a line (each line's end
// trimmed, so a CRLF file gives no "\r" in a name; empty lines skipped). A
// fetch gives the placeholder "Unknown Vornak" when the pool is empty or by
// the generator tuning's default-nickname probability, else takes a random
// name out of the pool; returned names go back to its end (the placeholder
// and the empty name never). The static facade NicknamesManager gives none
// before the step registered it. Main thread.

#include "engine/object/Ref.h"
#include "engine/resources/TextAsset.h"
#include "game/frame/startup/GameInitialization.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vornak {

class NicknamesManagerComponent : public GameInitialization {
public:
    static constexpr const char* kDefaultNickname = "Unknown Vornak";
    static constexpr const char* kMissingTextAssetText = "NICKNAMES TEXT FILE ASSET SHOULD NOT BE NULL!";
    static constexpr const char* kEmptyTextAssetText = "NICKNAMES TEXT FILE ASSET SHOULD NOT BE EMPTY!";

    engine::Ref<engine::TextAsset> _nicknamesTextFile;

    engine::Routine Initialize() override;
    std::string FetchNickname();
    void ReturnNickname(std::string_view nickname);

    const std::vector<std::string>& Pool() const { return _nicknames; }
    float DefaultNicknameProbability() const { return _defaultNicknameProbability; }

    // The names of a text: each line's end trimmed, empty lines skipped.
    static std::vector<std::string> SplitNames(std::string_view text);

private:
    std::vector<std::string> _nicknames;
    float _defaultNicknameProbability = 0.0f;
};

class NicknamesManager {
public:
    NicknamesManager() = delete;

    static std::optional<std::string> FetchNickname();
    static void ReturnNickname(std::string_view nickname);
    static void SetManager(NicknamesManagerComponent* manager);
};

}  // namespace Vornak
