// The agent's usage hooks (agent_services.h) served by a UsageCollector.
#pragma once

#include "agent/agent_services.h"
#include "agent/usage/usage_collector.h"

namespace luma::agent::usage {

// Holds only a reference to the collector, so the collector must outlive this object.
class CollectorUsageReporting : public agent::UsageReporting {
 public:
  explicit CollectorUsageReporting(UsageCollector &collector) : collector_(collector) {}

  // Only a disconnection reaches the collector; a connection is not passed on.
  void deviceConnected(bool connected) override {
    if (!connected) collector_.onDisconnect();
  }
  void sendSavedReport() override { collector_.replay(); }
  void collect() override { collector_.tick(); }

 private:
  UsageCollector &collector_;
};

}  // namespace luma::agent::usage
