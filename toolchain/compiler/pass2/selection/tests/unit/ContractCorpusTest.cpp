// Every line form that the first pass writes is read without a message: one file per
// form in the contract corpus, each named after its form.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "YorvaFixture.h"

namespace {

using yorva_test::YorvaTest;

TEST_F(YorvaTest, EveryFormOfTheContractCorpusIsRead) {
  std::vector<std::filesystem::path> forms;
  for (const auto& entry : std::filesystem::directory_iterator(YORVA_CONTRACT_CORPUS)) forms.push_back(entry.path());
  std::sort(forms.begin(), forms.end());
  ASSERT_FALSE(forms.empty());
  reading_only = true;
  for (const std::filesystem::path& form : forms) {
    SCOPED_TRACE(form.filename().string());
    yorva_test::RunResult r = run({form.string()});
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.lines(), (std::vector<std::string>{form.string(), "", "Error(s)     :  0", "Warning(s)   :  0"}));
  }
}

}  // namespace
