// Assets: data loaded from the asset folder and shared by everything that refers to it.
#pragma once

#include <string>

#include "platform/object.h"

namespace airtime {

class Asset : public Object {
 public:
  explicit Asset(std::string path) : path_(std::move(path)) {}
  // The asset path it was loaded from, relative to the asset folder.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A UTF-8 text file.
class TextAsset final : public Asset {
 public:
  TextAsset(std::string path, std::string text) : Asset(std::move(path)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace airtime
