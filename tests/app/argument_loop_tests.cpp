// The one loop both programs read their arguments with, on a table of three options: every
// form an option and its value may take, and each refusal in the one line it gives.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_value.h"

namespace {

// What the table's rows write into. The defaults matter: a field still empty or false after
// parsing shows that its row was not applied.
struct Settings {
  std::string name;
  std::string output;
  bool quiet = false;
};

using Row = app::OptionRow<Settings>;

// clang-format off
constexpr std::array kRows{
    Row{"name", "TEXT", app::ValueKind::kText, 0, 0, {}, "a name",
        [](const app::OptionValue& v, Settings& s) { s.name = v.text; }},
    Row{"o", "FILE", app::ValueKind::kText, 0, 0, {}, "the output", true,
        [](const app::OptionValue& v, Settings& s) { s.output = v.text; }},
    Row{"quiet", "", app::ValueKind::kNone, 0, 0, {}, "say nothing",
        [](const app::OptionValue&, Settings& s) { s.quiet = true; }},
};
// clang-format on

bool Apply(const Row& row, std::string_view text, Settings& settings, std::string& why) {
  app::OptionValue value;
  value.text = text;
  // The row's kind, limits and choices decide whether the text will do. On a refusal `why` holds
  // the reason and the row's own function is not run, so the settings stay as they were.
  if (!app::CheckPlainValue(row.kind, row.low, row.high, row.choices, text, value.number, why)) {
    return false;
  }
  row.apply(value, settings);
  return true;
}

// Hands the loop the table and Apply, which it calls back for an option it has matched; the tests
// below therefore cover the loop, the value check and the rows together.
bool Parse(std::vector<std::string_view> arguments, Settings& settings, std::string& error) {
  return app::ParseArguments<Settings>(arguments, kRows, Apply, settings, error);
}

TEST(ArgumentLoop, TakesEachFormOfAnOptionAndItsValue) {
  Settings settings;
  std::string error;
  // Separate values: "a=b" is not split at its '=', and "-" after -o is taken as the value
  // although it starts with a dash.
  ASSERT_TRUE(Parse({"--name", "a=b", "-o", "-", "--quiet"}, settings, error)) << error;
  EXPECT_EQ(settings.name, "a=b") << "a separate value keeps its '='";
  EXPECT_EQ(settings.output, "-") << "a lone dash is a value, not an option";
  EXPECT_TRUE(settings.quiet);
  Settings joined;
  // The counterpart of the refusal of "--name" "--quiet" in the next test: after '=' the text
  // belongs to --name, so quiet must stay false.
  ASSERT_TRUE(Parse({"--name=--quiet"}, joined, error)) << error;
  EXPECT_EQ(joined.name, "--quiet") << "joined by '=', a value may look like an option";
  EXPECT_FALSE(joined.quiet);
}

TEST(ArgumentLoop, RefusesInOneLineNamingTheOption) {
  // Each case pairs the arguments with how the error must begin. A one-letter option takes one
  // dash and a longer one two, so --o and -name are both unknown; -o=x is unknown too, as '='
  // joins a value only to a long option. An empty value is a refusal of its own, apart from a
  // missing one.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--name"}, "--name needs a value TEXT"},
      {{"--name", "--quiet"},
       "--name needs a value TEXT before --quiet (write --name=--quiet to mean that name)"},
      {{"--name", "--later"}, "--name needs a value TEXT before --later"},
      {{"--name", "-o", "x"}, "--name needs a value TEXT before -o"},
      {{"-o", "--quiet"}, "-o needs a value FILE before --quiet"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"-o=x"}, "unknown option -o=x; try --help"},
      {{"--o", "x"}, "unknown option --o; try --help"},
      {{"-name", "x"}, "unknown option -name; try --help"},
      {{"--name", ""}, "--name : needs a non-empty value"},
  };
  for (const auto& c : cases) {
    Settings settings;
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, settings, error)) << c.error;
    // rfind from position 0 can match only at the start, so this is a starts-with test: what the
    // error says after the expected text is not compared.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(ArgumentLoop, TheHelpShowsTheDefaultWhereItIsDefined) {
  // The last function gives the default as text, and FullHelp adds it in brackets after the help.
  // kRows[0] has no such function, so its help comes back bare.
  constexpr Row with_default{"n",
                             "N",
                             app::ValueKind::kWholeNumber,
                             1,
                             9,
                             {},
                             "how many",
                             [](const app::OptionValue&, Settings&) {},
                             [] { return std::string("7"); }};
  EXPECT_EQ(with_default.FullHelp(), "how many (7)");
  EXPECT_EQ(kRows[0].FullHelp(), "a name");
  EXPECT_EQ(kRows[1].Spelled(), "-o");
  EXPECT_EQ(kRows[2].Spelled(), "--quiet");
}

}  // namespace
