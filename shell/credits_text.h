// The lines of the credits page, with the leading spaces that place them on the screen.
#pragma once

#include <string_view>

namespace shell {

inline constexpr std::string_view kDedicationLine =
    "           This presentation was made for the vgashow Intro Show, by";
inline constexpr std::string_view kAuthorLine =
    "                           The vgashow Project Group";
inline constexpr std::string_view kStreetLine =
    "                          17 Spinning Plate Boulevard";
inline constexpr std::string_view kCityLine = "                                 5555 Wavetown";
inline constexpr std::string_view kCountryLine =
    "                            The Kingdom of Mode 13h";
inline constexpr std::string_view kPhoneLine =
    "                            Phone: +01-555-555-0142";
inline constexpr std::string_view kFaxLine = "                            Fax..: +01-555-555-0143";
// Keeps the requirement off the left edge without painting the gap in its colours.
inline constexpr std::string_view kRequirementIndent = "          ";
inline constexpr std::string_view kRequirementLine =
    "Don't forget that a 386 cpu with 33Mhz is at least required!";
inline constexpr std::string_view kOfferLines[] = {
    "If   your   company  is  interested  in  a  VGA/SVGA   customized  presentation",
    "with   SoundBlaster/AdLib  support   or   wanted  to  recruit  me  for  a  job,",
    "then  contact  me  at  the  upper  address!",
};
inline constexpr std::string_view kPrompt = "[PRESS ANY KEY TO START]";

// Every line keeps its place on the page; the offer stops short of column 80 so it never wraps.
static_assert(kDedicationLine.size() == 68 && kDedicationLine.find_first_not_of(' ') == 11);
static_assert(kAuthorLine.size() == 52 && kAuthorLine.find_first_not_of(' ') == 27);
static_assert(kStreetLine.size() == 53 && kStreetLine.find_first_not_of(' ') == 26);
static_assert(kCityLine.size() == 46 && kCityLine.find_first_not_of(' ') == 33);
static_assert(kCountryLine.size() == 51 && kCountryLine.find_first_not_of(' ') == 28);
static_assert(kPhoneLine.size() == 51 && kPhoneLine.find_first_not_of(' ') == 28);
static_assert(kFaxLine.size() == 51 && kFaxLine.find("+") == kPhoneLine.find("+"));
static_assert(kRequirementIndent.size() == 10);
static_assert(kOfferLines[0].size() == 79 && kOfferLines[1].size() == 79);
static_assert(kOfferLines[2].size() == 43);

}  // namespace shell
