// The second shield probe, started by the consent panel: the same geo-IP lookup as the bridge's, on a flag and
// a city list of its own. Nothing reads its flag; its lookups only make requests and log lines.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace airtime {

class World;

class AdManager1 final : public Component {
 public:
  bool ShieldAddress = true;
  std::vector<std::string> PinBiAddress = {
      "厦门市", "石家庄", "太原市", "沈阳市", "长春市", "哈尔滨市", "南京市", "杭州市", "合肥市", "福州市",
      "南昌市", "济南市", "郑州市", "长沙市", "武汉市", "海口市", "成都市", "贵阳市", "昆明市", "西安市",
      "兰州市", "西宁市", "北京市", "天津市", "上海市", "重庆市", "大连市", "青岛市", "广东省"};

  // The probe; made on first use as the object "AdManager1", kept across scene loads. Unlike the bridge it
  // does not look anything up until asked.
  static AdManager1& instance(World& world);

  void visitFields(FieldVisitor& f) override;
  // Sends a lookup.
  void InitData();
  // The periodic native ad: an interstitial through the bridge a second later.
  void ShowYuanSheng();

 private:
  static Ref<AdManager1> instance_;
};

}  // namespace airtime
