// The engine's JSON utility dialect.
#include "TestRecords.h"
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jsontest {

// An engine object reference, written as the engine writes one.
struct SkinRef {
    // Writes records with JsonUtility, reads them back and compares exact text and member values.
    // The records declared first are the test data: their field tables set which members take part
    // and in what order, while SkinRef goes through an adapter of its own. SampleSave builds the
    // filled record that several tests start from, and ErrorOf turns a JsonException into its
    // message. Reading is strict by default, and a separate configuration mode also converts texts
    // to numbers and booleans.
    std::int32_t id = 0;
};

}  // namespace jsontest

// The specialization has to be declared before code that uses the adapter for SkinRef, so the test
// namespace is closed before it and opened again after it.
template <>
struct engine::json::JsonAdapter<jsontest::SkinRef> {
    // The writer type is left open; whatever offers these four calls will do.
    template <class W>
    static void Write(W& writer, const jsontest::SkinRef& value) {
        writer.BeginObject();
        writer.Key("instanceID");
        writer.Int(value.id);
        writer.EndObject();
    }
    static void Read(const Node& node, jsontest::SkinRef& value) {
        // The conditions go from the outside in, so the member is looked up only in an object that
        // has it. Null, another kind or a missing member leaves the id unchanged.
        if (node.is_object() && node.contains("instanceID") && node["instanceID"].is_number_integer()) {
            value.id = node["instanceID"].get<std::int32_t>();
        }
    }
};

namespace jsontest {
namespace {

using engine::json::JsonUtility;

struct PlayerInfoSaveData {
    std::string playerName;
    std::int32_t highScore = 0;
};
// The order of names here is the order in the written text.
VORNAK_FIELDS(PlayerInfoSaveData, playerName, highScore)

struct SkinSaveData {
    SkinRef currentSkinObject;
    std::vector<SkinRef> ownedSkins;
};
VORNAK_FIELDS(SkinSaveData, currentSkinObject, ownedSkins)

struct SaveFile {
    PlayerInfoSaveData PlayerInfo;
    RewardData FudData;
    SkinSaveData SkinData;
    std::int32_t CurrentTransactionID = 0;
    std::vector<std::string> TransactionList;
};
// The two marked members are neither written nor read: a round trip gives them a new record's
// values, and an overwrite leaves them as they were.
VORNAK_FIELD_TABLE(SaveFile, VORNAK_FIELD(PlayerInfo), VORNAK_FIELD(FudData), VORNAK_FIELD(SkinData),
                   VORNAK_FIELD(CurrentTransactionID).NotSerialized(), VORNAK_FIELD(TransactionList).NotSerialized())

struct Skips {
    std::int32_t kept = 1;
    // This map and the two members after it hold values on purpose, so their absence from the text
    // shows that the type is skipped, not that it was empty.
    std::map<std::string, std::int32_t> map{{"a", 1}};
    Node raw = 5;
    std::vector<std::vector<std::int32_t>> nested{{1}};
    // Stays empty, like owned below, to show that a missing record is written as one with default
    // values.
    std::optional<RewardData> maybe;
    std::unique_ptr<RewardData> owned;
    Mode mode = Mode::Turbo;
    float f = 1;
};
VORNAK_FIELDS(Skips, kept, map, raw, nested, maybe, owned, mode, f)

struct Chain {
    std::int32_t n = 0;
    // Left null in the test. Since a null reference is written as a new record, which has a null
    // next again, the depth limit alone ends the text.
    std::unique_ptr<Chain> next;
};
VORNAK_FIELDS(Chain, n, next)

std::string ErrorOf(const std::function<void()>& action) {
    try {
        // Other exception types are not caught, so they fail the test instead of being compared.
        action();
    } catch (const base::JsonException& e) {
        return e.Message();
    }
    return "no error";
}

SaveFile SampleSave() {
    SaveFile save;
    save.PlayerInfo = {"Rex", 12};
    save.FudData = {340, 900};
    save.SkinData.currentSkinObject = {-1204};
    save.SkinData.ownedSkins = {{-1204}, {-1310}};
    // Set to something other than the default, like the list below, so that the tests can tell a
    // skipped member from an untouched one.
    save.CurrentTransactionID = 3;
    save.TransactionList = {"x"};
    return save;
}

TEST(JsonUtility, WritesPublicAndSerializedFieldsInDeclarationOrder) {
    EXPECT_EQ(JsonUtility::ToJson(SampleSave()),
              R"({"PlayerInfo":{"playerName":"Rex","highScore":12},"FudData":{"fuds":340,"randomGenes":900},)"
              R"("SkinData":{"currentSkinObject":{"instanceID":-1204},"ownedSkins":[{"instanceID":-1204},)"
              R"({"instanceID":-1310}]}})");
    // Fields appear under their own names, _kept and _named, where JsonConvert writes Kept and
    // named. The mark on packageIgnores has no effect here, so it is written.
    EXPECT_EQ(JsonUtility::ToJson(Marked{}), R"({"visible":1,"_kept":4,"packageIgnores":3,"_named":6})");
    // The token is written under its field name and not as access_token.
    EXPECT_EQ(JsonUtility::ToJson(Reply{}), R"({"token":""})");  // no properties
    EXPECT_EQ(JsonUtility::ToJson(DerivedRecord{{1}, 2}), R"({"a":1,"b":2})");
    // Maps, nodes and lists of lists are skipped; null references are written as new records.
    EXPECT_EQ(JsonUtility::ToJson(Skips{}),
              R"({"kept":1,"maybe":{"fuds":0,"randomGenes":0},"owned":{"fuds":0,"randomGenes":0},"mode":7,"f":1.0})");
}

TEST(JsonUtility, PrettyPrintIndentsByFourSpaces) {
    SkinSaveData skins;
    skins.currentSkinObject = {3};
    // Pretty text has a space after the colon, adds four spaces for each level, and keeps an empty
    // list on one line as [].
    EXPECT_EQ(JsonUtility::ToJson(skins, true),
              "{\n    \"currentSkinObject\": {\n        \"instanceID\": 3\n    },\n    \"ownedSkins\": []\n}");
    PlayerInfoSaveData info{"a", 1};
    EXPECT_EQ(JsonUtility::ToJson(info, true), "{\n    \"playerName\": \"a\",\n    \"highScore\": 1\n}");
}

TEST(JsonUtility, RoundTripsTheSaveRecord) {
    const SaveFile save = SampleSave();
    const SaveFile back = JsonUtility::FromJson<SaveFile>(JsonUtility::ToJson(save));
    // Comparing texts covers just the serialized members; the two that are not serialized are
    // checked on their own below.
    EXPECT_EQ(JsonUtility::ToJson(back), JsonUtility::ToJson(save));
    EXPECT_EQ(back.SkinData.ownedSkins.size(), 2u);
    EXPECT_EQ(back.SkinData.ownedSkins[1].id, -1310);
    EXPECT_EQ(back.CurrentTransactionID, 0);  // not serialized: a new record's value
    EXPECT_TRUE(back.TransactionList.empty());
}

TEST(JsonUtility, OverwriteReplacesPresentMembersAndKeepsTheRest) {
    SaveFile save = SampleSave();
    // Names part of the record, plus an unknown member, which is passed over without an error, and
    // a member that is not serialized.
    JsonUtility::FromJsonOverwrite(
        R"({"PlayerInfo":{"highScore":99},"SkinData":{"ownedSkins":[{"instanceID":5}]},"zzz":1,"CurrentTransactionID":7})",
        save);
    EXPECT_EQ(save.PlayerInfo.playerName, "Rex");  // nested records are filled in place
    EXPECT_EQ(save.PlayerInfo.highScore, 99);
    EXPECT_EQ(save.FudData.fuds, 340);
    // SkinData is in the text but this member of it is not, so it keeps its value.
    EXPECT_EQ(save.SkinData.currentSkinObject.id, -1204);
    // Stops the test if the size is wrong, because the next line reads the first element.
    ASSERT_EQ(save.SkinData.ownedSkins.size(), 1u);  // arrays are replaced
    EXPECT_EQ(save.SkinData.ownedSkins[0].id, 5);
    EXPECT_EQ(save.CurrentTransactionID, 3);

    // Nulls and values of the wrong kind leave members as they were; numbers convert.
    Values values;
    values.i32 = 4;
    values.text = "t";
    values.flag = true;
    // A null leaves i32 at 4, and a number does not become a text. The fraction 2.5 is stored as 2
    // in i16, and the integer 3 as 3.0 in f.
    JsonUtility::FromJsonOverwrite(
        R"({"i32":null,"text":5,"flag":1,"u8":300,"i16":2.5,"f":3,"d":"x","mode":3,"_kept":1,"Kept":2})", values);
    EXPECT_EQ(values.i32, 4);
    EXPECT_EQ(values.text, "t");
    EXPECT_TRUE(values.flag);
    // 300 does not fit in a byte. The member keeps its value instead of wrapping around to 44.
    EXPECT_EQ(values.u8, 0);
    EXPECT_EQ(values.i16, 2);
    EXPECT_EQ(values.f, 3.0f);
    EXPECT_EQ(values.mode, Mode::On);
    Marked marked;
    JsonUtility::FromJsonOverwrite(R"({"_kept":10,"_hidden":50,"Kept":40,"skipped":20,"_named":60})", marked);
    // 10 was given as _kept and 40 as Kept, so the field name is the one that counts.
    EXPECT_EQ(marked.Kept(), 10);
    EXPECT_EQ(marked.Hidden(), 5);
    EXPECT_EQ(marked.skipped, 2);
    EXPECT_EQ(marked.Named(), 60);
    // Member names match exactly.
    EXPECT_EQ(JsonUtility::FromJson<RewardData>(R"({"FUDS":1})").fuds, 0);
    // Missing references are created.
    const Skips skips = JsonUtility::FromJson<Skips>(R"({"owned":{"fuds":2},"maybe":{"randomGenes":3}})");
    // The record was null before the read and is created to hold the value.
    EXPECT_EQ(skips.owned->fuds, 2);
    EXPECT_EQ(skips.maybe->randomGenes, 3);
}

TEST(JsonUtility, TheConfigurationModeReadsTextsIntoNumbersAndBooleans) {
    using engine::json::JsonReadMode;
    // Each row lists the expected value of five members, so those the text does not name are
    // checked as well: the first row has no u8, and it stays 7.
    struct Case {
        const char* json;
        bool flag;
        std::int32_t i32;
        std::uint8_t u8;
        float f;
        double d;
    };
    // Starting from flag false, i32 4, u8 7, f 0.5, d 0.25.
    const Case cases[] = {
        {R"({"i32":"600","f":"1.5","d":"-2e3","flag":"true"})", true, 600, 7, 1.5f, -2000.0},
        {R"({"flag":"TRUE","i32":" -12 ","u8":"255"})", true, -12, 255, 0.5f, 0.25},
        {R"({"flag":"False"})", false, 4, 7, 0.5f, 0.25},
        // Texts that do not parse leave the member.
        {R"({"flag":"yes","i32":"1.5","u8":"300","f":"1,5","d":"","text":"x"})", false, 4, 7, 0.5f, 0.25},
        {R"({"flag":"1","i32":"0x10","f":"abc"})", false, 4, 7, 0.5f, 0.25},
        // The proper kinds read as ever.
        {R"({"flag":true,"i32":9,"f":2})", true, 9, 7, 2.0f, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so values read by one cannot hide a failure in the next.
        Values values;
        values.i32 = 4;
        values.u8 = 7;
        values.f = 0.5f;
        values.d = 0.25;
        // In this mode spaces around an integer and the case of true and false do not matter. The
        // whole text has to fit the type: "1.5" is no integer, "300" is too big for a byte, and
        // "1,5" and "0x10" are refused, each leaving its member alone without an error.
        JsonUtility::FromJsonOverwrite(c.json, values, JsonReadMode::Configuration);
        EXPECT_EQ(values.flag, c.flag);
        EXPECT_EQ(values.i32, c.i32);
        EXPECT_EQ(values.u8, c.u8);
        EXPECT_EQ(values.f, c.f);
        EXPECT_EQ(values.d, c.d);
    }
    // The strict mode, the save file's, still skips texts.
    Values strict;
    // No mode is given, so this also pins that strict is the default.
    JsonUtility::FromJsonOverwrite(R"({"i32":"600","flag":"true","f":"1"})", strict);
    EXPECT_EQ(strict.i32, 0);
    EXPECT_FALSE(strict.flag);
    EXPECT_EQ(strict.f, 0.0f);
    // Nested records read the same way.
    SaveFile save;
    // The mode has to be handed down to inner records, or both numbers would stay 0.
    JsonUtility::FromJsonOverwrite(R"({"FudData":{"fuds":"340"},"PlayerInfo":{"highScore":"7"}})", save,
                                   JsonReadMode::Configuration);
    EXPECT_EQ(save.FudData.fuds, 340);
    EXPECT_EQ(save.PlayerInfo.highScore, 7);
}

TEST(JsonUtility, MalformedOrNonObjectTextIsAnError) {
    // A syntax error has path, line and position; the next two messages, for a root that is not an
    // object and for blank text, do not.
    EXPECT_EQ(ErrorOf([] { JsonUtility::FromJson<RewardData>(R"({"fuds":})"); }),
              "Unexpected character encountered while parsing value: }. Path 'fuds', line 1, position 9.");
    EXPECT_EQ(ErrorOf([] { JsonUtility::FromJson<RewardData>("[1]"); }), "JSON must represent an object type.");
    EXPECT_EQ(ErrorOf([] { JsonUtility::FromJson<RewardData>(" "); }), "JSON parse error: The document is empty.");
    RewardData kept{1, 2};
    // The fuds member is complete before the text breaks off, so applying members while parsing
    // would have stored 9.
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"fuds":9,)", kept), base::JsonException);
    EXPECT_EQ(kept.fuds, 1);  // nothing is applied from a text that does not parse
}

TEST(JsonUtility, StopsNestingAtTheEnginesDepthLimit) {
    Chain chain;
    const std::string text = JsonUtility::ToJson(chain);
    std::string expected;
    // Nine records are opened here and the tenth follows with {} as its next: ten levels have
    // their members written, and the eleventh is an empty object.
    for (int i = 0; i < 9; ++i) expected += R"({"n":0,"next":)";
    expected += R"({"n":0,"next":{})";
    // Ten closing braces, one for the tenth record and nine for those around it; the {} already
    // has its own.
    expected += std::string(9, '}') + "}";
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace jsontest
