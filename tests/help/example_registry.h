#pragma once
// The computations behind the help pages' worked examples: one entry per kind of example.
// A page marks an example <table data-example="KIND">; the entry of KIND reads the example's
// inputs (data-in cells), runs the program's own computation, and returns every result the
// page may show (data-out cells), by name. See resources/help/CONVENTIONS.md.
//
//   QV_HELP_EXAMPLE(block_stats) {
//     const auto samples = helptest::exampleChannel(in.integer("channel"));
//     ...
//     return {{"mean", stats.mean}, {"n", double(stats.n)}};
//   }
#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>

namespace helptest {

// The inputs of one example, as the page shows them. A missing or unreadable input fails
// the test that asked for it (ExampleInputError).
class ExampleInputs {
 public:
  explicit ExampleInputs(const std::map<std::string, std::string>& values) : values_(values) {}
  bool has(const std::string& name) const { return values_.count(name) != 0; }
  const std::string& text(const std::string& name) const;
  double number(const std::string& name) const;
  int integer(const std::string& name) const;

 private:
  const std::map<std::string, std::string>& values_;
};

struct ExampleInputError {
  std::string message;
};

// A result: a number (compared with the shown one at the shown precision) or a text
// (compared exactly, for results the program shows as words or as its own formatted text).
using ExampleResult = std::variant<double, std::string>;
using ExampleResults = std::map<std::string, ExampleResult>;
using ExampleRunner = std::function<ExampleResults(const ExampleInputs&)>;

bool registerExample(const std::string& kind, ExampleRunner run);
const ExampleRunner* exampleRunner(const std::string& kind);
std::vector<std::string> exampleKinds();

// The shipped example recording (resources/examples/respirometry-run.KXdata), read once:
// a channel's samples indexed by case (entry 0 holds no sample), and the file's facts.
std::span<const float> exampleChannel(int channel);
int32_t exampleCases();
float exampleInterval();  // seconds a case
// Puts the shipped recording in `slot` of the file table, as opening it does (for examples
// whose computation reads the table).
void exampleInSlot(int slot);
// The name every example that reads the recording gives as its "file" input.
constexpr const char* kExampleFileName = "respirometry-run.KXdata";

}  // namespace helptest

#define QV_HELP_EXAMPLE(kind)                                                                        \
  static helptest::ExampleResults helpExample_##kind(const helptest::ExampleInputs& in);             \
  [[maybe_unused]] static const bool helpExampleRegistered_##kind =                                  \
      helptest::registerExample(#kind, helpExample_##kind);                                          \
  static helptest::ExampleResults helpExample_##kind([[maybe_unused]] const helptest::ExampleInputs& in)
