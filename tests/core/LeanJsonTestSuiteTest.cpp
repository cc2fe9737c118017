// LeanJson over every file of JSONTestSuite's test_parsing: none may crash or
// hang, and the files whose outcome differs from the standard's are listed
// here, so that a change in the reader's leniency shows up as a test
// failure. "Accepted" means a value came out; none (which is also what JSON
// null reads as) or a format error counts as refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/Exceptions.h"
#include "core/json/LeanJson.h"
#include "tests/support/SourceTree.h"

namespace Quellix::Ostrel {
namespace {

// y_ files (valid JSON) that LeanJson refuses.
const std::set<std::string> kValidRefused = {
    "y_structure_lonely_null.json",  // null reads as none
};

// n_ files (invalid JSON) that LeanJson accepts.
const std::set<std::string> kInvalidAccepted = {
    // array/object punctuation (commas optional and repeatable, a stray closer adds none)
    "n_array_1_true_without_comma.json",
    "n_array_comma_and_number.json",
    "n_array_double_comma.json",
    "n_array_double_extra_comma.json",
    "n_array_extra_comma.json",
    "n_array_inner_array_no_comma.json",
    "n_array_just_comma.json",
    "n_array_missing_value.json",
    "n_array_number_and_comma.json",
    "n_array_number_and_several_commas.json",
    "n_object_lone_continuation_byte_in_key_and_trailing_comma.json",
    "n_object_several_trailing_commas.json",
    "n_object_trailing_comma.json",
    "n_object_two_commas_in_a_row.json",
    // numbers (a word from "-" or a digit is a number; an unreadable one is 0)
    "n_array_just_minus.json",
    "n_multidigit_number_then_00.json",
    "n_number_-01.json",
    "n_number_-1.0..json",
    "n_number_-2..json",
    "n_number_-NaN.json",
    "n_number_0.1.2.json",
    "n_number_0.3e+.json",
    "n_number_0.3e.json",
    "n_number_0.e1.json",
    "n_number_0_capital_E+.json",
    "n_number_0_capital_E.json",
    "n_number_0e+.json",
    "n_number_0e.json",
    "n_number_1.0e+.json",
    "n_number_1.0e-.json",
    "n_number_1.0e.json",
    "n_number_1_000.json",
    "n_number_1eE2.json",
    "n_number_2.e+3.json",
    "n_number_2.e-3.json",
    "n_number_2.e3.json",
    "n_number_9.e+.json",
    "n_number_NaN.json",
    "n_number_expression.json",
    "n_number_hex_1_digit.json",
    "n_number_hex_2_digits.json",
    "n_number_infinity.json",
    "n_number_invalid+-.json",
    "n_number_invalid-negative-real.json",
    "n_number_invalid-utf-8-in-bigger-int.json",
    "n_number_invalid-utf-8-in-exponent.json",
    "n_number_invalid-utf-8-in-int.json",
    "n_number_minus_infinity.json",
    "n_number_minus_sign_with_trailing_garbage.json",
    "n_number_minus_space_1.json",
    "n_number_neg_int_starting_with_zero.json",
    "n_number_neg_real_without_int_part.json",
    "n_number_neg_with_garbage_at_end.json",
    "n_number_real_garbage_after_e.json",
    "n_number_real_with_invalid_utf8_after_e.json",
    "n_number_real_without_fractional_part.json",
    "n_number_with_alpha.json",
    "n_number_with_alpha_char.json",
    "n_number_with_leading_zero.json",
    // strings (unknown escapes dropped, raw control characters kept, the text end ends a string)
    "n_string_backslash_00.json",
    "n_string_escape_x.json",
    "n_string_escaped_ctrl_char_tab.json",
    "n_string_escaped_emoji.json",
    "n_string_incomplete_surrogate_escape_invalid.json",
    "n_string_invalid_backslash_esc.json",
    "n_string_invalid_utf8_after_escape.json",
    "n_string_single_doublequote.json",
    "n_string_unescaped_ctrl_char.json",
    "n_string_unescaped_newline.json",
    "n_string_unescaped_tab.json",
    "n_string_unicode_CapitalU.json",
    "n_string_with_trailing_garbage.json",
    // text after the first value is ignored
    "n_array_comma_after_close.json",
    "n_array_extra_close.json",
    "n_object_trailing_comment.json",
    "n_object_trailing_comment_open.json",
    "n_object_trailing_comment_slash_open.json",
    "n_object_trailing_comment_slash_open_incomplete.json",
    "n_object_with_trailing_garbage.json",
    "n_structure_array_trailing_garbage.json",
    "n_structure_array_with_extra_array_close.json",
    "n_structure_close_unopened_array.json",
    "n_structure_double_array.json",
    "n_structure_number_with_trailing_garbage.json",
    "n_structure_object_followed_by_closing_object.json",
    "n_structure_object_with_trailing_garbage.json",
    "n_structure_trailing_#.json",
    "n_structure_whitespace_formfeed.json",
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Accepts(const std::string& text) {
    try {
        return LeanJson::Deserialize(text).has_value();
    } catch (const base::FormatException&) {
        return false;
    }
}

std::string Listed(const std::set<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += "    \"" + name + "\",\n";
    return text;
}

TEST(LeanJsonTestSuite, EveryParsingFileAgainstTheStandard) {
    const std::filesystem::path folder = engine::testing::TestdataDir() / "JSONTestSuite/test_parsing";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
    std::set<std::string> validRefused;
    std::set<std::string> invalidAccepted;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool accepted = Accepts(Read(entry.path()));  // i_ files: only that nothing breaks
        ++files;
        if (name.starts_with("y_") && !accepted) validRefused.insert(name);
        if (name.starts_with("n_") && accepted) invalidAccepted.insert(name);
    }
    EXPECT_GT(files, 300);
    EXPECT_EQ(validRefused, kValidRefused) << "valid files refused now:\n" << Listed(validRefused);
    EXPECT_EQ(invalidAccepted, kInvalidAccepted) << "invalid files accepted now:\n" << Listed(invalidAccepted);
}

}  // namespace
}  // namespace Quellix::Ostrel
