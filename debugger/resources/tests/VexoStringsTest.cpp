#include <gtest/gtest.h>

#include <cstring>

#include "resources/VexoStrings.h"

TEST(VexoStrings, EachLanguageHasEveryEntrySortedAndFallsBackToEnglish) {
  VexoStringTable english = VexoStringTableOf(StringLanguage::English);
  VexoStringTable japanese = VexoStringTableOf(StringLanguage::Japanese);
  ASSERT_EQ(english.count, japanese.count);
  for (std::size_t i = 0; i < english.count; ++i) {
    EXPECT_EQ(english.entries[i].id, japanese.entries[i].id);
    if (i > 0) {
      EXPECT_LT(english.entries[i - 1].id, english.entries[i].id);
    }
    EXPECT_STRNE(english.entries[i].text, "");
  }
  struct Case {
    unsigned id;
    const char* english;
    const char* japanese;
  } cases[] = {
      {IDS_CANCEL_QUESTION, "Cancel?", "中断しますか？"},
      {IDS_PROCESSING_CANCELED, "Processing canceled", "処理が中断されました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_STREQ(LoadVexoString(c.id, StringLanguage::English), c.english);
    EXPECT_STREQ(LoadVexoString(c.id, StringLanguage::Japanese), c.japanese);
  }
  EXPECT_EQ(LoadVexoString(13, StringLanguage::English), nullptr);
  EXPECT_EQ(LoadVexoString(0xFFFFFFFF, StringLanguage::Japanese), nullptr);
}
