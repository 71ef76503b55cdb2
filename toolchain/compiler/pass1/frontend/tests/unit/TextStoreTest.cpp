// The two chunked text stores and the declaration-table limits.
#include <string>

#include "Pools.h"
#include "YeltaFixture.h"

namespace {

// The stores are started on a bare Pass1 without any source file, and reservations are made right
// up to their limits. Whether a new chunk was begun shows in the returned pointers and the pool
// counts; a broken limit shows as a PassStop, whose status fatalOf returns.
class TextStores : public ::testing::Test {
 protected:
  void SetUp() override {
    p_.diag.console = ::open_memstream(&buffer_, &size_);
    yelta::start_chunk_stores(p_);
  }
  void TearDown() override {
    std::fclose(p_.diag.console);
    std::free(buffer_);
  }
  // Gives 0 when the call returns normally. The stop is swallowed, so a test can go on using p_
  // afterwards.
  int fatalOf(void (*call)(yelta::Pass1&)) {
    try {
      call(p_);
    } catch (const yelta::PassStop& s) {
      return s.status;
    }
    return 0;
  }
  std::string console() {
    std::fflush(p_.diag.console);
    return std::string(buffer_, size_);
  }
  yelta::Pass1 p_;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

TEST_F(TextStores, ReservationsFillAChunkThenStartTheNext) {
  char* a = yelta::file_store_space(p_, 5000);
  // 5000 + 120 fills the chunk of 5120 exactly and still fits; the single byte asked for next has
  // to open a second chunk.
  char* b = yelta::file_store_space(p_, 120);
  EXPECT_EQ(b, a + 5000);
  char* c = yelta::file_store_space(p_, 1);
  EXPECT_NE(c, b + 120);
  EXPECT_EQ(p_.pools.pools.pool_count(yelta::PK_FileStore), 2);
  // The block-scope store is a store of its own.
  EXPECT_EQ(p_.pools.pools.pool_count(yelta::PK_BlockStore), 1);
}

TEST_F(TextStores, SymbolSpaceStartsAChunkBeforeTheTextsWouldReachItsEnd) {
  yelta::file_store_space(p_, 5100);
  char* base = p_.pools.file_store.base;
  // A name of 9 characters at file scope needs 10 + 1 bytes: 5111 fits.
  EXPECT_EQ(yelta::symbol_space(p_, false, 9, 0, false), base);
  // In a block the same name needs 10 + 10 + 12 bytes.
  yelta::string_space(p_, 5100);
  char* blockBase = p_.pools.block_store.base;
  // 5100 + 32 would be 5132, past the 5120 of the chunk, so the symbol must not get the old base.
  EXPECT_NE(yelta::symbol_space(p_, true, 9, 0, false), blockBase);
}

TEST_F(TextStores, NoReservationPassesAChunk) {
  EXPECT_EQ(fatalOf([](yelta::Pass1& p) { yelta::string_space(p, 5121); }), 3);
  EXPECT_EQ(console(), "(0) : Fatal Error : F1002 : Internal compiler error\n");
}

TEST_F(TextStores, DeclarationTableLimits) {
  // 250 is the last value accepted for the name stack, and 251 stops the run.
  EXPECT_EQ(fatalOf([](yelta::Pass1& p) { yelta::check_name_stack(p, 250); }), 0);
  EXPECT_EQ(fatalOf([](yelta::Pass1& p) { yelta::check_name_stack(p, 251); }), 3);
  EXPECT_EQ(fatalOf([](yelta::Pass1& p) { yelta::check_specifier_stack(p, 500); }), 0);
  EXPECT_EQ(fatalOf([](yelta::Pass1& p) { yelta::check_declarator_buffer(p, 1021); }), 3);
}

}  // namespace
