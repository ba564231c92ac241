// Writes the run report as the run goes, so that an hour of samples never sits in memory. The report is one
// JSON object laid out as nlohmann-json's dump(2) lays it out, members in key order:
//   {"final": ..., "fps": ..., "samples": [...], "scene": ..., "vehicle": ...}
// Members known only at the end ("final", and any other record) sort around "samples", so the samples wait in
// an unnamed temporary file until finish() puts everything in place: the report file whole, through an
// AtomicFile (so a failure leaves an earlier report as it was), or standard output for "-".
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace airtime {

class ReportStream {
 public:
  // file: the report's path, or "-" for standard output.
  explicit ReportStream(std::string file);

  // One more element of "samples".
  void addSample(const nlohmann::json& sample);
  // Writes the report: `records` holds every member but "samples". False when anything failed, then
  // problem() says what.
  bool finish(nlohmann::json records);
  const std::string& problem() const { return problem_; }

 private:
  bool fail(const std::string& what);
  // The samples' text as dump(2) puts it inside the report, "[", the elements, "]", handed to write.
  template <class Write>
  bool copySamples(Write write);

  std::string file_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> spool_;
  long long samples_ = 0;
  std::string problem_;
};

}  // namespace airtime
