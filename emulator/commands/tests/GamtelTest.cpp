#include <gtest/gtest.h>
#include "Gamtel.h"
TEST(Gamtel, Builds) { CGamtel g(9, 9); uint16_t s = 7; EXPECT_EQ(g.pc_wr(1, &s), -40); }
