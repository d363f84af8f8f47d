/*
 * Holds a coroutine open until the accept handler sets a flag, with game time frozen meanwhile if
 * `stopTime` asks for it.
 */
#include "services/GdprDialog.h"

#include "engine/core/context.h"
#include "platform/log.h"
#include "platform/system.h"
#include "util/TimeUtil.h"

namespace corvel::hypercasual {

GdprDialog::GdprDialog(std::string message, std::string privacyPolicyUrl)
    : _message(std::move(message)), _privacyPolicyUrl(std::move(privacyPolicyUrl)) {}

host::Routine GdprDialog::CoShow(std::string productName) {
  const std::string placeholder = kAppNamePlaceholder;
  // The search goes on behind the inserted name, so a name that itself contains the placeholder
  // cannot loop forever.
  for (size_t at = _message.find(placeholder); at != std::string::npos;
       at = _message.find(placeholder, at + productName.size())) {
    _message.replace(at, placeholder.size(), productName);
  }
  // Read before the freeze: a game running at 0.5 gets 0.5 back, not 1.
  const float timeScale = host::HostContext::Current().time.timeScale;
  if (stopTime) util::TimeUtil::SetTimeScale(0);
  while (!_accepted) co_yield nullptr;
  if (stopTime) util::TimeUtil::SetTimeScale(timeScale);
}

bool GdprDialog::OnClickGdprPrivacyPolicy() {
  host::Log::Info("OnClickGdprPrivacyPolicy");
  if (!host::IsWebAddress(_privacyPolicyUrl)) return false;
  return host::OpenWebPage(_privacyPolicyUrl);
}

void GdprDialog::OnClickGdprAccept() {
  host::Log::Info("OnClickGdprAccept");
  _accepted = true;
}

}  // namespace corvel::hypercasual
