/*
 * Runs the credits page on a powered machine with a test front end that types chosen keys at the
 * first wait and keeps the screen as it stood then. The layout tests compare that kept screen with
 * tables of positions, colours and texts. The key tests look at runtime::LastKey and at what is
 * still queued after the page returns, and the last test reads the live screen. Show has to run
 * before Page, because the kept screen exists only once the page has waited.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/services/keyboard.h"
#include "pc/services/text_screen.h"
#include "runtime/last_key.h"
#include "shell/credits_page.h"
#include "tests/support/powered_machine.h"
#include "tests/support/test_front_end.h"

namespace {

using pc::KeyWord;
using pc::TextScreenState;

constexpr uint8_t kClearedAttribute = 0x0F;  // white on black, as the page starts
// Each pair is a character code and a scan code. A character code of 0 marks an extended key,
// which only its scan code identifies.
constexpr KeyWord kLetterB = {'b', 0x30};
constexpr KeyWord kEsc = {27, 0x01};
constexpr KeyWord kUpArrow = {0, 0x48};

// One line of the page: where it starts, where its text starts (0: spaces only), how long it is
// with its leading spaces, and its attribute.
struct PageLine {
  int row;
  int start_column;
  int text_column;
  int length;
  uint8_t attribute;
};

// The first entry covers row 4, columns 1 to 68: spaces up to column 11, text from column 12. Row
// 16 has two entries because its colour changes: ten spaces in 0x0B, then 60 characters in 0x74
// from column 11 to 70.
constexpr PageLine kPageLines[] = {
    {4, 1, 12, 68, 0x0F},   {7, 1, 28, 52, 0x0B},  {8, 1, 27, 53, 0x0B},  {9, 1, 34, 46, 0x0B},
    {10, 1, 29, 51, 0x0B},  {12, 1, 29, 51, 0x0B}, {13, 1, 29, 51, 0x0B}, {16, 1, 0, 10, 0x0B},
    {16, 11, 11, 60, 0x74}, {18, 1, 1, 79, 0x0B},  {19, 1, 1, 79, 0x0B},  {20, 1, 1, 43, 0x0B},
    {23, 29, 29, 24, 0x8F},
};

struct PageText {
  int row;
  int column;
  std::string_view text;
};

// Spaces inside these texts count too, since the comparison is exact. Rows 4 and 7 to 10 and the
// two numbers are not spelled out here; other tests check only their placement and shape.
constexpr PageText kFixedTexts[] = {
    {12, 29, "Phone: "},
    {13, 29, "Fax..: "},
    {16, 11, "Don't forget that a 386 cpu with 33Mhz is at least required!"},
    {18, 1, "If   your   company  is  interested  in  a  VGA/SVGA   customized  presentation"},
    {19, 1, "with   SoundBlaster/AdLib  support   or   wanted  to  recruit  me  for  a  job,"},
    {20, 1, "then  contact  me  at  the  upper  address!"},
    {23, 29, "[PRESS ANY KEY TO START]"},
};

// Columns and rows count from 1, as on the text screen, while the cell array counts from 0.
// Nothing checks the range, so a 0 would index outside the array.
const pc::TextCell& CellAt(const TextScreenState& screen, int column, int row) {
  return screen.cells[row - 1][column - 1];
}

std::string TextAt(const TextScreenState& screen, int column, int row, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += static_cast<char>(CellAt(screen, column + i, row).character);
  return text;
}

class CreditsPage : public ::testing::Test {
 protected:
  // Runs the page; `typed_early` are keys already queued when it starts, `at_wait` the keys
  // typed once it waits.
  void Show(std::vector<KeyWord> typed_early, std::vector<KeyWord> at_wait) {
    pc::MachineOptions options;
    options.sound = false;
    support::PowerOn(options);
    front_end_ = std::make_unique<support::TestFrontEnd>();
    front_end_->AnswerFirstWaitWith(std::move(at_wait));
    pc::SetFrontEnd(front_end_.get());
    for (const KeyWord key : typed_early) pc::QueueKey(key);
    // LastKey is global and may hold a key from an earlier test; resetting it makes the value
    // checked afterwards this page's own.
    runtime::LastKey = runtime::kNeutralKey;
    shell::ShowCreditsPage("");
  }

  // The machine was given a bare pointer to front_end_, so it has to let go before the fixture
  // destroys the object.
  void TearDown() override { pc::SetFrontEnd(nullptr); }

  // The page blanks the screen before it returns, so its layout can be checked only on this copy.
  const TextScreenState& Page() const { return front_end_->screen_at_first_wait.value(); }

  std::unique_ptr<support::TestFrontEnd> front_end_;
};

TEST_F(CreditsPage, EveryLineKeepsItsRowColumnsLengthAndColour) {
  Show({}, {kLetterB});
  // Marks the cells that the table accounts for. The second pass requires the rest to be blank in
  // the starting colour, which catches text that strays outside its line.
  bool written[pc::kTextRows][pc::kTextColumns] = {};
  for (const PageLine& line : kPageLines) {
    SCOPED_TRACE("row " + std::to_string(line.row) + ", column " +
                 std::to_string(line.start_column));
    const int last_column = line.start_column + line.length - 1;
    for (int column = line.start_column; column <= last_column; ++column) {
      const pc::TextCell& cell = CellAt(Page(), column, line.row);
      EXPECT_EQ(cell.attribute, line.attribute) << "column " << column;
      const bool leading = line.text_column == 0 || column < line.text_column;
      if (leading) {
        EXPECT_EQ(cell.character, ' ') << "column " << column;
      }
      written[line.row - 1][column - 1] = true;
    }
    // Characters at both ends pin the extent of the text. The cells between are left unchecked
    // because they may rightly be spaces.
    if (line.text_column != 0) {
      EXPECT_NE(CellAt(Page(), line.text_column, line.row).character, ' ');
      EXPECT_NE(CellAt(Page(), last_column, line.row).character, ' ');
    }
  }
  for (int row = 1; row <= pc::kTextRows; ++row) {
    for (int column = 1; column <= pc::kTextColumns; ++column) {
      if (written[row - 1][column - 1]) continue;
      const pc::TextCell& cell = CellAt(Page(), column, row);
      EXPECT_EQ(cell.character, ' ') << "row " << row << ", column " << column;
      EXPECT_EQ(cell.attribute, kClearedAttribute) << "row " << row << ", column " << column;
    }
  }
}

TEST_F(CreditsPage, FixedTextsStandAsWritten) {
  Show({}, {kLetterB});
  for (const PageText& expected : kFixedTexts) {
    EXPECT_EQ(TextAt(Page(), expected.column, expected.row, expected.text.size()), expected.text)
        << "row " << expected.row;
  }
}

TEST_F(CreditsPage, PhoneAndFaxNumbersLineUp) {
  Show({}, {kLetterB});
  // Column 36 is 29 plus the 7 characters of either label, and 16 characters from there end at
  // column 51, where both lines end. Having no space in either number means both fill the same
  // columns.
  const std::string phone = TextAt(Page(), 36, 12, 16);
  const std::string fax = TextAt(Page(), 36, 13, 16);
  EXPECT_EQ(phone.find(' '), std::string::npos) << phone;
  EXPECT_EQ(fax.find(' '), std::string::npos) << fax;
  EXPECT_NE(phone, fax);
}

// The two 79-character lines leave column 80 alone, so nothing wraps and the page does not
// scroll: the dedication is still on row 4 and the cursor on the last row, hidden.
TEST_F(CreditsPage, WaitsOnTheLastRowWithTheCursorHidden) {
  Show({}, {kLetterB});
  ASSERT_EQ(front_end_->waits, 1);
  EXPECT_EQ(Page().cursor_row, 25);
  EXPECT_EQ(Page().cursor_column, 1);
  // Bit 5 of the cursor start line turns the cursor off.
  EXPECT_EQ(Page().cursor_start_line & 0x20, 0x20);
  EXPECT_EQ(CellAt(Page(), 80, 18).attribute, kClearedAttribute);
  EXPECT_EQ(CellAt(Page(), 80, 19).attribute, kClearedAttribute);
}

struct KeyCase {
  const char* name;
  std::vector<KeyWord> typed_early;
  std::vector<KeyWord> at_wait;
  uint8_t last_key;
  // The code the next read gives, when the wait leaves one pending.
  std::optional<uint8_t> pending;
};

// GoogleTest finds this by its name and signature, and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& key_case, std::ostream* out) {
  *out << key_case.name;
}

class CreditsPageKeys : public CreditsPage, public ::testing::WithParamInterface<KeyCase> {};

// Two Esc keys queued early must not end the wait: the b typed later does, and neither Esc is left
// over. The up arrow gives LastKey 0 and leaves its scan code, 0x48, for the next read.
TEST_P(CreditsPageKeys, OnlyAKeyTypedDuringTheWaitEndsIt) {
  const KeyCase& key_case = GetParam();
  Show(key_case.typed_early, key_case.at_wait);
  EXPECT_EQ(front_end_->waits, 1);
  EXPECT_EQ(runtime::LastKey, key_case.last_key);
  // This has to be an ASSERT: going on without a pending key would ask ReadKeyCode for one that is
  // not there.
  ASSERT_EQ(pc::KeyWaiting(), key_case.pending.has_value());
  if (key_case.pending) {
    EXPECT_EQ(pc::ReadKeyCode(), *key_case.pending);
    EXPECT_FALSE(pc::KeyWaiting());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CreditsPageKeys,
    ::testing::Values(
        KeyCase{"letter", {}, {kLetterB}, 'b', std::nullopt},
        KeyCase{"esc", {}, {kEsc}, 27, std::nullopt},
        KeyCase{"typed_before_the_page_is_discarded", {kEsc, kEsc}, {kLetterB}, 'b', std::nullopt},
        KeyCase{"extended_leaves_its_scan_code", {}, {kUpArrow}, 0, 0x48},
        KeyCase{"second_key_stays_queued", {}, {kLetterB, kEsc}, 'b', 27}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(CreditsPage, EndsOnABlankScreenWithTheCursorStillHidden) {
  Show({}, {kLetterB});
  // This is the live screen after the page has returned, not the copy kept at the wait.
  const TextScreenState& screen = pc::CurrentTextScreen();
  for (const auto& row : screen.cells) {
    for (const pc::TextCell& cell : row) {
      ASSERT_EQ(cell.character, ' ');
      // The mask keeps the background bits only, so the text colour of the blank cells is free.
      ASSERT_EQ(cell.attribute & 0x70, 0) << "background must be black";
    }
  }
  EXPECT_EQ(screen.cursor_start_line & 0x20, 0x20);
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 1);
}

}  // namespace
