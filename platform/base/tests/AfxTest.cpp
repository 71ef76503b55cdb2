/*
 * Checks the MFC-style containers and file class for behaviour that callers can depend on: hash
 * values, the order of a map walk, positions that outlive edits, zero-filled growth and short
 * reads. The tests share no state; the file test makes a temporary folder and removes it at the
 * end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/CArray.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

namespace fs = std::filesystem;

// The hash starts at 0 and each character turns it into hash * 33 + character, modulo 2^32: "ab"
// is 97 * 33 + 98 = 3299. The bucket of a key, and so the order of a walk, follows from it.
TEST(AfxMap, HashesAsTheOriginal) {
  struct Case {
    const char* key;
    UINT hash;
  } cases[] = {
      {"", 0},
      {"a", 97},
      {"ab", 97 * 33 + 98},
      {"main", ((109u * 33 + 97) * 33 + 105) * 33 + 110},
      {"\x81", 0xFFFFFF81u},  // a lead byte adds as a negative char
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HashKey(c.key), c.hash);
  }
  // Integer keys hash to key >> 4, so 0x12345 gives 0x1234 and the keys 0 to 15 share the hash 0.
  EXPECT_EQ(HashKey(DWORD(0x12345)), 0x1234u);
  EXPECT_EQ(HashKey(WORD(15)), 0u);
}

TEST(AfxMap, WalksBucketByBucketNewestFirst) {
  CMap<DWORD, DWORD, int, int> map;
  map.InitHashTable(7);
  // Buckets of key >> 4 % 7: 0x10 -> 1, 0x80 -> 1, 0x20 -> 2, 0x00 -> 0, 0x70 -> 0.
  for (DWORD key : {0x10u, 0x20u, 0x80u, 0x00u, 0x70u}) map[key] = static_cast<int>(key);
  std::vector<DWORD> order;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    DWORD key = 0;
    int value = 0;
    map.GetNextAssoc(pos, key, value);
    order.push_back(key);
  }
  // Bucket 0 comes first, with 0x70 before 0x00 because the later insert stands at the front;
  // bucket 1 gives 0x80 before 0x10, and bucket 2 gives 0x20.
  EXPECT_EQ(order, (std::vector<DWORD>{0x70, 0x00, 0x80, 0x10, 0x20}));
  EXPECT_TRUE(map.RemoveKey(0x80));
  EXPECT_FALSE(map.RemoveKey(0x80));
  int value = 0;
  EXPECT_FALSE(map.Lookup(0x80, value));
  EXPECT_TRUE(map.Lookup(0x10, value));
  EXPECT_EQ(value, 0x10);
  EXPECT_EQ(map.GetCount(), 4);
  CMap<DWORD, DWORD, int, int> fresh;
  EXPECT_EQ(fresh.GetHashTableSize(), 17u);
}

TEST(AfxMap, StringKeysKeepTheirCase) {
  CMapStringToPtr map;
  int a = 1, b = 2;
  map.SetAt("Name", &a);
  map.SetAt("name", &b);
  void* found = nullptr;
  ASSERT_TRUE(map.Lookup("name", found));
  EXPECT_EQ(found, &b);
  EXPECT_FALSE(map.Lookup("NAME", found));
  EXPECT_EQ(map.GetCount(), 2);
}

TEST(AfxList, PositionsSurviveEditsElsewhere) {
  CStringList list;
  POSITION b = list.AddTail("b");
  list.AddHead("a");
  POSITION d = list.AddTail("d");
  list.InsertAfter(b, "c");
  list.InsertBefore(list.GetHeadPosition(), "0");
  list.InsertBefore(d, "c2");
  std::string joined;
  for (POSITION pos = list.GetHeadPosition(); pos;) joined += list.GetNext(pos).str();
  EXPECT_EQ(joined, "0abcc2d");
  // From 0, a, b, c, c2, d the three removals leave a, c, d. The position b was taken before the
  // later inserts and must still name its own node.
  list.RemoveHead();
  list.RemoveAt(list.Find("c2"));
  list.RemoveAt(b);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.RemoveHead(), "a");
  EXPECT_EQ(list.GetHead(), "c");
  EXPECT_EQ(list.GetTail(), "d");
  CStringList copy = list;
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_NE(copy.Find("d"), nullptr);
}

TEST(AfxArray, GrowsWithZeros) {
  CDWordArray array;
  array.SetAtGrow(3, 7);
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array[0], 0u);
  EXPECT_EQ(array[3], 7u);
  array.Add(9);
  array.RemoveAt(0);
  // Growing gave 0, 0, 0, 7; adding 9 and removing the first element leaves 0, 0, 7, 9.
  EXPECT_EQ(array.GetAt(3), 9u);
}

TEST(AfxFile, ReadsSeeksAndSeesChanges) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/j5-afx-XXXXXX";
  fs::path dir = ::mkdtemp(pattern);
  std::string path = (dir / "data.bin").string();
  std::ofstream(path, std::ios::binary) << "0123456789";
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open((dir / "missing").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(file.Open(dir.c_str(), CFile::modeRead, &error));  // a folder is no file
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  EXPECT_EQ(file.GetLength(), 10u);
  char buf[8] = {};
  EXPECT_EQ(file.Seek(6, CFile::begin), 6);
  EXPECT_EQ(file.Read(buf, 8), 4u);  // short read at the end
  EXPECT_EQ(std::string(buf, 4), "6789");
  CFileStatus before, after;
  ASSERT_TRUE(file.GetStatus(before));
  std::ofstream(path, std::ios::binary | std::ios::app) << "x";
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
  EXPECT_FALSE(before == after);
  file.Close();
  fs::remove_all(dir);
}
