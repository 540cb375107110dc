// The desktop's language: the first locale variable that is set decides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/desktop_language.h"
#include "state/language.h"

namespace korvane {
namespace {

struct LocaleCase {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int32_t expected;
};

class LocaleRule : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleRule, PicksTheLanguage) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.lc_all ? c.lc_all : "(unset)") << " / " << (c.lc_messages ? c.lc_messages : "(unset)") << " / "
        << (c.lang ? c.lang : "(unset)");
}

constexpr int32_t JA = LANGUAGE_JA, EN = LANGUAGE_EN;

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleRule,
    ::testing::Values(
        // Nothing set, or the portable locale: the machine's own Japanese.
        LocaleCase{nullptr, nullptr, nullptr, JA}, LocaleCase{"", "", "", JA}, LocaleCase{nullptr, nullptr, "C", JA},
        LocaleCase{nullptr, nullptr, "C.UTF-8", JA}, LocaleCase{nullptr, nullptr, "POSIX", JA},
        // A Japanese desktop, with or without codeset and modifier.
        LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", JA}, LocaleCase{nullptr, nullptr, "ja", JA},
        LocaleCase{nullptr, nullptr, "ja_JP.eucJP@euro", JA},
        // Any other language: English.
        LocaleCase{nullptr, nullptr, "en_US.UTF-8", EN}, LocaleCase{nullptr, nullptr, "de_DE.UTF-8", EN},
        LocaleCase{nullptr, nullptr, "fr", EN}, LocaleCase{nullptr, nullptr, "Ca_ES", EN},
        LocaleCase{nullptr, nullptr, "POSIXLY", EN}, LocaleCase{nullptr, nullptr, "jv_ID", EN},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one is unset.
        LocaleCase{"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", EN}, LocaleCase{"ja_JP.UTF-8", "en_US", "en_US", JA},
        LocaleCase{"C", "en_US.UTF-8", "en_US.UTF-8", JA}, LocaleCase{nullptr, "en_US.UTF-8", "ja_JP.UTF-8", EN},
        LocaleCase{nullptr, "ja_JP.UTF-8", "en_US.UTF-8", JA}, LocaleCase{"", "", "en_US.UTF-8", EN},
        LocaleCase{"", "de_AT", "ja_JP", EN}));

struct RunCase {
    const char* option;
    const char* settings;
    const char* lang;  // the desktop's LANG
    const char* expected;
};

// The three variables as the test found them, put back after it, so that games the
// other tests start keep the language of the test run.
class LanguageOfTheRun : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v, had_[i] = true;
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) had_[i] ? ::setenv(kNames[i], saved_[i].c_str(), 1) : ::unsetenv(kNames[i]);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved_[3];
    bool had_[3] = {};
};

TEST_P(LanguageOfTheRun, CommandLineThenSettingsThenDesktop) {
    const RunCase& c = GetParam();
    // Only LANG speaks; the other two would win over it.
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(language_for_run(c.option, c.settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageOfTheRun,
                         ::testing::Values(RunCase{"ja", "en", "en_US.UTF-8", "ja"}, RunCase{"en", "", "ja_JP", "en"},
                                           RunCase{"", "ja", "en_US.UTF-8", "ja"}, RunCase{"", "en", "C", "en"},
                                           RunCase{"", "", "en_US.UTF-8", "en"}, RunCase{"", "", "C.UTF-8", "ja"},
                                           RunCase{"", "", "ja_JP.UTF-8", "ja"}));

}  // namespace
}  // namespace korvane
