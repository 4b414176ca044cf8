#include "services/services_chain_starter.h"

#include "platform/engine/reflection.h"

namespace cl {

void ServicesChainStarter::reflect(TypeBuilder<ServicesChainStarter>& t) {
  t.field("OnFirebaseAddedEvent", &ServicesChainStarter::OnFirebaseAddedEvent);
}

void ServicesChainStarter::onStart() {
  if (raisedThisRun || !OnFirebaseAddedEvent) return;
  raisedThisRun = true;
  OnFirebaseAddedEvent->InvokeEvent();
}

}  // namespace cl
