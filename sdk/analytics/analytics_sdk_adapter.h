#pragma once
// The analytics SDK as the app sees it: a data asset in the resource folder
// "Analytics" that a concrete adapter derives from for one SDK. Progression
// events (a stage started, failed or completed, by number or by name),
// design events, three custom dimensions and the remote configuration.
#include <string>

#include "engine/content/asset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class AnalyticsSDKAdapter : public engine::Asset {
 public:
  virtual void StartEvent(int stageNo) = 0;
  virtual void FailedEvent(int stageNo) = 0;
  virtual void CompleteEvent(int stageNo) = 0;
  virtual void DesignEvent(std::string name) = 0;
  virtual void StartEvent(std::string name) = 0;
  virtual void FailedEvent(std::string name) = 0;
  virtual void CompleteEvent(std::string name) = 0;
  virtual void SetCustomDimension01(std::string customDimension) = 0;
  virtual void SetCustomDimension02(std::string customDimension) = 0;
  virtual void SetCustomDimension03(std::string customDimension) = 0;
  virtual std::string GetRemoteConfigsValueAsString(std::string key) = 0;
  virtual std::string GetRemoteConfigsValueAsString(std::string key, std::string defaultValue) = 0;
  virtual bool IsRemoteConfigsReady() = 0;
  virtual std::string GetRemoteConfigsContentAsString() = 0;

  static void Register(engine::TypeRegistry& types);
};

}  // namespace Tavrin::SDKManagement::Runtime
