// One interstitial ad network as the mediation layer sees it.
#pragma once

#include <string>
#include <string_view>

namespace airtime {

class GlobalInterstitialInterface {
 public:
  virtual ~GlobalInterstitialInterface() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // Asks the network to fetch an ad for the location (empty: the network's default).
  virtual void Cache(const std::string& location) = 0;
  virtual void Display(const std::string& location) = 0;
  virtual bool IsCached(const std::string& location) = 0;
  // Lower is tried first.
  virtual int GetOrder() = 0;
  // The class's name, for log lines.
  virtual std::string_view TypeName() const = 0;
};

}  // namespace airtime
