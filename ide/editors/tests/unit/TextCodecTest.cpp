// Files of every code page the editors meet come back byte for byte: read, edited in a line
// of plain letters, written again.
#include <gtest/gtest.h>

#include <string>

#include "editors/TextCodec.h"

using namespace ostra::editors;

namespace {

struct FileCase {
  const char* name;
  std::string bytes;  // a line of plain letters "int x;" stands in it
  bool japanese;
  TextEncoding encoding;
};

std::vector<FileCase> cases() {
  const std::string sjis = "\x93\xfa\x96\x7b";    // 日本 in Shift-JIS
  const std::string euc = "\xc6\xfc\xcb\xdc";     // 日本 in EUC-JP
  const std::string utf8 = "\xe6\x97\xa5\xe6\x9c\xac";
  return {
      {"ASCII, LF", "// plain\nint x;\n", false, TextEncoding::Utf8},
      {"UTF-8, CRLF", "// " + utf8 + "\r\nint x;\r\n", false, TextEncoding::Utf8},
      {"UTF-8 with its mark", "\xef\xbb\xbfint x;\n", false, TextEncoding::Utf8},
      {"Shift-JIS, Japanese", "// " + sjis + "\r\nint x;\r\n", true, TextEncoding::ShiftJis},
      {"Shift-JIS, English", "// " + sjis + "\nint x;\n", false, TextEncoding::Latin1},
      {"EUC-JP, English", "/* " + euc + " */\r\nint x;\r\n", false, TextEncoding::Latin1},
  };
}

TEST(TextCodec, AFileComesBackByteForByteAndAnEditChangesOnlyItsLine) {
  for (const FileCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = DecodeFileText(c.bytes, c.japanese);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_FALSE(decoded.lossy);
    EXPECT_EQ(EncodeFileText(decoded.text, decoded.encoding).value_or("?"), c.bytes);
    std::string edited = decoded.text;
    edited.replace(edited.find("int x;"), 6, "long yy;");
    std::string expected = c.bytes;
    expected.replace(expected.find("int x;"), 6, "long yy;");
    EXPECT_EQ(EncodeFileText(edited, decoded.encoding).value_or("?"), expected);
  }
}

TEST(TextCodec, EucJpUnderTheJapaneseSetOpensReadOnly) {
  // Its bytes make no Shift-JIS text that gives them back.
  const std::string euc = "\xc6\xfc\xcb\xdc\xa4\xa2\n";
  const DecodedText decoded = DecodeFileText(euc, true);
  EXPECT_TRUE(decoded.lossy);
  EXPECT_EQ(EncodeFileText(decoded.text, decoded.encoding).value_or("?"), euc);
}

TEST(TextCodec, TextTypedOutsideTheFilesCodePageIsNotSavedInIt) {
  EXPECT_FALSE(EncodeFileText("\xe6\x97\xa5", TextEncoding::Latin1));
  EXPECT_TRUE(IsValidUtf8("\xe6\x97\xa5"));
  EXPECT_FALSE(IsValidUtf8("\xe6\x97"));
  EXPECT_FALSE(IsValidUtf8("\xc0\x80"));
}

TEST(TextCodec, OnlyTheFormsTheConverterTakesAreUtf8) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"\xe0\x9b\x9a", false},      // three bytes for what two hold
      {"\xe0\xa0\x80", true},
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xed\x9f\xbf", true},
      {"\xf0\x8f\xbf\xbf", false},  // four bytes for what three hold
      {"\xf0\x90\x80\x80", true},
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xf4\x8f\xbf\xbf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // What is not UTF-8 opens as its bytes and saves as them.
    const std::string file = std::string("// ") + c.bytes + "\n";
    const DecodedText decoded = DecodeFileText(file, false);
    EXPECT_EQ(decoded.encoding, c.valid ? TextEncoding::Utf8 : TextEncoding::Latin1);
    EXPECT_EQ(EncodeFileText(decoded.text, decoded.encoding).value_or("?"), file);
  }
}

}  // namespace
