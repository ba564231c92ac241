/*
 * Gives tests a scratch folder that lives as long as its TempDir, and whole-file helpers that
 * report failures through gtest.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace airtime {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "airtime-test-XXXXXX").string();
  // mkdtemp writes the final name into pattern, so path_ may be taken from it only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;  // a leftover scratch folder must not turn a passing test into a crash
  std::filesystem::remove_all(path_, ignored);
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Not fatal, since ASSERT_ cannot be used in a function that returns a value; an unreadable file
  // gives an empty string.
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failure here returns from this function only; the calling test runs on.
  ASSERT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no set order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace airtime
