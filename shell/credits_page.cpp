#include "shell/credits_page.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/credits_text.h"
#include "shell/last_key.h"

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
  for (int i = 0; i < count; ++i) platform::WriteLine();
}

void WriteDedication() {
  SkipRows(3);
  platform::WriteLine(kDedicationLine);
  SkipRows(2);
}

void WriteAddress() {
  platform::SetTextColor(kLightCyan);
  platform::WriteLine(kAuthorLine);
  platform::WriteLine(kStreetLine);
  platform::WriteLine(kCityLine);
  platform::WriteLine(kCountryLine);
  platform::WriteLine();
  platform::WriteLine(kPhoneLine);
  platform::WriteLine(kFaxLine);
  SkipRows(2);
}

void WriteRequirement() {
  platform::WriteText(kRequirementIndent);
  platform::SetTextBackground(kLightGreyBackground);
  platform::SetTextColor(kRed);
  platform::WriteLine(kRequirementLine);
  platform::WriteLine();
}

void WriteOffer() {
  platform::SetTextBackground(kBlack);
  platform::SetTextColor(kLightCyan);
  for (std::string_view line : kOfferLines) platform::WriteLine(line);
  SkipRows(2);
}

// Ends on the last row, so the page never scrolls.
void WritePrompt() {
  platform::MoveCursor(kPromptColumn, platform::CursorRow());
  platform::SetTextColor(kBlinkingWhite);
  platform::WriteLine(kPrompt);
  platform::WriteLine();
}

}  // namespace

void ShowCreditsPage() {
  platform::SetTextColor(kWhite);
  platform::SetTextBackground(kBlack);
  platform::ClearScreen();
  WriteDedication();
  WriteAddress();
  WriteRequirement();
  WriteOffer();
  WritePrompt();
  platform::SetCursorShape(kHiddenCursorLine, kHiddenCursorLine);
  // Keys typed while the page was written do not count.
  platform::FlushKeyboard();
  LastKey = platform::ReadKeyCode();
  platform::ClearScreen();
}

}  // namespace shell
