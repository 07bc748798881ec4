#pragma once
// A checksum of a file's contents: what tells, at a start after a save that wrote into a file
// was cut off, whether the file holds the whole version that save was writing. Not a guard
// against anyone; a cut or a mix of two versions gives another sum. The same bytes give the
// same sum however they are handed over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qv::rt {

class ContentSum {
 public:
  void add(const void* data, size_t size);
  // The sum of every byte added so far (more may be added after).
  uint64_t value() const;

 private:
  void mixBlock(const uint8_t* block);
  uint64_t lanes_[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  uint8_t pending_[32] = {};
  size_t pendingSize_ = 0;
  uint64_t total_ = 0;
};

// The size and the sum of the file open as `fd`, read from its start; nothing (errno set) when
// it could not be read whole.
struct SizedSum {
  uint64_t size = 0, sum = 0;
  bool operator==(const SizedSum&) const = default;
};
std::optional<SizedSum> contentSumOf(int fd);
std::optional<SizedSum> contentSumOfFile(const std::string& path);

}  // namespace qv::rt
