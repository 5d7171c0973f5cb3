#include "shell/credits_page.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/services/keyboard.h"
#include "pc/services/text_screen.h"
#include "runtime/credits_block.h"
#include "runtime/last_key.h"
#include "shell/credits_text.h"

namespace shell {

namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kRed = 4;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kWhite = 15;
// The background keeps only its low three bits, so white gives light grey.
constexpr uint8_t kLightGreyBackground = 15;
constexpr uint8_t kBlinkingWhite = 128 + kWhite;
constexpr uint8_t kPromptColumn = 29;
// Bit 5 of the start line turns the cursor off.
constexpr uint8_t kHiddenCursorLine = 0x20;

void SkipRows(int count) {
  for (int i = 0; i < count; ++i) pc::WriteLine();
}

void WriteDedication() {
  SkipRows(3);
  pc::WriteLine(kDedicationLine);
  SkipRows(2);
}

void WriteAddress() {
  pc::SetTextColor(kLightCyan);
  pc::WriteLine(kAuthorLine);
  pc::WriteLine(kStreetLine);
  pc::WriteLine(kCityLine);
  pc::WriteLine(kCountryLine);
  pc::WriteLine();
  pc::WriteLine(kPhoneLine);
  pc::WriteLine(kFaxLine);
  SkipRows(2);
}

void WriteRequirement() {
  pc::WriteText(kRequirementIndent);
  pc::SetTextBackground(kLightGreyBackground);
  pc::SetTextColor(kRed);
  pc::WriteLine(kRequirementLine);
  pc::WriteLine();
}

void WriteOffer() {
  pc::SetTextBackground(kBlack);
  pc::SetTextColor(kLightCyan);
  for (std::string_view line : kOfferLines) pc::WriteLine(line);
  SkipRows(2);
}

// Ends on the last row, so the page never scrolls.
void WritePrompt() {
  pc::MoveCursor(kPromptColumn, pc::CursorRow());
  pc::SetTextColor(kBlinkingWhite);
  pc::WriteLine(kPrompt);
  pc::WriteLine();
}

constexpr int kColumns = 80, kRows = 25;
constexpr uint8_t kBlinkBit = 0x80;

// A made show's own page, cell by cell. The last cell of the last row stays blank: writing it
// would scroll the page up.
void WriteOwnPage(const std::array<uint8_t, runtime::kCreditsCellBytes>& cells) {
  for (int row = 0; row < kRows; ++row) {
    pc::MoveCursor(1, static_cast<uint8_t>(row + 1));
    const int columns = row == kRows - 1 ? kColumns - 1 : kColumns;
    for (int column = 0; column < columns; ++column) {
      const uint8_t* cell = &cells[(row * kColumns + column) * 2];
      const uint8_t attribute = cell[1];
      pc::SetTextBackground(static_cast<uint8_t>(attribute >> 4 & 7));
      pc::SetTextColor(static_cast<uint8_t>((attribute & 15) | (attribute & kBlinkBit)));
      const char character = static_cast<char>(cell[0]);
      pc::WriteText(std::string_view(&character, 1));
    }
  }
}

void WriteOurPage() {
  WriteDedication();
  WriteAddress();
  WriteRequirement();
  WriteOffer();
  WritePrompt();
}

}  // namespace

void ShowCreditsPage(const std::string& data_path) {
  pc::SetTextColor(kWhite);
  pc::SetTextBackground(kBlack);
  pc::ClearScreen();
  std::array<uint8_t, runtime::kCreditsCellBytes> own_page;
  if (runtime::ReadCreditsCells(data_path, own_page)) {
    WriteOwnPage(own_page);
  } else {
    WriteOurPage();
  }
  pc::SetCursorShape(kHiddenCursorLine, kHiddenCursorLine);
  // Keys typed while the page was written do not count.
  pc::FlushKeyboard();
  runtime::LastKey = pc::ReadKeyCode();
  pc::ClearScreen();
}

}  // namespace shell
