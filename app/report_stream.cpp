#include "report_stream.h"

#include <cerrno>
#include <cstring>

#include "engine/log/printable.h"
#include "engine/storage/atomic_file.h"

namespace airtime {
namespace {

using nlohmann::json;

// Invalid UTF-8 (a --track name, a scene file's name) is written as U+FFFD instead of failing the report.
std::string text(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

// A value as dump(2) writes it two levels in, as an element of a top-level member's array.
std::string indented(const json& value) {
  std::string out = "    ";
  for (char c : text(value)) {
    out += c;
    if (c == '\n') out += "    ";  // the only line breaks: inside strings they are escaped
  }
  return out;
}

}  // namespace

ReportStream::ReportStream(std::string file) : file_(std::move(file)), spool_(std::tmpfile(), &std::fclose) {
  if (!spool_) fail("cannot make a temporary file for the samples: " + std::string(std::strerror(errno)));
}

bool ReportStream::fail(const std::string& what) {
  if (problem_.empty()) problem_ = "cannot write the report to " + printable(file_) + ": " + what;
  return false;
}

void ReportStream::addSample(const json& sample) {
  if (!problem_.empty()) return;
  std::string element = (samples_ == 0 ? "" : ",\n") + indented(sample);
  if (std::fwrite(element.data(), 1, element.size(), spool_.get()) != element.size())
    fail("cannot keep the samples: " + std::string(std::strerror(errno)));
  ++samples_;
}

template <class Write>
bool ReportStream::copySamples(Write write) {
  if (samples_ == 0) return write("[]");
  if (std::fflush(spool_.get()) != 0 || std::fseek(spool_.get(), 0, SEEK_SET) != 0)
    return fail("cannot read the samples back: " + std::string(std::strerror(errno)));
  if (!write("[\n")) return false;
  char buffer[65536];
  while (std::size_t count = std::fread(buffer, 1, sizeof buffer, spool_.get()))
    if (!write(std::string_view(buffer, count))) return false;
  if (std::ferror(spool_.get())) return fail("cannot read the samples back: " + std::string(std::strerror(errno)));
  return write("\n  ]");
}

bool ReportStream::finish(json records) {
  if (!problem_.empty()) return false;
  // The members' own text, with the samples left empty to mark where they go: the only top-level line that
  // starts with two spaces and "samples".
  records["samples"] = json::array();
  std::string whole = text(records) + "\n";
  constexpr std::string_view kMark = "\n  \"samples\": []";
  std::size_t found = whole.find(kMark);
  if (found == std::string::npos) return fail("the records hide the samples");
  std::size_t mark = found + kMark.size() - 2;
  std::string_view before(whole.data(), mark), after(whole.data() + mark + 2, whole.size() - mark - 2);

  if (file_ == "-") {
    auto write = [this](std::string_view bytes) {
      return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ||
             fail(std::string(std::strerror(errno)));
    };
    bool written = write(before) && copySamples(write) && write(after);
    return (std::fflush(stdout) == 0 || fail(std::strerror(errno))) && written;
  }
  AtomicFile out(file_, AtomicFile::Readers::AsNewFiles);
  auto write = [&](std::string_view bytes) { return out.write(bytes); };
  if (write(before) && copySamples(write) && write(after) && out.commit()) return true;
  if (problem_.empty()) problem_ = out.problem();
  return false;
}

}  // namespace airtime
