#include "shell/credits_page.h"

#include <cstdint>

#include "pc/keyboard.h"
#include "pc/text_screen.h"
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

}  // namespace

void ShowCreditsPage() {
  pc::SetTextColor(kWhite);
  pc::SetTextBackground(kBlack);
  pc::ClearScreen();
  WriteDedication();
  WriteAddress();
  WriteRequirement();
  WriteOffer();
  WritePrompt();
  pc::SetCursorShape(kHiddenCursorLine, kHiddenCursorLine);
  // Keys typed while the page was written do not count.
  pc::FlushKeyboard();
  runtime::LastKey = pc::ReadKeyCode();
  pc::ClearScreen();
}

}  // namespace shell
