// File > Open refuses what is no file: a folder, /dev/zero, a fifo, /dev/stdin and a file
// above the input bound each give "Failed to open file" with the name, and no window. A
// blocking open or read of the fifo or of standard input would wait here for ever.
#include "OstraFixture.h"
#include "RefusedInputs.h"
#include "editors/OstraDocuments.h"

using namespace ostra::editors;

namespace {
struct DocumentOpenTest : OstraFixture {};
}  // namespace

TEST_F(DocumentOpenTest, RefusesWhatIsNoFile) {
  setToolFolders();
  ASSERT_TRUE(start());
  RefusedInputs inputs(dir.path, ".c");
  for (const RefusedInputs::Input& input : inputs.all()) {
    SCOPED_TRACE(input.kind);
    const std::size_t boxes = ui->Boxes().size();
    EXPECT_FALSE(frame().OpenFile(input.path.c_str(), FALSE));
    ASSERT_EQ(ui->Boxes().size(), boxes + 1);
    EXPECT_EQ(ui->Boxes().back().text, "Failed to open file\n\n" + input.path);
    AfxPumpPostedMessages();
    EXPECT_TRUE(OpenDocuments(DocKind::C).empty());
  }
}
