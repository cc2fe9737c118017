/*
 * Checks which parameter keys a message table must hold before it is accepted. Key 1 carries an
 * id, key 2 a time and key 3 a payload. The first test fixes the rule for a single key, and the
 * later ones apply it to whole messages, where remote calls take two flags that excuse a missing
 * payload or id.
 */
#include <gtest/gtest.h>

#include "protocol/net/ClientValidator.h"

namespace {

using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using Vornak::Common::ClientValidator;

TEST(ClientValidatorTest, KeysAreValidOnlyWhenPresentAndNotNull) {
    // Key 1 has a value, key 2 is absent and key 3 is present but empty. The last two must give
    // the same answer, so a lookup that only tests for presence would fail here.
    const ParameterTable table = {{1, std::int16_t{1}}, {3, TypedValue()}};
    EXPECT_TRUE(ClientValidator::IsParameterDataValid(&table, 1));
    EXPECT_FALSE(ClientValidator::IsParameterDataValid(&table, 2));
    EXPECT_FALSE(ClientValidator::IsParameterDataValid(&table, 3));
    EXPECT_FALSE(ClientValidator::IsParameterDataValid(nullptr, 1));
}

TEST(ClientValidatorTest, EachKindOfMessageNeedsItsKeys) {
    // An id alone is enough to instantiate, while new-state and destroy messages also need the
    // time. The time is 0 here, which must still count as present.
    const ParameterTable idOnly = {{1, std::int16_t{1}}};
    const ParameterTable idAndTime = {{1, std::int16_t{1}}, {2, std::int32_t{0}}};
    EXPECT_TRUE(ClientValidator::IsInstantiateOperationDataValid(&idOnly));
    EXPECT_FALSE(ClientValidator::IsNewStateEventDataValid(&idOnly));
    EXPECT_TRUE(ClientValidator::IsNewStateEventDataValid(&idAndTime));
    EXPECT_FALSE(ClientValidator::IsDestroyOperationDataValid(&idOnly));
    EXPECT_TRUE(ClientValidator::IsDestroyOperationDataValid(&idAndTime));
    for (const auto check :
         {&ClientValidator::IsNewStateEventDataValid, &ClientValidator::IsInstantiateOperationDataValid,
          &ClientValidator::IsDestroyOperationDataValid}) {
        EXPECT_FALSE(check(nullptr));
    }
}

TEST(ClientValidatorTest, RemoteCallsRelaxOnlyWhatTheirFlagsAllow) {
    // The flags follow the order of the IsRPCDataValid arguments; valid is the expected answer.
    struct Case {
        ParameterTable table;
        bool nullParamsAllowed;
        bool missingObjectIDAllowed;
        bool valid;
    };
    const TypedValue id = std::int16_t{1}, time = std::int32_t{2}, payload = true;
    const std::vector<Case> cases = {
        {{{1, id}, {2, time}, {3, payload}}, false, false, true},
        {{{2, time}, {3, payload}}, false, false, false},
        {{{2, time}, {3, payload}}, false, true, true},
        {{{1, id}, {2, time}}, false, false, false},
        {{{1, id}, {2, time}, {3, TypedValue()}}, false, false, false},
        {{{1, id}, {2, time}, {3, TypedValue()}}, true, false, true},
        {{{2, time}}, true, true, true},
        {{{1, id}, {3, payload}}, true, true, false},  // never without a time stamp
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ClientValidator::IsRPCDataValid(&cases[i].table, cases[i].nullParamsAllowed,
                                                  cases[i].missingObjectIDAllowed),
                  cases[i].valid);
    }
    // Both flags are at their most lenient here, and a null table is still refused.
    EXPECT_FALSE(ClientValidator::IsRPCDataValid(nullptr, true, true));
}

}  // namespace
