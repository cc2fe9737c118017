#pragma once
// The player's game record, kept in the save file: player info, fuds and
// skins, written by the engine's JSON utility in this member order. Skins are
// named by their SkinID ({"skinID": 5}): an instance identifier would name
// nothing after a restart. A reference to a skin the list does not know
// reads as none; SaveFile::ResolveSkins then makes the equipped one the
// default skin and drops the owned ones. The transactions of the running
// process live in memory only.

#include "base/FieldTable.h"
#include "engine/json/ValueKinds.h"
#include "engine/object/Ref.h"
#include "game/frame/skins/SkinObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vornak {

// A skin of the record; written as {"skinID": n}.
struct SavedSkin {
    engine::Ref<SkinObject> skin;

    SkinObject* get() const { return skin.get(); }
    friend bool operator==(const SavedSkin& a, const SavedSkin& b) { return a.skin.get() == b.skin.get(); }
};

struct PlayerInfoSaveData {
    std::string playerName;
    std::int32_t highScore = 0;
};
VORNAK_FIELDS(PlayerInfoSaveData, playerName, highScore)

struct FudSaveData {
    std::int32_t currentFud = 0;
    std::int32_t lifeTimeFud = 0;
};
VORNAK_FIELDS(FudSaveData, currentFud, lifeTimeFud)

struct SkinSaveData {
    // The default skin when none is given; owned once.
    explicit SkinSaveData(SkinObject* skin = nullptr);

    SavedSkin currentSkinObject;
    std::vector<SavedSkin> ownedSkins;
};
VORNAK_FIELDS(SkinSaveData, currentSkinObject, ownedSkins)

enum class TransactionType : std::int32_t { FudTransaction = 0, SkinTransaction = 1 };
VORNAK_ENUM_NAMES(TransactionType, FudTransaction, SkinTransaction)

class ITransactionData {
public:
    virtual ~ITransactionData() = default;
    virtual std::int32_t ID() const = 0;
    virtual bool IsSynced() const = 0;
    virtual Vornak::TransactionType TransactionType() const = 0;
};

struct SkinTransaction {
    SkinTransaction(Common::Config::SkinID skinID, std::int32_t skinFudAmount, bool isShared)
        : SkinID(skinID), SkinFudAmount(skinFudAmount), IsShared(isShared) {}

    Common::Config::SkinID SkinID;
    std::int32_t SkinFudAmount;
    bool IsShared;
};

class SkinTransactionData final : public ITransactionData {
public:
    SkinTransactionData(std::int32_t id, const SkinObject& skinObject);

    std::int32_t ID() const override { return id_; }
    bool IsSynced() const override { return isSynced_; }
    Vornak::TransactionType TransactionType() const override { return Vornak::TransactionType::SkinTransaction; }
    const struct SkinTransaction& SkinTransaction() const { return transaction_; }

private:
    std::int32_t id_;
    bool isSynced_ = false;
    struct SkinTransaction transaction_;
};

class SaveFile {
public:
    // A new record: no name, score 0, no fuds, the default skin equipped and owned.
    SaveFile();

    // The current identifier, then the counter moves on.
    std::int32_t TransactionID() { return CurrentTransactionID++; }
    // After reading: an unknown equipped skin becomes the default, unknown owned ones go.
    void ResolveSkins();

    PlayerInfoSaveData PlayerInfo;
    FudSaveData FudData;
    SkinSaveData SkinData;

    // In memory only.
    std::vector<std::shared_ptr<ITransactionData>> TransactionList;
    std::int32_t CurrentTransactionID = 0;
};
VORNAK_FIELDS(SaveFile, PlayerInfo, FudData, SkinData)

}  // namespace Vornak

namespace engine::json {

template <>
struct JsonAdapter<Vornak::SavedSkin> {
    static constexpr const char* kKey = "skinID";

    template <class W>
    static void Write(W& writer, const Vornak::SavedSkin& value) {
        writer.BeginObject();
        writer.Key(kKey);
        writer.Int(value.skin ? static_cast<std::int64_t>(value.skin->SkinID()) : 0);
        writer.EndObject();
    }
    // Through the registered skins list; an identifier it does not know reads as none.
    static void Read(const Node& node, Vornak::SavedSkin& value);
};

}  // namespace engine::json
