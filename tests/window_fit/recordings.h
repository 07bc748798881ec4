#pragma once
// The recordings the windows are walked through with: the program's own format, and the same
// data as text another program exports.
#include <cstdint>
#include <string>

namespace fit {

constexpr int32_t kRecordingCases = 600;

// `channels` channels of smooth waves around respirometry values, labels of the format's full
// 30 characters, three markers and a comment.
void writeRecording(const std::string& path, int channels);
// Comma-separated text with a heading line.
void writeTextRecording(const std::string& path, int channels);

}  // namespace fit
