/*
 * Holds the example runners by kind, reads example inputs as text, number or whole number, and
 * serves the shipped recording. registry() and recording() are function-local statics, so the map
 * exists whenever another file's static initialiser registers into it. If loading the recording
 * throws, the static stays uninitialised and the next call tries again.
 */
#include "example_registry.h"

#include <cstdlib>

#include "formats/binary_format.h"
#include "formats/datafile.h"
#include "runtime/app.h"
#include "runtime/files.h"

namespace helptest {

namespace {

std::map<std::string, ExampleRunner>& registry() {
  static std::map<std::string, ExampleRunner> r;
  return r;
}

const qv::DataFile& recording() {
  static const qv::DataFile file = [] {
    const auto bytes = qv::rt::readWholeFile(qv::rt::resourcePath("examples", kExampleFileName));
    if (!bytes) throw ExampleInputError{std::string("the shipped recording ") + kExampleFileName + " is missing"};
    qv::BinaryLoadResult r = qv::decodeBinaryFile(*bytes);
    if (!r.ok()) throw ExampleInputError{std::string("the shipped recording does not read: ") + r.error};
    return std::move(r.file);
  }();
  return file;
}

}  // namespace

const std::string& ExampleInputs::text(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) throw ExampleInputError{"the example has no input \"" + name + "\""};
  return it->second;
}

double ExampleInputs::number(const std::string& name) const {
  std::string t;
  // Commas are dropped first, so "1,234.5" reads as 1234.5.
  for (char c : text(name))
    if (c != ',') t += c;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // Text that is empty, or holds anything after the number, is rejected.
  if (t.empty() || *end != '\0') throw ExampleInputError{"input \"" + name + "\" is no number: " + text(name)};
  return v;
}

int ExampleInputs::integer(const std::string& name) const {
  const double v = number(name);
  // A value with a fraction, such as 2.5, fails here.
  if (v != double(int(v))) throw ExampleInputError{"input \"" + name + "\" is no whole number: " + text(name)};
  return int(v);
}

bool registerExample(const std::string& kind, ExampleRunner run) {
  // A kind registered twice keeps its first runner, and the call returns false.
  return registry().emplace(kind, std::move(run)).second;
}

const ExampleRunner* exampleRunner(const std::string& kind) {
  auto it = registry().find(kind);
  return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> exampleKinds() {
  std::vector<std::string> kinds;
  // The map keeps its keys sorted, so kinds come out in name order.
  for (const auto& [k, v] : registry()) kinds.push_back(k);
  return kinds;
}

std::span<const float> exampleChannel(int channel) {
  const qv::DataFile& f = recording();
  if (channel < 1 || channel > f.nChannels)
    throw ExampleInputError{"the recording has no channel " + std::to_string(channel)};
  // Channels count from 1, and the span holds nCases + 1 floats because entry 0 holds no sample.
  return {f.channels[size_t(channel)].get(), size_t(f.nCases) + 1};
}

int32_t exampleCases() { return recording().nCases; }
float exampleInterval() { return recording().meta.info.interval; }

void exampleInSlot(int slot) {
  const qv::DataFile& src = recording();
  // The copy gets fresh sample buffers of nCases + 1 floats each, so the slot's file and the
  // cached recording share no samples.
  qv::DataFile copy;
  copy.nCases = src.nCases;
  copy.nChannels = src.nChannels;
  copy.meta = src.meta;
  copy.meta.name = kExampleFileName;
  for (int c = 1; c <= src.nChannels; ++c) {
    copy.channels[size_t(c)] = qv::allocateSamples(src.nCases);
    std::copy_n(src.channels[size_t(c)].get(), size_t(src.nCases) + 1, copy.channels[size_t(c)].get());
  }
  qv::commitDataFile(std::move(copy), slot);
}

}  // namespace helptest
